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
};

// A log-on or branch change made at the station shows at the next call;
// names are padded to their widths (a three-letter name and 7 blanks).
TEST_P(StationContext, EveryCallReadsTheStationRowAgain) {
  station(nax::testing::kTestStation, 1, 1);
  int code = 0, branch = 0;
  std::string name = blanks(10);
  PGetUsua(code, name);
  PGetSucu(branch);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(name, "ADMIN     ");
  EXPECT_EQ(branch, 1);

  run("UPDATE LOGIN SET WkstUsua = ?, SucuCod = ? WHERE LogiWkSt = ?", 2, 2, nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  int u = 0, b = 0;
  std::string un = blanks(10), st, bn = blanks(25), company = blanks(40);
  PUsPuSu(u, un, st, b, bn, company);
  EXPECT_EQ(u, 2);
  EXPECT_EQ(un, "ANA       ");
  EXPECT_EQ(st, "TESTPC01  ");
  EXPECT_EQ(b, 2);
  EXPECT_EQ(bn, "Sucursal Norte" + blanks(11));
  EXPECT_EQ(company, "Cooperativa Nax de Consumo" + blanks(14));
  std::string nemp = blanks(40);
  PGetNemp(nemp);
  EXPECT_EQ(nemp, company);
}

// Without a station row the codes passed stay and their names are looked
// up from them; the station name is written all the same.
TEST_P(StationContext, AStationWithoutARowKeepsTheCodesPassed) {
  int code = 1, branch = 7;
  std::string name = blanks(10);
  PGetUsua(code, name);
  PGetSucu(branch);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(name, "ADMIN     ");
  EXPECT_EQ(branch, 7);

  int u = 2, b = 1;
  std::string un = blanks(10), st = "x", bn = blanks(25), company = blanks(40);
  PUsPuSu(u, un, st, b, bn, company);
  EXPECT_EQ(u, 2);
  EXPECT_EQ(un, "ANA       ");
  EXPECT_EQ(st, "TESTPC01  ");
  EXPECT_EQ(b, 1);
  EXPECT_EQ(bn, "Casa Central" + blanks(13));
}

// A code without its USUARI or SUCU row is returned and the name keeps the
// caller's value; a logged-out station (user 0) gives 0, and the name of a
// user 0 only when USUARI holds one.
TEST_P(StationContext, UnknownCodesKeepTheCallersNames) {
  station(nax::testing::kTestStation, 0, 9);
  int u = 5, b = 5;
  std::string un = "prev", st, bn = "prevbranch", company;
  PUsPuSu(u, un, st, b, bn, company);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(un, "prev");
  EXPECT_EQ(b, 9);
  EXPECT_EQ(bn, "prevbranch");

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
