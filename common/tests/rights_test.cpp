// Rights of the station's user: an option OPCION does not define is free, a
// RIGHTS row grants, nobody logged on holds no defined right, and a
// database error never grants.
#include "common/rights.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

constexpr int kNoStationRow = -1;

class Rights : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ensureLogin();
    for (auto [menu, option, prg] : std::vector<std::tuple<int, int, const char*>>{
             {98, 20, "WModiVto"}, {2150, 20, "TProdMini"}, {9020, 1, "FCRE"}, {9020, 2, "NCRE"},
             {9020, 0, "TICK"}, {9020, 3, "SEÑA"}, {9010, 1, "FCRE"}, {1000, 1, "FCRE"}, {1001, 1, "FCRE"}})
      run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", menu, option, prg);
    for (auto [menu, user, option] : std::vector<std::tuple<int, int, int>>{
             {2150, 7, 20}, {2150, 7, 30}, {9020, 7, 1}, {98, 0, 20}, {9020, 0, 1}})
      run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", menu, user, option);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void loggedOn(int user) {
    if (user == kNoStationRow) {
      run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
      ASSERT_EQ(db().commit(), db::kOk);
    } else {
      station(nax::testing::kTestStation, user, 1);
    }
  }
  void grantLevels(int user, std::vector<int> levels) {
    run("DELETE FROM RIGHTS WHERE MenuCod = 1011");
    for (int l : levels) run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", 1011, user, l);
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

TEST_P(Rights, TheRightCheckFollowsRightsAndDefinedOptions) {
  struct Case { int user, menu, option, expected; const char* why; };
  for (const Case& c : {
           Case{7, 2150, 20, 1, "held and defined"},
           Case{7, 2150, 30, 1, "held, whatever OPCION holds"},
           Case{7, 98, 20, 0, "defined and not held"},
           Case{7, 98, 21, 1, "not defined: free"},
           Case{0, 98, 21, 1, "not defined: free for nobody too"},
           Case{0, 98, 20, 0, "nobody logged on holds no defined right, RIGHTS row or not"},
           Case{kNoStationRow, 98, 21, 1, "no station row: undefined still free"},
           Case{kNoStationRow, 98, 20, 0, "no station row: defined refused"},
       }) {
    loggedOn(c.user);
    int result = 1;  // a stale 1 must not survive a refusal
    PTienePermiso(c.menu, c.option, result);
    EXPECT_EQ(result, c.expected) << c.why;
  }
  EXPECT_TRUE(messages().entries().empty());
}

// A table that cannot be read refuses, even what would be granted or free
// with the table in place; the engine's message is shown. The tables go
// one after the other, each case reaching the missing one first.
TEST_P(Rights, AMissingTableNeverGrants) {
  struct Case { const char* table; int user; int menu, option; const char* type; };
  for (const Case& c : {Case{"RIGHTS", 7, 98, 21, "FCRE"},  // undefined, and FCRE held by 7
                        Case{"OPCION", 0, 98, 21, "ORDC"},  // nobody: OPCION is the first read
                        Case{"LOGIN", 7, 98, 21, "ORDC"}}) {
    loggedOn(c.user);
    ASSERT_EQ(db().execDirect(std::string("DROP TABLE ") + c.table), db::kOk);
    messages().clear();
    int result = 1, level = 5, confirm = 1;
    PTienePermiso(c.menu, c.option, result);
    PGetKey(level);
    PPerCnf(c.type, 9020, confirm);
    EXPECT_EQ(result, 0) << c.table;
    EXPECT_EQ(level, 0) << c.table;
    EXPECT_EQ(confirm, -1) << c.table;
    EXPECT_TRUE(messages().saw("105")) << c.table;
  }
}

// The key level is the highest option below 10 under menu 1011; OPCION
// plays no part.
TEST_P(Rights, KeyLevelIsTheHighestOptionBelowTen) {
  loggedOn(7);
  struct Case { int holder; std::vector<int> levels; int expected; };
  for (const Case& c : {Case{7, {3, 7, 10, 12}, 7}, Case{7, {}, 0}, Case{7, {0}, 0},
                        Case{7, {9}, 9}, Case{8, {9}, 0}}) {
    grantLevels(c.holder, c.levels);
    int level = -3;
    PGetKey(level);
    EXPECT_EQ(level, c.expected) << c.levels.size() << " levels";
  }
  // Levels held by user 0 do not count for a logged-out station.
  grantLevels(0, {4});
  loggedOn(0);
  int level = 1;
  PGetKey(level);
  EXPECT_EQ(level, 0);
}

// Esc between the rows stops the reading with the level of the row in hand.
TEST_P(Rights, EscStopsTheKeyLevelAtTheRowInHand) {
  loggedOn(7);
  grantLevels(7, {3, 7});
  messages().cancelAfter(0);
  messages().setDefaultAnswer(true);
  int level = 0;
  PGetKey(level);
  EXPECT_EQ(level, 3);
}

TEST_P(Rights, ConfirmationRightByDocumentType) {
  struct Case { int user; const char* type; int menu, expected; const char* message; };
  const char* confirm = "El Usuario no Tiene Permiso para Confirmar este Comprobante";
  const char* edit = "El Usuario No tiene permiso para Editar este Tipo de Comprobante";
  for (const Case& c : {
           Case{7, "FCRE   ", 9020, 1, nullptr},
           Case{7, "FCREDIT", 9020, 1, nullptr},  // only the first four characters count
           Case{7, "NCRE", 9020, -1, confirm},
           Case{7, "TICK", 9020, 1, nullptr},    // option 0: free
           Case{7, "SEÑA   ", 9020, -1, confirm},  // four characters, not four bytes
           Case{7, "SEÑAL", 9020, -1, confirm},
           Case{7, "ORDC", 9020, 1, nullptr},    // no option for the kind: free
           Case{7, "FCRE", 9010, -1, confirm},
           Case{7, "FCRE", 1000, -1, edit},
           Case{7, "FCRE", 1001, -1, confirm},
           Case{0, "ORDC", 9020, 1, nullptr},
           Case{0, "FCRE", 9020, -1, confirm},   // user 0's RIGHTS row does not count
           Case{kNoStationRow, "FCRE", 9020, -1, confirm},
       }) {
    loggedOn(c.user);
    messages().clear();
    int result = 0;
    PPerCnf(c.type, c.menu, result);
    EXPECT_EQ(result, c.expected) << c.type << " " << c.menu << " user " << c.user;
    auto shown = messages().texts("exclaim");
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << c.type;
      EXPECT_EQ(shown[0], c.message);
    } else {
      EXPECT_TRUE(shown.empty()) << c.type;
    }
  }
}

NAX_DB_TEST_SUITE(Rights);

}  // namespace
