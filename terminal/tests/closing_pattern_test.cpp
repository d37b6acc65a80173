// The closing pattern resolves each line's bounds against the retention
// date and the closing days of its month and the month before; a closing
// day of 0 is the month's last day.
#include "terminal/closing_pattern.h"

#include "platform/testing/db_fixture.h"
#include "road/testing/fixtures.h"

using namespace nax;
using namespace nax::terminal;

namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

class ClosingPattern : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Clock::setFixed(DateTime{Date::ymd(2024, 6, 14), 10, 30, 0, 0, -180});
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  void commit() { ASSERT_EQ(db().commit(), db::kOk); }
};

// The worked table: closing day 25, exceptions 31/05/2024 day 20 and
// 30/04/2024 day 22, retention date 31/05/2024.
TEST_P(ClosingPattern, ResolvesTheWorkedTableOfBounds) {
  struct Case {
    const char* mode;
    int number;
    Date expected;
  };
  const Case cases[] = {{"C", 0, d(20, 5, 2024)},  {"C", 1, d(21, 5, 2024)},   {"C", -45, d(5, 4, 2024)},
                        {"H", 1, d(23, 4, 2024)},  {"R", 0, d(31, 5, 2024)},   {"R", -30, d(30, 4, 2024)},
                        {"R", 45, d(15, 7, 2024)}, {"A", 1, d(1, 5, 2024)},    {"A", 30, d(30, 5, 2024)},
                        {"S", 0, d(30, 6, 2024)},  {"S", -15, d(15, 6, 2024)}, {"U", 0, d(31, 7, 2024)},
                        {"F", 0, d(30, 4, 2024)},  {"F", 45, d(15, 6, 2024)},  {"F", -45, d(15, 4, 2024)},
                        {"0", 5, d(1, 1, 2000)},   {"Q", 12, d(1, 1, 2000)},   {" ", 3, d(1, 1, 2000)}};
  const int habi = road::makeHabilitation(db(), {.closingDay = 25});
  road::makeClosingException(db(), habi, d(1, 5, 2024), 20);
  road::makeClosingException(db(), habi, d(1, 4, 2024), 22);
  for (const Case& c : cases)
    road::addPatternLine(db(), habi, {.fromMode = c.mode, .fromNumber = c.number, .toMode = c.mode, .toNumber = c.number});
  commit();

  array pattern;
  int rows = 99;
  PcieInfo(road::closingCodeOf(db(), habi), d(31, 5, 2024), "R", pattern, rows);
  ASSERT_EQ(rows, static_cast<int>(std::size(cases)));  // more than 10 lines: the pattern grew
  for (int i = 1; i <= rows; ++i) {
    const Case& c = cases[i - 1];
    EXPECT_EQ(pattern.getDate(i, pat::From), c.expected) << c.mode << " " << c.number;
    EXPECT_EQ(pattern.getDate(i, pat::To), c.expected) << c.mode << " " << c.number;
    EXPECT_EQ(pattern.getText(i, pat::FromMode), std::string(c.mode) == " " ? "" : c.mode);
  }

  // Without the exception of the retention month the code's own day holds.
  const int plain = road::makeHabilitation(db(), {.closingDay = 25});
  road::addPatternLine(db(), plain, {.fromMode = "C", .fromNumber = 0});
  commit();
  PcieInfo(road::closingCodeOf(db(), plain), d(31, 5, 2024), "R", pattern, rows);
  ASSERT_EQ(rows, 1);
  EXPECT_EQ(pattern.getDate(1, pat::From), d(25, 5, 2024));
}

// Lines 1-100 form the ordinary pattern, 101-200 the alternative; a closing
// code without its CIERRES row has none; each call starts afresh.
TEST_P(ClosingPattern, LoadsTheLineRangeOfItsMode) {
  const int habi = road::makeHabilitation(db());
  const int code = road::closingCodeOf(db(), habi);
  for (int line : {201, 0, 100, 1, 200, 101})
    road::insert(db(), road::Ciepau{code, line, line, "N", "B?$", "0", 0, "R", 0});
  commit();
  struct Case {
    const char* mode;
    std::vector<int> lines;
  };
  for (const Case& c : {Case{"R", {1, 100}}, Case{"A", {101, 200}}, Case{"", {1, 100}}}) {
    array pattern = xarray(3, 3);
    int rows = 7;
    PcieInfo(code, d(30, 6, 2024), c.mode, pattern, rows);
    ASSERT_EQ(rows, static_cast<int>(c.lines.size())) << c.mode;
    for (int i = 1; i <= rows; ++i) {
      EXPECT_EQ(pattern.getInt(i, pat::Currency), c.lines[static_cast<size_t>(i - 1)]);
      EXPECT_EQ(pattern.getText(i, pat::Kind), "N");
      EXPECT_EQ(pattern.getText(i, pat::Mask), "B?$");
    }
    EXPECT_EQ(pattern.columns(), 10);
  }
  array pattern;
  int rows = 5;
  PcieInfo(4321, d(30, 6, 2024), "R", pattern, rows);
  EXPECT_EQ(rows, 0);
}

// A closing day of 30 is that day where the month has it and the month's
// end where it has not; a day of 0 is always the month's end.
TEST_P(ClosingPattern, ClosingDaysPastTheMonthAndZeroGiveTheMonthEnd) {
  struct Case {
    int closingDay;
    Date retention;
    Date c0, h0;
  };
  const Case cases[] = {{30, d(31, 5, 2024), d(30, 5, 2024), d(30, 4, 2024)},
                        {30, d(29, 2, 2024), d(29, 2, 2024), d(30, 1, 2024)},
                        {31, d(30, 4, 2024), d(30, 4, 2024), d(31, 3, 2024)},
                        {0, d(31, 5, 2024), d(31, 5, 2024), d(30, 4, 2024)},
                        {0, d(29, 2, 2024), d(29, 2, 2024), d(31, 1, 2024)}};
  for (const Case& c : cases) {
    const int habi = road::makeHabilitation(db(), {.closingDay = c.closingDay});
    road::addPatternLine(db(), habi, {.fromMode = "C", .fromNumber = 0, .toMode = "H", .toNumber = 0});
    commit();
    array pattern;
    int rows = 0;
    PcieInfo(road::closingCodeOf(db(), habi), c.retention, "R", pattern, rows);
    ASSERT_EQ(rows, 1);
    EXPECT_EQ(pattern.getDate(1, pat::From), c.c0) << c.closingDay << " " << c.retention;
    EXPECT_EQ(pattern.getDate(1, pat::To), c.h0) << c.closingDay << " " << c.retention;
  }
  // An exception of day 0 for the month stands for the month's end too.
  const int habi = road::makeHabilitation(db(), {.closingDay = 10});
  road::makeClosingException(db(), habi, d(1, 5, 2024), 0);
  road::addPatternLine(db(), habi, {.fromMode = "C", .fromNumber = 1});
  commit();
  array pattern;
  int rows = 0;
  PcieInfo(road::closingCodeOf(db(), habi), d(31, 5, 2024), "R", pattern, rows);
  EXPECT_EQ(pattern.getDate(1, pat::From), d(1, 6, 2024));
}

NAX_DB_TEST_SUITE(ClosingPattern);

}  // namespace
