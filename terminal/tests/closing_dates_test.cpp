// The closing date of a member's period for each selector, over the
// regular closing day, its exceptions and the month offset.
#include <gtest/gtest.h>

#include <map>

#include "platform/testing/db_fixture.h"
#include "terminal/closing_dates.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

struct Exception {
  Date monthEnd;
  int day;
};

ClosingCalendar calendar(int regularDay, int monthOffset = 0, std::vector<Exception> exceptions = {}) {
  ClosingCalendar c;
  c.regularDay = regularDay;
  c.exception = [=](const Date& monthEnd) -> std::optional<ClosingException> {
    for (const Exception& e : exceptions)
      if (e.monthEnd == monthEnd) return ClosingException{e.day, monthOffset};
    return std::nullopt;
  };
  return c;
}

struct Case {
  const char* what;
  int regularDay;
  int monthOffset;
  std::vector<Exception> exceptions;
  Date date;
  const char* selector;
  Date expected;
};

class ClosingDates : public ::testing::TestWithParam<Case> {};

// Every row is a rule of the closing calendar: a closing on the date itself
// belongs to the current period, a day past it to the next one, 0 and 28 or
// more close on the month's last day, an exception day stays in force for
// the following months without one, and a month offset moves the month but
// not the day.
TEST_P(ClosingDates, AnswerEachSelector) {
  const Case& c = GetParam();
  EXPECT_EQ(closingDate(calendar(c.regularDay, c.monthOffset, c.exceptions), c.date, c.selector), c.expected)
      << c.what << " " << c.selector;
}

const Exception march15{d(31, 3, 2024), 15};

INSTANTIATE_TEST_SUITE_P(
    Table, ClosingDates,
    ::testing::Values(
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "CA", d(20, 3, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "CP", d(20, 4, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "CO", d(20, 2, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "AA", d(21, 3, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "AP", d(21, 4, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "AO", d(20, 2, 2024)},
        Case{"day 20, the 10th", 20, 0, {}, d(10, 3, 2024), "1V", d(31, 3, 2024)},
        Case{"day 20, the closing day itself", 20, 0, {}, d(20, 3, 2024), "CA", d(20, 3, 2024)},
        Case{"day 20, the 25th", 20, 0, {}, d(25, 3, 2024), "CA", d(20, 4, 2024)},
        Case{"day 20, the 25th", 20, 0, {}, d(25, 3, 2024), "CP", d(20, 5, 2024)},
        Case{"day 20, the 25th", 20, 0, {}, d(25, 3, 2024), "CO", d(20, 3, 2024)},
        Case{"day 20, the 25th", 20, 0, {}, d(25, 3, 2024), "1V", d(30, 4, 2024)},
        Case{"day 20, 31 January", 20, 0, {}, d(31, 1, 2024), "CA", d(20, 2, 2024)},
        Case{"day 20, 31 January", 20, 0, {}, d(31, 1, 2024), "CP", d(20, 3, 2024)},
        Case{"day 0", 0, 0, {}, d(10, 3, 2024), "CA", d(31, 3, 2024)},
        Case{"day 0", 0, 0, {}, d(10, 3, 2024), "CP", d(30, 4, 2024)},
        Case{"day 0", 0, 0, {}, d(10, 3, 2024), "CO", d(29, 2, 2024)},
        Case{"day 0", 0, 0, {}, d(10, 3, 2024), "AA", d(1, 4, 2024)},
        Case{"day 30", 30, 0, {}, d(10, 3, 2024), "CA", d(31, 3, 2024)},
        Case{"day 30", 30, 0, {}, d(10, 3, 2024), "CP", d(30, 4, 2024)},
        Case{"day 30 in February", 30, 0, {}, d(10, 2, 2024), "CA", d(29, 2, 2024)},
        Case{"day 28 is the month end", 28, 0, {}, d(10, 3, 2024), "CA", d(31, 3, 2024)},
        Case{"day 27 is the 27th", 27, 0, {}, d(10, 3, 2024), "CA", d(27, 3, 2024)},
        Case{"March exception kept in April", 20, 0, {march15}, d(10, 3, 2024), "CA", d(15, 3, 2024)},
        Case{"March exception kept in April", 20, 0, {march15}, d(10, 3, 2024), "CP", d(15, 4, 2024)},
        Case{"past the March exception", 20, 0, {march15}, d(16, 3, 2024), "CA", d(15, 4, 2024)},
        Case{"April exception only", 20, 0, {{d(30, 4, 2024), 10}}, d(25, 3, 2024), "CA", d(10, 4, 2024)},
        Case{"offset 1, April day 0", 20, 1, {march15, {d(30, 4, 2024), 0}}, d(10, 3, 2024), "CA",
             d(30, 4, 2024)},
        Case{"offset 1, April day 10", 20, 1, {march15, {d(30, 4, 2024), 10}}, d(10, 3, 2024), "CA",
             d(10, 3, 2024)},
        Case{"empty date", 20, 0, {}, Date(), "CA", Date()},
        Case{"empty date", 20, 0, {}, Date(), "CP", Date()},
        Case{"empty date", 20, 0, {}, Date(), "CO", Date()},
        Case{"empty date", 20, 0, {}, Date(), "AO", Date()},
        Case{"empty date", 20, 0, {}, Date(), "1V", Date()},
        Case{"empty date", 20, 0, {}, Date(), "NG", Date()},
        Case{"long selector read as CP", 20, 0, {}, d(10, 3, 2024), "CPX", d(20, 4, 2024)},
        Case{"empty selector read as CA", 20, 0, {}, d(10, 3, 2024), "", d(20, 3, 2024)},
        Case{"unknown selector read as CA", 20, 0, {}, d(25, 3, 2024), "ZZ", d(20, 4, 2024)}));

// The same rules read from the database: the account's habilitation, its
// closing code and the exception rows; an account without a row closes on
// month ends.
// An account's closing date asked for on a date under a selector.
struct ClosingRow {
  int account;
  Date date;
  const char* selector;
  Date expected;
  int statements = 0;  // of a member view: the calendar and the months outside it
};

class ClosingDatesDb : public nax::testing::DbTest {
 protected:
  struct Member {
    int habilitation, account;
  };
  // A member of a new habilitation closing on the 20th, on the 15th in March
  // 2024; `monthOffset` months later with an offset.
  Member memberClosingOn20(int monthOffset = 0) {
    const int habilitation = road::makeHabilitation(db(), {.closingDay = 20, .monthOffset = monthOffset});
    const int account = road::makeMember(db(), {.habilitation = habilitation});
    road::makeClosingException(db(), habilitation, d(1, 3, 2024), 15);
    return {habilitation, account};
  }
};

TEST_P(ClosingDatesDb, ReadTheAccountsCalendar) {
  const int account = memberClosingOn20().account;
  const auto [offsetHabi, offsetAccount] = memberClosingOn20(1);
  road::makeClosingException(db(), offsetHabi, d(1, 4, 2024), 0);
  db().commit();

  const ClosingRow rows[] = {
      {account, d(10, 3, 2024), "CA", d(15, 3, 2024)},  {account, d(10, 3, 2024), "CP", d(15, 4, 2024)},
      {account, d(10, 5, 2024), "CA", d(20, 5, 2024)},  {account, d(25, 5, 2024), "1V", d(30, 6, 2024)},
      {offsetAccount, d(10, 3, 2024), "CA", d(30, 4, 2024)}, {999999, d(10, 3, 2024), "CA", d(31, 3, 2024)},
      {999999, d(10, 3, 2024), "CP", d(30, 4, 2024)},
  };
  for (const ClosingRow& r : rows) {
    Date closing = d(1, 1, 1999);
    PgetApeCli(r.account, r.date, r.selector, closing);
    EXPECT_EQ(closing, r.expected) << r.account << " " << r.date << " " << r.selector;
  }
}

// A member view reads the account's calendar once and answers every
// selector from it; a month the window does not hold (a far month offset)
// is still read, and an account without a row closes on month ends.
TEST_P(ClosingDatesDb, AMemberViewReadsTheCalendarOnce) {
  const int account = memberClosingOn20().account;
  const auto [farHabi, farAccount] = memberClosingOn20(7);
  road::makeClosingException(db(), farHabi, d(1, 10, 2024), 5);
  // An account whose habilitation has no row takes the exceptions of code
  // 0 (month ends otherwise), and so does one whose habilitation has no
  // code; a code without its CIERRES row has no exceptions.
  road::insert(db(), road::Cierres{0, 0, 0, 0});
  road::insert(db(), road::Ciefch{0, d(30, 4, 2024), 12});
  const int lost = road::makeMember(db(), {.habilitation = 31337});
  const int noCodeHabi = road::makeHabilitation(db(), {.closingDay = 20});
  const int noCode = road::makeMember(db(), {.habilitation = noCodeHabi});
  run("UPDATE HABILI SET CierCod = NULL WHERE HabiCod = ?", noCodeHabi);
  const int orphanHabi = road::makeHabilitation(db(), {.closingDay = 20});
  const int orphan = road::makeMember(db(), {.habilitation = orphanHabi});
  road::insert(db(), road::Ciefch{777, d(31, 3, 2024), 8});
  run("UPDATE HABILI SET CierCod = ? WHERE HabiCod = ?", 777, orphanHabi);
  db().commit();

  const ClosingRow rows[] = {
      {account, d(10, 3, 2024), "CA", d(15, 3, 2024), 1},   {account, d(10, 3, 2024), "CP", d(15, 4, 2024), 1},
      {account, d(10, 3, 2024), "CO", d(15, 2, 2024), 1},   {account, d(10, 3, 2024), "AP", d(16, 4, 2024), 1},
      {account, d(25, 5, 2024), "1V", d(30, 6, 2024), 1},   {farAccount, d(10, 3, 2024), "CA", d(5, 3, 2024), 2},
      {999999, d(10, 3, 2024), "CA", d(31, 3, 2024), 3},    {lost, d(10, 4, 2024), "CA", d(12, 4, 2024), 1},
      {lost, d(10, 4, 2024), "CP", d(12, 5, 2024), 1},      {noCode, d(13, 4, 2024), "CA", d(12, 5, 2024), 1},
      {orphan, d(10, 3, 2024), "CA", d(31, 3, 2024), 1},
  };
  for (const ClosingRow& r : rows) {
    const long long before = db().statementCount();
    const ClosingCalendar calendar = accountCalendar(r.account, r.date);
    const Date closing = closingDate(calendar, r.date, r.selector);
    EXPECT_EQ(closing, r.expected) << r.account << " " << r.date << " " << r.selector;
    EXPECT_EQ(db().statementCount() - before, r.statements) << r.account << " " << r.date << " " << r.selector;
    Date single;
    PgetApeCli(r.account, r.date, r.selector, single);
    EXPECT_EQ(single, closing);
  }
}

NAX_DB_TEST_SUITE(ClosingDatesDb);

}  // namespace
}  // namespace nax::terminal
