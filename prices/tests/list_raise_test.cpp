// The list-1 raise after a purchase: cost × (1 + margin / 100) when above
// the price in force, with the line's margin by its mode or else the
// product's; never lower, never at the PILU site.
#include "prices/list_raise.h"

#include <string>

#include "platform/testing/db_fixture.h"

namespace nax::prices {
namespace {

// Each test seeds a product, optional document line and optional dated price in the test database,
// calls Pupdlis2018, then reads the outcome back through today(). An empty string from today()
// means the call stored no row, so it stands for "no raise". The clock is fixed at kToday because
// the raise is looked up under that exact date.
const Date kToday = Date::ymd(2024, 5, 20);

class ListRaise : public nax::testing::DbTest {
 protected:
  // Returning from the base SetUp on a skip or failure does not stop this one, so both are checked
  // before the first insert.
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 0, 0});
    for (int code : {1000, 1001})
      run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdMargen) VALUES (?, ?, ?)", Decimal(code), "PRODUCTO",
          Decimal(30));
    // The type REMI, number 7 and 40 are the key that line() and the calls repeat; a line under
    // another key would not belong to this document.
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned) VALUES (?, 7, 40, 1)", "REMI");
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  // The default date lies before kToday, so the price counts as in force yet today() cannot
  // mistake it for a row the raise stored.
  void current(const Decimal& price, const Date& on = Date::ymd(2024, 1, 1)) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (1, 1000, 1)");
    run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, 1000, ?, ?)", on, price);
  }
  // The margin is bound before the mode, in column order, although the parameters come the other
  // way round.
  void line(const char* mode, const Decimal& margin, const Decimal& product = Decimal(1000)) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, cLinMargen, cLinMModo) "
        "VALUES (?, 7, 40, 1, ?, ?, ?)",
        "REMI", product, margin, mode);
  }
  // The price stored today for the product, "" when none.
  std::string today(int product = 1000) {
    std::string out;
    // Filtering on the exact date leaves out the older price seeded by current().
    auto& q = db().stmt("test:today", "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = ? AND "
                                      "Fecha_prec = ?");
    // str(2) fixes two decimals, so the expected texts read "130.00" and not "130".
    if (q.exec(Decimal(product), kToday) == db::kOk) out = q.d(0).str(2);
    q.close();
    return out;
  }
};

TEST_P(ListRaise, AboveThePriceInForceByTheMarginTheLineModeChooses) {
  struct Case {
    const char* what;
    const char* mode;  // nullptr: document number 0, no line read
    const char* lineMargin;
    const char* productMargin;
    const char* inForce;  // "" none
    const char* expected;
  };
  // The cost is 100 throughout: a margin of 30 gives 130, stored over 120 but not over an equal
  // 130. The case at -10 has no price in force to beat, so 90 is stored.
  for (const Case& c : {
           Case{"blank mode without line margin, product 30, over 120", " ", "0", "30", "120", "130.00"},
           Case{"the same over 130", " ", "0", "30", "130", ""},
           Case{"the same over 150", " ", "0", "30", "150", ""},
           Case{"mode N", "N", "50", "30", "", ""},
           Case{"mode O without line margin takes the product's", "O", "0", "25", "", "125.00"},
           Case{"mode P with its own", "P", "40", "25", "", "140.00"},
           Case{"another mode takes the product's", "X", "40", "25", "", "125.00"},
           Case{"no line: the product's", nullptr, "0", "25", "", "125.00"},
           Case{"a margin of 0 raises nothing", " ", "0", "0", "", ""},
           Case{"a negative margin lowers below cost", " ", "0", "-10", "", "90.00"},
       }) {
    // A row stored by the previous case carries today's date and would be both the price in force
    // and the text read back.
    run("DELETE FROM FECHAP");
    run("DELETE FROM PRODPR");
    run("DELETE FROM CDOCUL");
    run("UPDATE PRODUC SET ProdMargen = ?", Decimal(c.productMargin));
    if (*c.inForce) current(Decimal(c.inForce));
    if (c.mode) line(c.mode, Decimal(c.lineMargin));
    // Number 0 goes with a null mode, so the product's margin is used.
    Pupdlis2018("REMI", c.mode ? 7 : 0, 40, 1, Decimal(1000), 100, 0, 1);
    EXPECT_EQ(today(), c.expected) << c.what;
  }
}

TEST_P(ListRaise, APriceDatedOnlyAfterTodayIsNoPriceInForce) {
  // If this 500 counted as in force, 130 would not exceed it and nothing would be stored.
  current(Decimal(500), kToday.addDays(3));
  Pupdlis2018("REMI", 0, 40, 1, Decimal(1000), 100, 0, 1);
  EXPECT_EQ(today(), "130.00");
}

TEST_P(ListRaise, ADollarCostGoesThroughCurrency80) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, ?)", "DOLARES");
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (80, ?)", "COSTO");
  // The two rates differ so that the result tells which was used: 42 would end in 462.00, 40 gives
  // 440.00. The rate of 40 is thirty days old and still applies.
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, 42)", kToday.addDays(-2));
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (80, ?, 40)", kToday.addDays(-30));
  run("UPDATE PRODUC SET ProdMargen = 0");
  line(" ", Decimal(10));
  Pupdlis2018("REMI", 7, 40, 1, Decimal(1000), 0, 10, 2);
  EXPECT_EQ(today(), "") << "no national cost, whatever the dollar cost";
  // The national cost of 1 merely has to be non-zero here; the amount comes from the 10 dollars,
  // since 1 with 10 % would give 1.10.
  Pupdlis2018("REMI", 7, 40, 1, Decimal(1000), 1, 10, 2);
  EXPECT_EQ(today(), "440.00") << "10 dollars at 40 are 400, and 10 % on them";
}

TEST_P(ListRaise, TheLinesGreaterProductGetsTheSamePrice) {
  // The line holds 1001 while the call names 1000, and both must end with a row of their own.
  line(" ", Decimal(0), Decimal(1001));
  Pupdlis2018("REMI", 7, 40, 1, Decimal(1000), 100, 0, 0);
  EXPECT_EQ(today(1000), "130.00");
  EXPECT_EQ(today(1001), "130.00");
}

TEST_P(ListRaise, ThePiluSiteRaisesNothing) {
  // Without this row the same call would store 130.00, as the product's margin is 30 and no price
  // is in force.
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
  Pupdlis2018("REMI", 0, 40, 1, Decimal(1000), 100, 0, 1);
  EXPECT_EQ(today(), "");
}

NAX_DB_TEST_SUITE(ListRaise);

}  // namespace
}  // namespace nax::prices
