// The station context: every call reads the station row again, a value is
// written only when its row is found, and names come back padded.
#include "common/station_context.h"

#include <unistd.h>

#include <climits>

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The station name is the setting when set, else the computer's name; cut
// to 10 characters (not bytes) and padded to 10.
TEST(StationName, IsCutAndPaddedToTenCharacters) {
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  std::string hostTen = std::string(host).substr(0, 10);
  hostTen.resize(10, ' ');
  struct Case { const char* setting; std::string expected; };
  for (const Case& c : {Case{"PC1", "PC1       "}, Case{"CAJA-NORTE-02", "CAJA-NORTE"},
                        Case{"DEMO01", "DEMO01    "}, Case{"CAJAÑANDÚ1X", "CAJAÑANDÚ1"},
                        Case{"", hostTen}}) {
    Session s;
    s.settings.set("station", c.setting);
    ScopedSession scope(s);
    EXPECT_EQ(stationName(), c.expected) << c.setting;
  }
}

class StationContext : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ensureLogin();
    user(1, "ADMIN");
    user(2, "ANA");
    run("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)", 1, "Casa Central");
    run("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)", 2, "Sucursal Norte");
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "Cooperativa Nax de Consumo");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // PGetUsua and PGetSucu from `code` and `branch`, the name passed as ten
  // blanks: "<code>|<name>|<branch>".
  static std::string userAndBranch(int code, int branch) {
    std::string name = blanks(10);
    PGetUsua(code, name);
    PGetSucu(branch);
    return std::to_string(code) + "|" + name + "|" + std::to_string(branch);
  }
  // PUsPuSu from the codes and names passed (the station name as "x"):
  // "<user>|<user name>|<station>|<branch>|<branch name>|<company>".
  static std::string context(int user, std::string userName, int branch, std::string branchName) {
    std::string station = "x", company = blanks(40);
    PUsPuSu(user, userName, station, branch, branchName, company);
    return std::to_string(user) + "|" + userName + "|" + station + "|" + std::to_string(branch) + "|" + branchName +
           "|" + company;
  }
  const std::string company_ = "Cooperativa Nax de Consumo" + blanks(14);
};

// A log-on or branch change made at the station shows at the next call;
// names are padded to their widths (a three-letter name and 7 blanks).
TEST_P(StationContext, EveryCallReadsTheStationRowAgain) {
  station(nax::testing::kTestStation, 1, 1);
  EXPECT_EQ(userAndBranch(0, 0), "1|ADMIN     |1");

  run("UPDATE LOGIN SET WkstUsua = ?, SucuCod = ? WHERE LogiWkSt = ?", 2, 2, nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(context(0, blanks(10), 0, blanks(25)),
            "2|ANA       |TESTPC01  |2|Sucursal Norte" + blanks(11) + "|" + company_);
  std::string nemp = blanks(40);
  PGetNemp(nemp);
  EXPECT_EQ(nemp, company_);
}

// Without a station row the codes passed stay and their names are looked
// up from them; the station name is written all the same.
TEST_P(StationContext, AStationWithoutARowKeepsTheCodesPassed) {
  EXPECT_EQ(userAndBranch(1, 7), "1|ADMIN     |7");
  EXPECT_EQ(context(2, blanks(10), 1, blanks(25)),
            "2|ANA       |TESTPC01  |1|Casa Central" + blanks(13) + "|" + company_);
}

// A code without its USUARI or SUCU row is returned and the name keeps the
// caller's value; a logged-out station (user 0) gives 0, and the name of a
// user 0 only when USUARI holds one.
TEST_P(StationContext, UnknownCodesKeepTheCallersNames) {
  station(nax::testing::kTestStation, 0, 9);
  EXPECT_EQ(context(5, "prev", 5, "prevbranch"), "0|prev|TESTPC01  |9|prevbranch|" + company_);

  station(nax::testing::kTestStation, 44, 1);
  int code = 0;
  std::string name = "keep";
  PGetUsua(code, name);
  EXPECT_EQ(code, 44);
  EXPECT_EQ(name, "keep");

  user(0, "NADIE");
  station(nax::testing::kTestStation, 0, 1);
  PGetUsua(code, name);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(name, "NADIE     ");
}

// PGetNemp reads the company row 0; PUsPuSu the row with the lowest code.
TEST_P(StationContext, CompanyRowsDecideTheName) {
  struct Case { std::vector<int> rows; std::string nemp, context; };
  const std::string kept = blanks(40);
  auto named = [](const std::string& n) { return n + std::string(40 - n.size(), ' '); };
  for (const Case& c : {Case{{0, 5}, named("EMPRESA 0"), named("EMPRESA 0")},
                        Case{{5}, kept, named("EMPRESA 5")},
                        Case{{}, kept, kept}}) {
    run("DELETE FROM EMPRES");
    for (int r : c.rows)
      run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", r, "EMPRESA " + std::to_string(r));
    ASSERT_EQ(db().commit(), db::kOk);
    std::string nemp = kept, company = kept, un, st, bn;
    int u = 0, b = 0;
    PGetNemp(nemp);
    PUsPuSu(u, un, st, b, bn, company);
    EXPECT_EQ(nemp, c.nemp) << c.rows.size() << " rows";
    EXPECT_EQ(company, c.context) << c.rows.size() << " rows";
  }
}

// Two stations on one computer are told apart by their setting and read
// their own rows.
TEST_P(StationContext, TwoStationsReadTheirOwnRows) {
  station(nax::testing::kTestStation, 1, 1);
  station("CAJA02", 2, 2);
  auto other = openStation("CAJA02");
  int mine = 0, theirs = 0, theirBranch = 0;
  std::string n1, n2;
  PGetUsua(mine, n1);
  {
    ScopedSession scope(other->session);
    PGetUsua(theirs, n2);
    PGetSucu(theirBranch);
  }
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(theirs, 2);
  EXPECT_EQ(n2, "ANA       ");
  EXPECT_EQ(theirBranch, 2);
}

NAX_DB_TEST_SUITE(StationContext);

}  // namespace
