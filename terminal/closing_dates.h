// The closing dates of a member account: on which date the period that
// holds a given day closes (or the next or the previous one), from the
// closing code of the account's habilitation and the closing-day exceptions
// of single months. Only reads.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// One month's exception of a closing code, as the lookup by month end
// answers it: the closing day of that month and the code's month offset.
struct ClosingException {
  int day = 0;          // CierFDay
  int monthOffset = 0;  // CierMVen of the closing code
};

// The closing calendar of one account: the regular closing day of its
// closing code (0 when it has none) and the lookup of a month's exception.
struct ClosingCalendar {
  int regularDay = 0;
  std::function<std::optional<ClosingException>(const Date& monthEnd)> exception;
};

// The closing of the month of `workingDate` for a closing day as stored:
// 1 to 27 that day, 0 (or below) and 28 or more the month's last day.
Date closingOfMonth(int closingDay, const Date& monthEnd, const Date& workingDate);

// The date a selector asks for ("CA" current, "CP" next, "CO" previous,
// "AA" and "AP" the day after the current and the next, "AO" as "CO", "1V"
// and "NG" the month end that closes the statement window; anything else
// as "CA"), compared on its first two characters.
Date closingDate(const ClosingCalendar& calendar, const Date& date, const std::string& selector);

// The same for a member account, read from DEUDOR, HABILI, CIERRES and
// CIEFCH. An account without a row, habilitation or closing code closes on
// month ends. Always writes `closing`.
void PgetApeCli(int account, const Date& date, const std::string& selector, Date& closing);

// The closing calendar of a member account, read once for the work of one
// member view around `around`: every selector of closingDate() for a day
// within a few months of it is answered without reading again.
inline constexpr int kCalendarMonths = 4;
ClosingCalendar accountCalendar(int account, const Date& around);

// The account's own row, which the screens that need the calendar also
// show: read in the calendar's statement, so one read serves both.
struct CalendarAccount {
  bool found = false;  // the account has a DEUDOR row
  std::string name, status, ceilingBasis;  // Nom_deudor, DeudSusp, DeudTRetxG
  Decimal availableMonth, monthlyCredit, globalCredit, owed, ceiling;  // DeudWindow, DeudWindMN, DeudCredMN, DeudAdeuda, DeudAdeuCa
  int habilitation = 0;
  std::string habilitationName;  // blank when the habilitation has no row
  long long closingDay = 0;      // CierDay of the habilitation's closing code
};
ClosingCalendar accountCalendar(int account, const Date& around, CalendarAccount& row);

}  // namespace nax::terminal
