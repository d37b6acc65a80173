// The ticket's lists: the worked line and plan prices, the plan rows of the
// goods lines and of what is paid today, the schedule days that count, and
// the lines that never print.
#include <gtest/gtest.h>

#include "printing/testing/print_fixtures.h"
#include "printing/ticket_arrays.h"

namespace nax::printing {
namespace {

class TicketArrays : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO KMPAG (MPagCod, MPagDocu, MPagTipo, MPagClase) VALUES (1, 'OCOB', 'C', 'C')");
    run("INSERT INTO KMPAG (MPagCod, MPagDocu, MPagTipo, MPagClase) VALUES (2, 'PAGO', 'E', 'R')");
    plan(3, "TRES CUOTAS", 1, 3);
    plan(999, "CONTADO", 2, 1);
    plan(6, "SEIS CUOTAS SIN PLAZOS", 1, 6);
    plan(7, "PLAZOS LARGOS", 1, 2);
    day(3, 0, "30");
    day(3, 30, "70");
    day(7, 0, "10");
    day(7, 30, "40");
    day(7, 45, "50");
  }
  void plan(int code, const std::string& desc, int means, int instalments) {
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCod, MPagCuot, PlazDesFvs) VALUES (?, ?, ?, ?, 'S')", code, desc,
        means, instalments);
  }
  void day(int code, int days, const char* pct) {
    run("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (?, ?, ?)", code, days, Decimal(pct));
  }
  // A line of sale TICKA 1: price, quantity, bonus, discount, VAT, paid
  // today, surcharge, capital, plan, flag.
  void kline(int lin, int prod, const char* p, const char* q, const char* b, const char* d, const char* v,
             const char* h, const char* r, const char* c, int plazo, const char* flag, const char* fpor = "0") {
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvenprecio, kvencantid, kvenbonili, "
        "kvendtolin, kPor_iva, klinPagoHo, kvenreclin, klinCapita, kvenplazo, kvenflag, klinFpor_i, klinFami) "
        "VALUES ('TICKAA', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10)",
        lin, Decimal(prod), Decimal(p), Decimal(q), Decimal(b), Decimal(d), Decimal(v), Decimal(h), Decimal(r),
        Decimal(c), plazo, flag, Decimal(fpor));
  }
  void arrays() {
    lines_ = xarray(20, 18);
    plans_ = xarray(10, 6);
    lineCount_ = planCount_ = 0;
    PkArrays("TICKAA ", 1, lines_, lineCount_, plans_, planCount_);
  }
  array lines_, plans_;
  int lineCount_ = 0, planCount_ = 0;
};

TEST(TicketPricing, FinancedPriceOfTheWorkedExample) {
  Decimal f, later, credit, today;
  PkPlaPrc2(5, 20, "", 70, 30, 1000, 22, 10, f, later, credit, today, 100);
  EXPECT_EQ(f, Decimal("1131.72"));
  EXPECT_EQ(later, Decimal("792.204"));
  EXPECT_EQ(today, Decimal("339.516"));
  EXPECT_EQ(credit, Decimal("792.204"));
  // A down payment of the whole price or more is not taken off.
  PkPlaPrc2(0, 0, "", 0, 100, 100, 0, 0, f, later, credit, today, 100);
  EXPECT_EQ(f, Decimal(100));
}

// The worked line, and its plan row and the paid-today row after it.
TEST_P(TicketArrays, WorkedLineAndItsPlanRows) {
  kline(1, 1001, "250", "4", "10", "5", "22", "100", "20", "5", 3, "V");
  arrays();
  ASSERT_EQ(lineCount_, 1);
  struct { int col; const char* value; } cells[] = {{5, "1000"}, {16, "855"}, {17, "141.465"}, {18, "47.155"},
                                                    {10, "1131.72"}, {12, "100"}, {11, "3"}};
  for (const auto& c : cells) EXPECT_EQ(lines_.getDecimal(1, c.col), Decimal(c.value)) << c.col;
  EXPECT_EQ(lines_.getText(1, 1), "ARROZ 1KG");
  EXPECT_EQ(lines_.getText(1, 4), "UNIDADES");
  EXPECT_EQ(lines_.getText(1, 15), "V");
  ASSERT_EQ(planCount_, 2);
  EXPECT_EQ(plans_.getDecimal(1, 1), Decimal(3));
  EXPECT_EQ(plans_.getText(1, 2), "TRES CUOTAS");
  EXPECT_EQ(plans_.getDecimal(1, 3), Decimal(3));
  EXPECT_EQ(plans_.getDecimal(1, 4), Decimal("1131.72"));
  EXPECT_EQ(plans_.getDecimal(1, 5), Decimal(0));
  EXPECT_EQ(plans_.getDecimal(1, 6), Decimal("792.204"));
  EXPECT_EQ(plans_.getDecimal(2, 1), Decimal(999));
  EXPECT_EQ(plans_.getDecimal(2, 4), Decimal("439.516"));
  EXPECT_EQ(plans_.getDecimal(2, 5), Decimal(1));  // means of class "R", one instalment
}

// Two goods lines of one plan make one row; rounding and capital lines add
// no plan row but their paid-today part counts; "A" and "C" lines are not
// read; the rows come out by description.
TEST_P(TicketArrays, PlansMergeAndLinesSortByDescription) {
  kline(1, 1003, "100", "1", "0", "0", "0", "0", "0", "0", 3, "V");
  kline(2, 1001, "100", "1", "0", "0", "0", "0", "0", "0", 3, "V");
  kline(3, 1002, "5", "1", "0", "0", "0", "-5", "0", "0", 999, "R");
  kline(4, 1002, "9", "1", "0", "0", "0", "0", "0", "0", 3, "A");
  kline(5, 1002, "9", "1", "0", "0", "0", "0", "0", "0", 3, "C");
  arrays();
  ASSERT_EQ(lineCount_, 3);
  EXPECT_EQ(lines_.getText(1, 1), "ACEITE");
  EXPECT_EQ(lines_.getText(2, 1), "ARROZ 1KG");
  EXPECT_EQ(lines_.getText(3, 1), "LIBRO");
  ASSERT_EQ(planCount_, 2);
  EXPECT_EQ(plans_.getDecimal(1, 4), Decimal(200));
  EXPECT_EQ(plans_.getDecimal(1, 6), Decimal(140));
  // 30 % of 200 today, and the rounding line's |-5| (plan 999 has no
  // schedule here, so no part of its price counts as paid today).
  EXPECT_EQ(plans_.getDecimal(2, 4), Decimal(60 + 5));
}

// Only days 0 to 31 count; a profile without schedule is 0 and 0; no
// profile (or plan 0) is all paid today.
TEST_P(TicketArrays, PlanProfilesAndTheirSchedules) {
  struct Case { int plan; const char* today; const char* later; const char* found; const char* desc; } cases[] = {
      {7, "10", "40", "S", "PLAZOS LARGOS"},
      {6, "0", "0", "S", "SEIS CUOTAS SIN PLAZOS"},
      {0, "100", "0", "N", "Perfil no existente"},
      {42, "100", "0", "N", "Perfil no existente"}};
  for (const Case& c : cases) {
    std::string desc, docType, cancel, payType, found;
    Decimal today, first, later;
    int instalments = -1;
    PkPlaInf(c.plan, desc, docType, cancel, today, first, later, instalments, payType, found);
    EXPECT_EQ(today, Decimal(c.today)) << c.plan;
    EXPECT_EQ(later, Decimal(c.later)) << c.plan;
    EXPECT_EQ(found, c.found) << c.plan;
    EXPECT_EQ(desc, c.desc) << c.plan;
  }
}

// With no surcharge of its own the line is priced at klinFpor_i; column 8
// still shows 0.
TEST_P(TicketArrays, PricingSurchargeStandsInForAZeroLineSurcharge) {
  kline(1, 1001, "100", "1", "0", "0", "0", "0", "0", "0", 999, "V", "15");
  arrays();
  EXPECT_EQ(lines_.getDecimal(1, 10), Decimal(115));
  EXPECT_EQ(lines_.getDecimal(1, 8), Decimal(0));
  ASSERT_EQ(planCount_, 1);  // the plan-999 row of the line itself
  EXPECT_EQ(plans_.getDecimal(1, 4), Decimal(115));
}

NAX_DB_TEST_SUITE(TicketArrays);

}  // namespace
}  // namespace nax::printing
