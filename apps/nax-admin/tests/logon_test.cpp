// nax-admin logon puts a user of USUARI on a station's row, making the row
// at a station's first log-on; a user that is not there is refused in the
// system's words and the station's row is left as it was (it once put user
// 999, whom nothing names, on the station and ended with 0).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax {
namespace {

class AdminLogon : public testing::DbTest {
 protected:
  // Runs nax-admin's command (the first of `words`) on the test's database; its exit status,
  // its error output in `err`.
  int admin(const std::vector<std::string>& words, std::string& err) {
    const std::string errFile = ::testing::TempDir() + "nax_admin_logon_" + std::to_string(::getpid()) + ".err";
    std::vector<std::string> args{NAX_ADMIN_PROGRAM, words[0], "--db", database().options().url};
    args.insert(args.end(), words.begin() + 1, words.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, STDERR_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    std::ostringstream text;
    text << in.rdbuf();
    err = text.str();
    ::unlink(errFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The user on the station's row; -1 when the station has no row.
  int stationUser(const std::string& station) {
    auto& q = db().stmt("t:login", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
    std::string padded = station;
    padded.resize(10, ' ');
    const int user = q.exec(padded) == db::kOk ? q.num(0) : -1;
    q.close();
    return user;
  }
};

TEST_P(AdminLogon, PutsOnlyAUserThatIsThereOnTheStation) {
  run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", 1, std::string("ADMIN"));
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    const char* station;
    const char* user;
    int rc;
    int userAfter;     // on the station's row, -1 for none
    const char* told;  // on the error output
  } cases[] = {
      {"NUEVA01", "999", 1, -1, "nax-admin: No se encontró el Usuario 999\n"},
      {"NUEVA01", "1", 0, 1, ""},
      {"NUEVA01", "998", 1, 1, "nax-admin: No se encontró el Usuario 998\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " " + c.user);
    std::string err;
    EXPECT_EQ(admin({"logon", "--station", c.station, "--user", c.user}, err), c.rc);
    EXPECT_EQ(err, c.told);
    EXPECT_EQ(stationUser(c.station), c.userAfter);
  }
}

NAX_DB_TEST_SUITE(AdminLogon);

}  // namespace
}  // namespace nax
