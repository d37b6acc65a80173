// nax-admin logon puts a user of USUARI on a station's row, making the row
// at a station's first log-on and saying so; a user that is not there is
// refused in the system's words and the station's row is left as it was
// (it once put user 999, whom nothing names, on the station and ended with
// 0), and so is a station name with a blank, which no computer has (it once
// made a row for "DEMO 03" in silence), at the word, before connecting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"
#include "platform/testing/program_run.h"

namespace nax {
namespace {

class AdminLogon : public testing::DbTest {
 protected:
  // Runs nax-admin's command (the first of `words`) on the test's database; its exit status,
  // its error output in `err`, its output in `out`.
  int admin(const std::vector<std::string>& words, std::string& err, std::string& out) {
    std::vector<std::string> args{words[0], "--db", database().options().url};
    args.insert(args.end(), words.begin() + 1, words.end());
    const testing::ProgramRun run = testing::runProgram(NAX_ADMIN_PROGRAM, args, std::filesystem::current_path());
    err = run.err;
    out = run.out;
    return run.status;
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
  const std::string kUsage = "uso: nax-admin logon --db DIRECCION --station NOMBRE --user N\n";
  struct Case {
    const char* station;
    const char* user;
    int rc;
    int userAfter;     // on the station's row, -1 for none
    std::string told;  // on the error output
    const char* said;  // on the output
  } cases[] = {
      {"NUEVA01", "999", 1, -1, "nax-admin: No se encontró el Usuario 999\n", ""},
      {"NUEVA01", "1", 0, 1, "", "nax-admin: el puesto NUEVA01 no tenía fila: este primer ingreso la hizo, en la sucursal 1\n"},
      {"NUEVA01", "1", 0, 1, "", ""},
      {"NUEVA01", "998", 1, 1, "nax-admin: No se encontró el Usuario 998\n", ""},
      {"DEMO 03", "1", 2, -1,
       "nax-admin: el puesto de --station es un nombre de 1 a 10 caracteres sin blancos: DEMO 03\n" + kUsage, ""},
      {"NUEVA0123456", "1", 2, -1,
       "nax-admin: el puesto de --station es un nombre de 1 a 10 caracteres sin blancos: NUEVA0123456\n" + kUsage, ""},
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
