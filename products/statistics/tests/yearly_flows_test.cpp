// The yearly flows of a product and of its master: the month windows, the
// month averages, the last purchase and the sales since, the stock
// position and the master's group.
#include "products/statistics/yearly_flows.h"

#include <gtest/gtest.h>

#include "stock/testing/stock_fixture.h"

namespace nax::products::statistics {
namespace {

Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

TEST(YearlyFlows, LabelsAndCodeText) {
  EXPECT_EQ(flowMonthLabel(d(2024, 9, 3)), "SET 2024");
  EXPECT_EQ(flowMonthLabel(d(2025, 1, 31)), "ENE 2025");
  EXPECT_EQ(flowCodeText(Decimal(10001000)), "    10 001 000");
  EXPECT_EQ(flowCodeText(Decimal("123456789012")), "123456 789 012");
  // A longer code keeps its leading digits in front of the groups.
  EXPECT_EQ(flowCodeText(Decimal("12345678901234")), "12345678 901 234");
}

TEST(YearlyFlows, TheMasterWindowIsTheTwelveWholeMonthsBefore) {
  struct Case {
    Date today, first, last;
  };
  for (const Case& c : {Case{d(2026, 12, 20), d(2025, 12, 1), d(2026, 11, 30)},
                        Case{d(2024, 3, 15), d(2023, 3, 1), d(2024, 2, 29)},
                        Case{d(2027, 1, 1), d(2026, 1, 1), d(2026, 12, 31)}}) {
    Date first, last;
    masterFlowWindow(c.today, first, last);
    EXPECT_EQ(first, c.first) << c.today;
    EXPECT_EQ(last, c.last) << c.today;
  }
}

class YearlyFlow : public stock::testing::StockTest {
 protected:
  void TearDown() override {
    Clock::reset();
    StockTest::TearDown();
  }
  void today(const Date& day) { Clock::setFixed({day, 10, 0, 0}); }
  // A purchase ("COM", positive in, negative a return) or a sale ("VEN").
  void move(const std::string& system, const Date& day, const char* qty, const char* national = "0",
            const char* dollars = "0", const std::string& key = "") {
    movement({.system = system, .type = system == "VEN" ? "FCRE   " : system == "COM" ? "FCOM   " : "TRAS   ",
              .number = ++number_, .date = day, .product = code, .quantity = Decimal(qty),
              .national = Decimal(national), .dollars = Decimal(dollars), .key = key});
  }
  struct Flow {
    Date lastDate;
    Decimal lastQuantity, pending, stock;
    nax::array a = nax::xarray(kFlowSummaryRow, kFlowColumns);
  };
  Flow load() {
    Flow f;
    PAnioProd(code, f.lastDate, f.lastQuantity, f.pending, f.stock, f.a);
    return f;
  }
  const Decimal code{10001000};
  int number_ = 0;
};

// Rows run from month M-12 to M-1 and then the current month; a key's
// month decides the row, and nothing keyed after today is read.
TEST_P(YearlyFlow, WindowsOfThirteenMonths) {
  product({.code = code});
  struct Case {
    Date today;
    const char *row1, *row12, *row13;
    Date inRow1, inRow12, inRow13, before, after;
  };
  for (const Case& c : {Case{d(2025, 6, 15), "JUN 2024", "MAY 2025", "JUN 2025", d(2024, 6, 1), d(2025, 5, 31),
                             d(2025, 6, 15), d(2024, 5, 31), d(2025, 6, 16)},
                        Case{d(2024, 3, 31), "MAR 2023", "FEB 2024", "MAR 2024", d(2023, 3, 1), d(2024, 2, 29),
                             d(2024, 3, 1), d(2023, 2, 28), d(2024, 4, 1)},
                        Case{d(2025, 7, 1), "JUL 2024", "JUN 2025", "JUL 2025", d(2024, 7, 1), d(2025, 6, 30),
                             d(2025, 7, 1), d(2024, 6, 30), d(2025, 7, 2)}}) {
    run("DELETE FROM STKMOV");
    today(c.today);
    move("VEN", c.inRow1, "-1");
    move("VEN", c.inRow12, "-2");
    move("VEN", c.inRow13, "-4");
    move("VEN", c.before, "-8");
    move("VEN", c.after, "-16");
    Flow f = load();
    EXPECT_EQ(f.a.getText(1, 5), c.row1) << c.today;
    EXPECT_EQ(f.a.getText(12, 5), c.row12);
    EXPECT_EQ(f.a.getText(13, 5), c.row13);
    EXPECT_EQ(f.a.getInt(13, 6), c.today.year());
    EXPECT_EQ(f.a.getInt(13, 7), c.today.month());
    EXPECT_EQ(f.a.getDecimal(1, 2), Decimal(-1));
    EXPECT_EQ(f.a.getDecimal(12, 2), Decimal(-2));
    EXPECT_EQ(f.a.getDecimal(13, 2), Decimal(-4));
    EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 2), Decimal(-7));
    EXPECT_EQ(f.a.getText(kFlowSummaryRow, 5), "");
  }
}

// The month average weighs each purchase movement by its quantity; one
// that brings the month to 0 or below restarts it from its own cost.
TEST_P(YearlyFlow, MonthAverages) {
  product({.code = code});
  today(d(2025, 6, 15));
  struct Step {
    const char *qty, *national, *dollars;
  };
  struct Case {
    std::vector<Step> steps;
    const char *quantity, *national, *dollars;
  };
  for (const Case& c : {Case{{{"10", "5", "1"}, {"30", "7", "2"}}, "40", "6.5", "1.75"},
                        Case{{{"-2", "4", "1"}}, "-2", "4", "1"},
                        Case{{{"-2", "4", "1"}, {"10", "5", "2"}}, "8", "5.25", "2.25"},
                        Case{{{"10", "5", "1"}, {"-10", "6", "3"}}, "0", "6", "3"}}) {
    run("DELETE FROM STKMOV");
    int day = 1;
    for (const Step& s : c.steps) move("COM", d(2025, 3, day++), s.qty, s.national, s.dollars);
    Flow f = load();
    EXPECT_EQ(f.a.getDecimal(10, 1), Decimal(c.quantity)) << c.quantity;
    EXPECT_EQ(f.a.getDecimal(10, 3), Decimal(c.national)) << c.quantity;
    EXPECT_EQ(f.a.getDecimal(10, 4), Decimal(c.dollars)) << c.quantity;
    EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 3), Decimal(c.national));
  }
}

// A day's sales come before its purchases in key order, so they are not
// sales since that purchase; without a purchase the product row stands in.
TEST_P(YearlyFlow, LastPurchaseAndSalesSince) {
  product({.code = code});
  run("UPDATE PRODUC SET Ucomn_prod = ?, Ucodo_prod = ?, ProdUCOMFe = ?, UCOMCant = ? WHERE Cod_prod = ?",
      Decimal("88.5"), Decimal("2.25"), d(2023, 1, 10), Decimal(12), code);
  today(d(2025, 6, 15));
  move("VEN", d(2025, 2, 1), "-3");
  move("COM", d(2025, 2, 10), "10", "5", "1");
  move("VEN", d(2025, 2, 10), "-2");  // the purchase's own day: before it
  move("VEN", d(2025, 4, 2), "-4");
  move("STK", d(2025, 4, 3), "-9");    // a stock document changes nothing
  Flow f = load();
  EXPECT_EQ(f.lastDate, d(2025, 2, 10));
  EXPECT_EQ(f.lastQuantity, Decimal(10));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 2), Decimal(-4));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 3), Decimal(5));

  // No purchase in the window: the stored last purchase, all sales since.
  run("DELETE FROM STKMOV WHERE SisCod = 'COM'");
  f = load();
  EXPECT_EQ(f.lastDate, d(2023, 1, 10));
  EXPECT_EQ(f.lastQuantity, Decimal(12));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 2), Decimal(-9));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 3), Decimal("88.5"));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 4), Decimal("2.25"));

  // Returns only: their average stands, the date stays empty.
  move("COM", d(2025, 3, 1), "-2", "4", "1");
  f = load();
  EXPECT_TRUE(f.lastDate.empty());
  EXPECT_TRUE(f.lastQuantity.isZero());
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 3), Decimal(4));
}

// A note keyed to an earlier month counts there; one keyed before the
// window is not read.
TEST_P(YearlyFlow, NotesCountInTheMonthTheirKeyNames) {
  product({.code = code});
  today(d(2025, 6, 15));
  move("VEN", d(2025, 5, 3), "1", "0", "0", "20250102 3      5 99");
  move("VEN", d(2025, 5, 4), "1", "0", "0", "20240102 3      6 99");
  Flow f = load();
  EXPECT_EQ(f.a.getDecimal(8, 2), Decimal(1));  // ENE 2025
  EXPECT_TRUE(f.a.getDecimal(12, 2).isZero());
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 2), Decimal(1));
}

// The stock counts from the last inventory of depot 0 before today.
TEST_P(YearlyFlow, StockPosition) {
  product({.code = code});
  today(d(2025, 6, 15));
  Decimal stock, pending;
  PProdStk2(code, stock, pending);
  EXPECT_TRUE(stock.isZero());  // no inventory

  inventory(d(2025, 5, 1));
  counted(d(2025, 5, 1), 0, code, Decimal(100));
  inventory(d(2025, 6, 15));  // today's: not used
  counted(d(2025, 6, 15), 0, code, Decimal(5));
  move("STK", d(2025, 5, 1), "-50");  // on the inventory date: in the count
  move("VEN", d(2025, 5, 2), "-3");
  move("COM", d(2025, 6, 15), "7", "1", "1");
  move("VEN", d(2025, 6, 16), "-40");  // post-dated
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('PEDI   ', 1, 77, ?)", d(2025, 6, 1));
  for (int line : {1, 2})
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CLinFlag) "
        "VALUES ('PEDI   ', 1, 77, ?, ?, ?)",
        line, code, line == 1 ? 0 : 1);
  auto delivery = [&](int line, const char* expected, const char* received) {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu) VALUES ('PEDI   ', 1, 77, ?, ?, 'REMI   ', ?, "
        "1, ?, ?, 0, 0)",
        line, d(2025, 6, 2), ++number_, Decimal(expected), Decimal(received));
  };
  delivery(1, "10", "4");
  delivery(1, "0", "9");   // over-delivered: lowers what is pending
  delivery(2, "50", "0");  // a closed line adds nothing
  PProdStk2(code, stock, pending);
  EXPECT_EQ(stock, Decimal(104));
  EXPECT_EQ(pending, Decimal(-3));
  Flow f = load();
  EXPECT_EQ(f.stock, Decimal(104));
  EXPECT_EQ(f.pending, Decimal(-3));
}

// An Esc confirmed stops the read; the stock and the fallback still come.
TEST_P(YearlyFlow, EscStopsTheReadOnly) {
  product({.code = code});
  run("UPDATE PRODUC SET Ucomn_prod = ? WHERE Cod_prod = ?", Decimal(9), code);
  today(d(2025, 6, 15));
  move("VEN", d(2025, 2, 1), "-3");
  move("VEN", d(2025, 2, 2), "-5");
  messages().cancelAfter(0);
  Flow f = load();
  EXPECT_EQ(f.a.getDecimal(9, 2), Decimal(-3));
  EXPECT_EQ(f.a.getDecimal(kFlowSummaryRow, 3), Decimal(9));
}

class MasterFlow : public YearlyFlow {};

// The group is the master's variants in the subfamily; a return the same
// day as a purchase comes first, so the purchase's cost remains.
TEST_P(MasterFlow, SumsTheVariantsOfTheSubfamily) {
  const Decimal master(6000100), a(60001001000), b(60001002000), other(60001003000);
  product({.code = a, .subfamily = 3, .master = master, .size = 38});
  product({.code = b, .subfamily = 3, .master = master, .size = 40});
  product({.code = other, .subfamily = 4, .master = master, .size = 42});
  today(d(2026, 12, 20));
  auto mv = [&](const Decimal& p, const std::string& system, const Date& day, const char* qty, const char* nat,
                const char* usd) {
    movement({.system = system, .type = system == "VEN" ? "FCRE   " : "FCOM   ", .number = ++number_, .date = day,
              .product = p, .quantity = Decimal(qty), .national = Decimal(nat), .dollars = Decimal(usd)});
  };
  mv(a, "COM", d(2025, 12, 1), "10", "5", "1");   // the window's first day: row 1
  mv(b, "COM", d(2025, 12, 9), "30", "7", "2");
  mv(a, "VEN", d(2026, 11, 30), "-4", "0", "0");  // the last day: row 12
  mv(b, "COM", d(2026, 5, 7), "5", "9", "3");
  mv(b, "COM", d(2026, 5, 7), "-5", "8", "4");    // same day: before the purchase
  mv(a, "COM", d(2026, 12, 1), "99", "1", "1");   // the current month: out
  mv(a, "COM", d(2025, 11, 30), "99", "1", "1");  // before the window: out
  mv(other, "COM", d(2026, 1, 5), "99", "1", "1");
  mv(a, "STK", d(2026, 2, 5), "-9", "0", "0");    // no label from a stock document

  nax::array f = nax::xarray(kMasterMonths, kMasterColumns);
  PAnioMast(master, 3, f);
  EXPECT_EQ(f.getText(1, 5), "DIC 2025");
  EXPECT_EQ(f.getDecimal(1, 1), Decimal(40));
  EXPECT_EQ(f.getDecimal(1, 3), Decimal("6.5"));
  EXPECT_EQ(f.getDecimal(1, 4), Decimal("1.75"));
  EXPECT_EQ(f.getText(12, 5), "NOV 2026");
  EXPECT_EQ(f.getDecimal(12, 2), Decimal(-4));
  EXPECT_TRUE(f.getDecimal(12, 1).isZero());
  EXPECT_EQ(f.getText(6, 5), "MAY 2026");
  EXPECT_TRUE(f.getDecimal(6, 1).isZero());
  EXPECT_EQ(f.getDecimal(6, 3), Decimal(9));
  EXPECT_EQ(f.getDecimal(6, 4), Decimal(3));
  for (int r : {2, 3}) {
    EXPECT_EQ(f.getText(r, 5), "") << r;
    EXPECT_TRUE(f.getDecimal(r, 1).isZero()) << r;
  }

  // Master 0 reads nothing and leaves the cells never written.
  nax::array fresh = nax::xarray(kMasterMonths, kMasterColumns);
  PAnioMast(Decimal(0), 3, fresh);
  EXPECT_EQ(fresh.tope(), 0);
}

NAX_DB_TEST_SUITE(YearlyFlow);
NAX_DB_TEST_SUITE(MasterFlow);

}  // namespace
}  // namespace nax::products::statistics
