// The demo database answers the shared lookups with the codes every demo
// step relies on.
#include "common/demo_data.h"

#include "common/currency.h"
#include "common/rights.h"
#include "common/small_lookups.h"
#include "common/station_context.h"
#include "common/tests/common_fixture.h"
#include "common/vat_rates.h"

using namespace nax;
using namespace nax::common;

namespace {

const Date kToday = Date::ymd(2026, 6, 17);  // a Wednesday

class DemoData : public nax::common::testing::CommonTest {
 protected:
  // Loads the demo data for the fixed date and commits it before each test. The early return keeps
  // the load from running when the base set-up skipped or failed.
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    nax::demo::Context ctx{db()};
    ctx.today = kToday;
    nax::common::demo(ctx);
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

TEST_P(DemoData, UsersHoldTheirRightsAndKeyLevels) {
  struct Case { int user; const char* name; int key, changeCredit, button; };
  for (const Case& c : {Case{1, "ADMIN", 9, 1, 1}, Case{2, "CAJERA", 1, 0, 0}, Case{3, "SUPERVISOR", 5, 1, 1}}) {
    // The lookups below take the user from the station's row, so it is replaced for each case.
    station(nax::testing::kTestStation, c.user, 1);
    int code = 0, key = -1, button = -1;
    std::string name;
    PGetUsua(code, name);
    PGetKey(key);
    PTienePermiso(1132, 15, button);
    // Read straight from RIGHTS: PTienePermiso would also answer 1 for an option that OPCION does
    // not define.
    auto& q = db().stmt("demo:right", "SELECT MenuOpt FROM RIGHTS WHERE MenuCod = 115 AND MenuOpt = 99 AND UsuaCod = ?");
    int change = q.exec(c.user) == db::kOk ? 1 : 0;
    // The name comes back filled to 10 characters: "ADMIN" gets five blanks, "SUPERVISOR" none.
    EXPECT_EQ(name, std::string(c.name) + std::string(10 - std::string(c.name).size(), ' '));
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(change, c.changeCredit) << c.name;
    EXPECT_EQ(button, c.button) << c.name;
  }
  std::string company(40, ' ');
  PGetNemp(company);
  EXPECT_EQ(company.substr(0, 26), "Cooperativa Nax de Consumo");
}

// A dollar rate on every working day of the last 400 days, between 39 and
// 44 pesos, with "C" below and "V" above it.
TEST_P(DemoData, DollarRatesCoverTheLastFourHundredDays) {
  // The last date is 399 days back, the oldest of 400 days when today counts as one. That is 57
  // whole weeks, so it is a Wednesday like kToday and the weekend skip below drops none of the
  // three dates.
  for (Date d : {kToday, kToday.addDays(-1), kToday.addDays(-400).addDays(1)}) {
    if (d.dayOfWeek() == 1 || d.dayOfWeek() == 7) continue;
    Decimal mid, buy, sell;
    bool rated = false;
    // Converting 1 from currency 2 to 1 yields the rate itself, and "=" accepts only that day's
    // row, so an older rate cannot hide a gap.
    PXchange(Decimal(1), 2, 1, d, "=", mid, rated);
    EXPECT_TRUE(rated) << d;
    EXPECT_GE(mid, Decimal(39)) << d;
    EXPECT_LE(mid, Decimal(44)) << d;
    PXchange(Decimal(1), 2, 1, d, "=C", buy);
    PXchange(Decimal(1), 2, 1, d, "=V", sell);
    EXPECT_LT(buy, mid);
    EXPECT_GT(sell, mid);
  }
  std::string symbol = "     ";
  PgetSim(2, symbol);
  EXPECT_EQ(symbol, "U$S");
}

// Basic 22 % and minimum 10 %, after a dated change from 23 and 14.
TEST_P(DemoData, VatCodesAndTheirDatedChange) {
  DecimalGrid now(6, 4), before(6, 4);
  PCargar(now, kToday);
  // Gives 31 December 2023, when the old rates must still apply.
  PCargar(before, Date::ymd(kToday.year() - 2, 1, 1).addDays(-1));
  EXPECT_EQ(now(1, 2), 22);
  EXPECT_EQ(now(2, 2), 10);
  EXPECT_EQ(now(3, 2), 0);
  // A rate of 0 alone would not tell a loaded row from an empty one, so the code in column 1 is
  // checked as well.
  EXPECT_NE(now(3, 1), 0);
  EXPECT_EQ(before(1, 2), 23);
  EXPECT_EQ(before(2, 2), 14);
  DecimalGrid list(23, 10);
  TextGrid texts(23, 8);
  PCargar2(list, texts, kToday);
  EXPECT_EQ(list(21, 10), 22);
  EXPECT_EQ(list(23, 10), 10);
  // Column 1 of the first grid holds the code that serves as the row number in the second.
  EXPECT_NE(list(now(1, 1).toInteger(), 4), 0);  // the basic code's sales VAT account
}

TEST_P(DemoData, ProfilesDepotsAndSubclients) {
  struct Case { int code; const char* text; };
  for (const Case& c : {Case{1, "1 Contado "}, Case{2, "2 30 días "}, Case{3, "3 3 cuotas "},
                        Case{6, "6 6 cuotas "}, Case{12, "12 12 cuotas "}, Case{999, "999 Pago inmediato "}}) {
    std::string text;
    Pplazobs(c.code, text);
    // Compares only the start of the text, measured in bytes on both sides, so the two-byte "í"
    // does no harm. The blank that ends each expected text proves that the name stops there.
    EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
  }
  std::string depot, name;
  PGetDepo(1, depot);
  EXPECT_FALSE(depot.empty());
  // No DEUDOR row is put in here; the name has to come from what demo() stored.
  ensureTable("DEUDOR", "CREATE TABLE DEUDOR (Nro_deudor INTEGER NOT NULL, Nom_deudor CHAR(30), "
                        "Ruc_deudor CHAR(20), CateTip SMALLINT, PRIMARY KEY (Nro_deudor))");
  PGetNoPa(4987654, name);
  EXPECT_EQ(name, "PEREZ, JUAN");
}

NAX_DB_TEST_SUITE(DemoData);

}  // namespace
