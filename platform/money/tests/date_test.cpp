// Dates: the century window, month arithmetic that clamps, and the empty date.
#include "platform/money/date.h"

#include <gtest/gtest.h>

using nax::Date;

TEST(Date, TwoDigitYearsFollowTheCenturyWindow) {
  struct Case { const char* in; int year; };
  // 39 and 40 are the two edges of the window, and 2099 shows that a four-digit year is left
  // alone.
  for (auto c : {Case{"01/01/00", 2000}, Case{"31/12/39", 2039}, Case{"01/01/40", 1940},
                 Case{"15/06/99", 1999}, Case{"15/06/2099", 2099}})
    EXPECT_EQ(Date::parseDmy(c.in)->year(), c.year) << c.in;
  // A blank mask is a valid answer holding the empty date, while an impossible or unreadable one
  // has no value at all; callers can tell the two apart.
  EXPECT_TRUE(Date::parseDmy("  /  /  ")->empty());
  EXPECT_FALSE(Date::parseDmy("31/02/24").has_value());
  EXPECT_FALSE(Date::parseDmy("ab/cd/ef").has_value());
}

TEST(Date, MonthArithmeticClampsToTheMonthEnd) {
  struct Case { Date from; int months; Date to; };
  // Clamping is tried forward and backward, in leap and common years. The step of -13 crosses two
  // year ends, and the empty date stays empty however many months are added.
  for (auto c : {Case{Date::ymd(2024, 1, 31), 1, Date::ymd(2024, 2, 29)},
                 Case{Date::ymd(2023, 1, 31), 1, Date::ymd(2023, 2, 28)},
                 Case{Date::ymd(2024, 3, 31), -1, Date::ymd(2024, 2, 29)},
                 Case{Date::ymd(2024, 12, 15), 1, Date::ymd(2025, 1, 15)},
                 Case{Date::ymd(2025, 1, 15), -13, Date::ymd(2023, 12, 15)},
                 Case{Date(), 5, Date()}})
    EXPECT_EQ(c.from.addMonths(c.months), c.to) << c.from << " + " << c.months;
  EXPECT_EQ(Date::ymd(2024, 2, 10).monthEnd(), Date::ymd(2024, 2, 29));
  // 1900 and 2000 tell the century rule apart: divisible by 100 gives no leap day unless also by
  // 400.
  EXPECT_EQ(Date::ymd(1900, 2, 10).monthEnd(), Date::ymd(1900, 2, 28));
  EXPECT_EQ(Date::ymd(2000, 2, 10).monthEnd(), Date::ymd(2000, 2, 29));
}

TEST(Date, BuiltFromPartsIsEmptyWhenAnyPartIsZero) {
  EXPECT_TRUE(Date::ymd(0, 1, 1).empty());
  EXPECT_TRUE(Date::ymd(2024, 0, 1).empty());
  EXPECT_TRUE(Date::ymd(2024, 1, 0).empty());
  EXPECT_TRUE(Date::ymd(2024, 2, 30).empty());
}

TEST(Date, TravelsAsIsoTextWithTheEmptyDateAs0001) {
  EXPECT_EQ(Date().iso(), "0001-01-01");
  EXPECT_TRUE(Date::fromIso("0001-01-01")->empty());
  EXPECT_TRUE(Date::fromIso("")->empty());
  EXPECT_EQ(Date::fromIso("2024-02-29")->dmy(), "29/02/2024");
  // A timestamp is accepted and its time part ignored.
  EXPECT_EQ(Date::fromIso("2024-02-29 13:45:00")->day(), 29);
  EXPECT_FALSE(Date::fromIso("2023-02-29").has_value());
}

TEST(Date, CountsDaysAndWeekdays) {
  // The count takes in the leap day: February 2024 has 29 days.
  EXPECT_EQ(Date::ymd(2024, 3, 1).daysSince(Date::ymd(2024, 2, 1)), 29);
  EXPECT_EQ(Date::ymd(2024, 1, 1).addDays(-1), Date::ymd(2023, 12, 31));
  EXPECT_EQ(Date::ymd(2026, 12, 21).dayOfWeek(), 2);  // a Monday
  EXPECT_EQ(Date::ymd(1970, 1, 1).dayOfWeek(), 5);    // a Thursday
  EXPECT_EQ(nax::monthName(9), "Setiembre");
}

// Moments order by date, then hour, minute, second and millisecond, each
// deciding only when those before it are equal; the zone's offset never
// counts.
TEST(DateTime, OrdersByDateThenTimeToTheMillisecond) {
  auto at = [](int day, int h, int m, int s, int ms, int offset = -180) {
    return nax::DateTime{Date::ymd(2024, 3, day), h, m, s, ms, offset};
  };
  struct Case {
    nax::DateTime earlier, later;
  };
  // In most pairs the earlier moment has larger values in its lower fields, so a comparison that
  // looked at those first would fail. The last pair puts the empty date, with year 0, before a
  // real one.
  const Case cases[] = {
      {at(1, 23, 59, 59, 999), at(2, 0, 0, 0, 0)},
      {at(1, 9, 59, 59, 999), at(1, 10, 0, 0, 0)},
      {at(1, 10, 0, 59, 999), at(1, 10, 1, 0, 0)},
      {at(1, 10, 1, 0, 999), at(1, 10, 1, 1, 0)},
      {at(1, 10, 1, 1, 0), at(1, 10, 1, 1, 1)},
      {nax::DateTime{}, at(1, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    // sql() stops at the second, so the milliseconds are added by hand to tell the cases apart in
    // a failure message.
    SCOPED_TRACE(c.earlier.sql() + "." + std::to_string(c.earlier.millisecond) + " < " + c.later.sql() + "." +
                 std::to_string(c.later.millisecond));
    EXPECT_TRUE(c.earlier < c.later);
    EXPECT_TRUE(c.later > c.earlier);
    EXPECT_FALSE(c.later < c.earlier);
  }
  // Same clock reading with offsets -180 and 0: equal by both operators, though as instants they
  // lie three hours apart.
  EXPECT_TRUE((at(1, 10, 0, 0, 5, -180) <=> at(1, 10, 0, 0, 5, 0)) == 0);
  EXPECT_TRUE(at(1, 10, 0, 0, 5, -180) == at(1, 10, 0, 0, 5, 0));
}

TEST(Clock, FixedClockAdvancesAcrossMidnight) {
  nax::DateTime t;
  t.date = Date::ymd(2026, 12, 31);
  // The last millisecond of the year, so a step of 1 carries through every field up to the year.
  t.hour = 23; t.minute = 59; t.second = 59; t.millisecond = 999;
  nax::Clock::setFixed(t);
  nax::Clock::advance(1);
  auto n = nax::Clock::now();
  EXPECT_EQ(n.date, Date::ymd(2027, 1, 1));
  EXPECT_EQ(n.hour, 0);
  EXPECT_EQ(n.millisecond, 0);
  // The fixed clock is shared by the whole process; left set, it would reach tests that run later.
  nax::Clock::reset();
}
