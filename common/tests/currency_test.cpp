// Conversion through the dollar at a date: the rate rule's window and
// column, further currencies by their newest row within 60 days, and 0 with
// "not rated" when a needed rate is missing.
#include "common/currency.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

const Date kDay = Date::ymd(2026, 3, 5);

Decimal dec(const char* s) { return Decimal(s); }

class Currency : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    for (auto [code, name, symbol] : std::vector<std::tuple<int, const char*, const char*>>{
             {1, "Pesos", "$"}, {2, "Dólares", "U$S"}, {3, "Euros", "EUR"}, {4, "Reales", "R$"}})
      run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", code, name, symbol);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void rate(int currency, const Date& d, const char* imp, const char* arb = "0", const char* index = "0") {
    run("DELETE FROM COTIZA WHERE Cod_moneda = ? AND Fecha_coti = ?", currency, d);
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (?, ?, ?, ?, ?)",
        currency, d, dec(imp), dec(arb), dec(index));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  Decimal convert(const char* amount, int from, int to, const std::string& rule = "<", const Date& d = kDay,
                  bool* rated = nullptr) {
    Decimal result = 77;  // a stale value must not survive
    bool r = false;
    PXchange(dec(amount), from, to, d, rule, result, r);
    if (rated) *rated = r;
    Decimal plain = 77;
    PXchange(dec(amount), from, to, d, rule, plain);
    EXPECT_EQ(plain, result);
    return result;
  }
};

// Dollar at 40, currency 3 at 44 pesos, currency 4 rated only against the
// dollar (0.8 per dollar).
TEST_P(Currency, TheWorkedExample) {
  rate(2, kDay, "40");
  rate(3, kDay.addDays(-3), "44");
  rate(4, kDay, "0", "0.8");
  struct Case { const char* amount; int from, to; const char* expected; };
  for (const Case& c : {Case{"1000", 1, 2, "25"}, Case{"25", 2, 1, "1000"}, Case{"100", 3, 2, "110"},
                        Case{"100", 3, 1, "4400"}, Case{"110", 2, 3, "100"}, Case{"100", 4, 2, "125"},
                        Case{"125", 2, 4, "100"}, Case{"100", 3, 4, "88"}, Case{"4400", 1, 3, "100"}}) {
    bool rated = false;
    EXPECT_EQ(convert(c.amount, c.from, c.to, "<", kDay, &rated), dec(c.expected))
        << c.amount << " from " << c.from << " to " << c.to;
    EXPECT_TRUE(rated);
  }
}

// The steps through the dollar lose nothing: a rate that does not divide
// evenly still brings an amount back to itself.
TEST_P(Currency, ConversionIsExact) {
  rate(2, kDay, "39.7");
  rate(3, kDay, "43.1234");
  EXPECT_EQ(convert("4312.34", 1, 3), dec("100"));
  EXPECT_EQ(convert("1000", 1, 2), dec("1000") / dec("39.7"));
}

// The newest dollar rate up to 60 days before the date counts; 61 days is
// outside the window, with every rule. Further currencies use the same 60
// days whatever the rule.
TEST_P(Currency, TheSixtyDayWindow) {
  struct Case { int dollarAge, euroAge; const char* rule; const char* expected; bool rated; };
  for (const Case& c : {Case{60, 0, "<", "25", true}, Case{60, 0, "<=", "25", true},
                        Case{60, 0, ">", "25", true}, Case{61, 0, "<", "0", false},
                        Case{61, 0, "<=", "0", false}, Case{61, 0, "=", "0", false},
                        Case{0, 60, "<", "1000", true}, Case{0, 61, "<", "0", false}}) {
    run("DELETE FROM COTIZA");
    rate(2, kDay.addDays(-c.dollarAge), "40");
    rate(3, kDay.addDays(-c.euroAge), "40");
    bool rated = true;
    EXPECT_EQ(convert("1000", c.euroAge ? 3 : 1, 2, c.rule, kDay, &rated), dec(c.expected))
        << "dollar " << c.dollarAge << " days, euro " << c.euroAge << " days, rule " << c.rule;
    EXPECT_EQ(rated, c.rated);
  }
}

// "=" takes only the dollar row of the date; the second character picks the
// column; rows with 0 in the chosen column are passed over.
TEST_P(Currency, TheRateRuleCharacters) {
  rate(2, Date::ymd(2026, 3, 1), "40", "39.5", "40.5");
  rate(2, kDay, "0", "0", "41");
  rate(3, kDay.addDays(-30), "44");
  struct Case { const char* rule; int from; const char* expected; };
  for (const Case& c : {Case{"<=", 2, "4000"}, Case{"=", 2, "0"}, Case{"<C", 2, "3950"},
                        Case{"<V", 2, "4100"}, Case{"=V", 2, "4100"}, Case{"=C", 2, "0"},
                        Case{"", 2, "4000"}, Case{"=V", 3, "4400"}}) {
    EXPECT_EQ(convert("100", c.from, 1, c.rule), dec(c.expected)) << "rule '" << c.rule << "'";
  }
}

TEST_P(Currency, MissingRatesAndCurrenciesGiveZero) {
  bool rated = false;
  // Nothing is read for the same currency or a zero amount.
  EXPECT_EQ(convert("500", 1, 1, "<", kDay, &rated), dec("500"));
  EXPECT_TRUE(rated);
  EXPECT_EQ(convert("0", 2, 1, "<", kDay, &rated), dec("0"));
  EXPECT_TRUE(rated);
  EXPECT_EQ(convert("500", 1, 2, "<", kDay, &rated), dec("0"));
  EXPECT_FALSE(rated);

  rate(2, kDay, "40");
  // Only the newest row of a further currency counts, even when it is empty.
  rate(3, kDay.addDays(-20), "44", "0.9");
  rate(3, kDay.addDays(-2), "0", "0");
  EXPECT_EQ(convert("100", 3, 2, "<", kDay, &rated), dec("0"));
  EXPECT_FALSE(rated);
  // A code without its MONEDA row, rates or not.
  rate(5, kDay, "10");
  EXPECT_EQ(convert("100", 5, 1, "<", kDay, &rated), dec("0"));
  EXPECT_FALSE(rated);
  EXPECT_EQ(convert("100", 1, 40000, "<", kDay, &rated), dec("0"));
  // Without the dollar in the catalogue nothing converts.
  run("DELETE FROM MONEDA WHERE Cod_moneda = 2");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(convert("1000", 1, 2, "<", kDay, &rated), dec("0"));
  EXPECT_FALSE(rated);
  EXPECT_TRUE(messages().entries().empty());
}

TEST_P(Currency, SymbolOfACurrency) {
  struct Case { int code; const char* before; const char* after; };
  for (const Case& c : {Case{2, "     ", "U$S"}, Case{1, "     ", "$"}, Case{0, "     ", ""},
                        Case{-1, "xx", ""}, Case{9, "     ", "     "}, Case{99999, "keep", "keep"}}) {
    std::string symbol = c.before;
    PgetSim(c.code, symbol);
    EXPECT_EQ(symbol, c.after) << c.code;
  }
}

NAX_DB_TEST_SUITE(Currency);

}  // namespace
