// The month's movements of a product by the date their order key begins
// with, the system filter, the row limit and the line report dispatch.
#include "products/statistics/month_movements.h"

#include <gtest/gtest.h>

#include "platform/db/bulk_load.h"
#include "stock/testing/stock_fixture.h"

namespace nax::products::statistics {
namespace {

// Checks how the month's movements of a product are chosen, ordered, cut off and matched to a line
// report. The first two tests call plain functions; those on MonthList store movements in the test
// database and list them back with loadMonthMovements. move numbers the movements from 1 in the
// order of the calls, so an expected list such as {2, 5, 3, 7} names them by that order.
Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

TEST(MonthMovements, KeyBounds) {
  struct Case {
    int year, month;
    const char *low, *high;
  };
  // The z sorts after blanks and digits, so a key of the last day such as "20240331 3" stays below
  // "20240331z". February ends on the 29th in 2024 and the 28th in 2023, year 24 counts as 2024,
  // and a year or month of 0 makes both bounds eight blanks.
  for (const Case& c : {Case{2024, 3, "20240301", "20240331z"}, Case{2024, 2, "20240201", "20240229z"},
                        Case{2023, 2, "20230201", "20230228z"}, Case{24, 2, "20240201", "20240229z"},
                        Case{0, 3, "        ", "        "}, Case{2024, 0, "        ", "        "}}) {
    std::string low, high;
    monthKeyBounds(c.year, c.month, low, high);
    EXPECT_EQ(low, c.low) << c.year << "/" << c.month;
    EXPECT_EQ(high, c.high) << c.year << "/" << c.month;
  }
}

TEST(MonthMovements, EachSystemHasItsLineReport) {
  EXPECT_EQ(lineReportOf("VEN"), LineReport::Sales);
  EXPECT_EQ(lineReportOf("COM"), LineReport::Purchase);
  EXPECT_EQ(lineReportOf("STK"), LineReport::Stock);
  EXPECT_EQ(lineReportOf("STI"), LineReport::Stock);
  for (const char* other : {"TRA", "", "XYZ"}) EXPECT_EQ(lineReportOf(other), LineReport::None) << other;
}

class MonthList : public stock::testing::StockTest {
 protected:
  // The types go in padded to seven characters; the list gives them back trimmed, as the check for
  // "FCOM" expects.
  void move(const std::string& system, const Date& day, const char* qty, const std::string& key = "") {
    movement({.system = system, .type = system == "VEN" ? "FCRE   " : system == "COM" ? "FCOM   " : "TRAS   ",
              .number = ++number_, .date = day, .product = code, .quantity = Decimal(qty), .key = key});
  }
  std::vector<int> numbers(int year, int month, const std::string& system) {
    std::vector<MonthMovement> rows;
    // Starts out true so that the check below proves the load sets it to false.
    bool more = true;
    loadMonthMovements(code, year, month, system, rows, more);
    EXPECT_FALSE(more);
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.StkMNro);
    return out;
  }
  const Decimal code{10001000};
  int number_ = 0;
};

// The month is the key's: the first and last day are in, the days around
// them out, a note keyed into the month is in, and a blank key never.
TEST_P(MonthList, TheKeysOfTheMonth) {
  product({.code = code});
  move("VEN", d(2024, 2, 29), "-1");                              // 1
  move("COM", d(2024, 3, 1), "5");                                // 2
  move("VEN", d(2024, 3, 31), "-1");                              // 3
  move("STK", d(2024, 4, 1), "-1");                               // 4
  move("VEN", d(2024, 4, 5), "1", "20240310 3      9 99");        // 5: a note keyed to March
  move("TRA", d(2024, 3, 10), "1", "-");                          // 6: a blank key
  move("COM", d(2024, 3, 31), "-2");                              // 7
  // The order is the key's, not that of entry: 5 is keyed to 10 March though dated 5 April, so it
  // comes between 2 on the 1st and the sale 3 and purchase 7 of the 31st.
  EXPECT_EQ(numbers(2024, 3, kAllSystems), (std::vector<int>{2, 5, 3, 7}));
  EXPECT_EQ(numbers(2024, 3, "COM"), (std::vector<int>{2, 7}));
  EXPECT_EQ(numbers(2024, 3, "TRA"), (std::vector<int>{}));
  EXPECT_EQ(numbers(2024, 2, kAllSystems), (std::vector<int>{1}));
  // Year 0 gives blank bounds, and even these do not let in movement 6 with its blank key.
  EXPECT_EQ(numbers(0, 3, kAllSystems), (std::vector<int>{}));

  std::vector<MonthMovement> rows;
  bool more = false;
  loadMonthMovements(code, 2024, 3, "COM", rows, more);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].SisCod, "COM");
  EXPECT_EQ(rows[0].StkMTipo, "FCOM");
  EXPECT_EQ(rows[0].StkMCuen, 77);
  EXPECT_EQ(rows[0].StkMFech, d(2024, 3, 1));
  EXPECT_EQ(rows[1].StkMLogCan, Decimal(-2));
}

// 10000 rows are listed whole; one more is left out and told.
TEST_P(MonthList, TheRowLimit) {
  product({.code = code});
  {
    db::BulkLoad load(db::Default());
    for (int n = 1; n <= kMonthListLimit + 1; ++n)
      db::loadRow(db::Default(), "MonthList:1",
                  "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
                  "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, "
                  "StkMCMOPon, StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, "
                  "DMSK_ORDEN, DMSK_FEC_P) VALUES ('VEN', 'FCRE', ?, 1, 1, 1, ?, ?, ?, 0, 0, 1, 0, 0, 0, 0, 0, 0, ?, "
                  "0, '', 0, '', 0, 0, ?)",
                  n, d(2024, 3, 5), code, Decimal(-1), stock::textOrderKey(d(2024, 3, 5), 4, n, 1), Date());
    load.finish();
  }
  std::vector<MonthMovement> rows;
  bool more = false;
  loadMonthMovements(code, 2024, 3, kAllSystems, rows, more);
  EXPECT_EQ(static_cast<int>(rows.size()), kMonthListLimit);
  EXPECT_TRUE(more);
  // The keys differ in n alone and the rows come by key, so the one left out is the last.
  EXPECT_EQ(rows.back().StkMNro, kMonthListLimit);
  run("DELETE FROM STKMOV WHERE StkMNro = ?", kMonthListLimit + 1);
  // The same vector is used again: its size stays at the limit, so the load replaces the contents,
  // and a list of exactly the limit sets more back to false.
  loadMonthMovements(code, 2024, 3, kAllSystems, rows, more);
  EXPECT_EQ(static_cast<int>(rows.size()), kMonthListLimit);
  EXPECT_FALSE(more);
}

// The TEST_P cases run only once their suite is instantiated, which this line is for.
NAX_DB_TEST_SUITE(MonthList);

}  // namespace
}  // namespace nax::products::statistics
