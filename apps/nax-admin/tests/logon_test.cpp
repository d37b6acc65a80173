// nax-admin logon puts a user of USUARI on a station's row, making the row
// at a station's first log-on and saying so; a user that is not there is
// refused in the system's words and the station's row is left as it was
// (it once put user 999, whom nothing names, on the station and ended with
// 0), and so is a station name with a blank, which no computer has (it once
// made a row for "DEMO 03" in silence).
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
  // its error output in `err`, its output in `out`.
  int admin(const std::vector<std::string>& words, std::string& err, std::string& out) {
    const std::string errFile = ::testing::TempDir() + "nax_admin_logon_" + std::to_string(::getpid()) + ".err";
    const std::string outFile = ::testing::TempDir() + "nax_admin_logon_" + std::to_string(::getpid()) + ".out";
    std::vector<std::string> args{NAX_ADMIN_PROGRAM, words[0], "--db", database().options().url};
    args.insert(args.end(), words.begin() + 1, words.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, STDERR_FILENO);
      const int output = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(output, STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto read = [](const std::string& file) {
      std::ifstream in(file);
      std::ostringstream text;
      text << in.rdbuf();
      ::unlink(file.c_str());
      return text.str();
    };
    err = read(errFile);
    out = read(outFile);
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
    const char* said;  // on the output
  } cases[] = {
      {"NUEVA01", "999", 1, -1, "nax-admin: No se encontró el Usuario 999\n", ""},
      {"NUEVA01", "1", 0, 1, "", "nax-admin: station NUEVA01 had no row: this first log-on made it, in branch 1\n"},
      {"NUEVA01", "1", 0, 1, "", ""},
      {"NUEVA01", "998", 1, 1, "nax-admin: No se encontró el Usuario 998\n", ""},
      {"DEMO 03", "1", 2, -1, "nax-admin: --station takes a name of 1 to 10 characters without blanks: DEMO 03\n", ""},
      {"NUEVA0123456", "1", 2, -1, "nax-admin: --station takes a name of 1 to 10 characters without blanks: NUEVA0123456\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " " + c.user);
    std::string err, out;
    EXPECT_EQ(admin({"logon", "--station", c.station, "--user", c.user}, err, out), c.rc);
    EXPECT_EQ(err, c.told);
    EXPECT_EQ(out, c.said);
    EXPECT_EQ(stationUser(c.station), c.userAfter);
  }
}

NAX_DB_TEST_SUITE(AdminLogon);

}  // namespace
}  // namespace nax
