#include "terminal/closing_dates.h"

#include <map>
#include <memory>

#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::terminal {

Date closingOfMonth(int closingDay, const Date& monthEnd, const Date& workingDate) {
  if (closingDay < 1 || closingDay >= 28) return monthEnd;
  return Date::ymd(workingDate.year(), workingDate.month(), closingDay);
}

Date closingDate(const ClosingCalendar& calendar, const Date& date, const std::string& selector) {
  const std::string sel = selector.substr(0, 2);
  Date working = date;
  int day = calendar.regularDay;
  int offset = 0;
  auto lookup = [&](const Date& monthEnd) -> std::optional<ClosingException> {
    if (!calendar.exception || monthEnd.empty()) return std::nullopt;
    return calendar.exception(monthEnd);
  };

  Date monthEnd = working.monthEnd();
  // The month offset counts only when the working month has an exception
  // row; the regular CierMVen alone never moves the closing.
  if (auto e = lookup(monthEnd)) {
    day = e->day;
    offset = e->monthOffset;
  }
  Date closing = closingOfMonth(day, monthEnd, working);
  if (offset != 0) {
    monthEnd = monthEnd.addMonths(offset).monthEnd();
  } else if (closing < working) {
    // Past this month's closing the day belongs to next month's period.
    working = working.addMonths(1);
    monthEnd = working.monthEnd();
  }

  if (sel == "CP" || sel == "AP") {
    working = working.addMonths(1);
    monthEnd = working.monthEnd();
  } else if (sel == "CO" || sel == "AO") {
    working = working.addMonths(-1);
    monthEnd = working.monthEnd();
  }
  // Without an exception of its own the month keeps the day last in force.
  if (auto e = lookup(monthEnd)) day = e->day;
  closing = date.empty() ? Date() : closingOfMonth(day, monthEnd, working);

  if (closing.empty()) return closing;
  if (sel == "AA" || sel == "AP") return closing.addDays(1);
  if (sel == "1V" || sel == "NG")
    return date <= closing ? closing.monthEnd() : closing.monthStart().addMonths(1).monthEnd();
  return closing;
}

ClosingCalendar accountCalendar(int account, const Date& around) {
  CalendarAccount row;
  return accountCalendar(account, around, row);
}

ClosingCalendar accountCalendar(int account, const Date& around, CalendarAccount& row) {
  auto& db = db::Default();
  row = CalendarAccount{};
  // The account's closing code with its exceptions of the months a
  // selector can reach from `around`, and the account's row, in one read.
  // Without a code of its own the account's exceptions are those of code
  // 0; an exception counts only with its code's CIERRES row.
  auto& acc = db.stmt("PgetApeCli:3",
                      "SELECT H.CierCod, C.CierDay, F.CierFch, F.CierFDay, X.CierMVen, "
                      "D.Nom_deudor, D.DeudSusp, D.DeudTRetxG, D.DeudWindow, D.DeudWindMN, D.DeudCredMN, "
                      "D.DeudAdeuda, D.DeudAdeuCa, D.HabiCod, H.HabiDes, X.CierCod FROM DEUDOR D "
                      "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                      "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod "
                      "LEFT JOIN CIEFCH F ON F.CierCod = COALESCE(H.CierCod, 0) AND F.CierFch >= ? AND F.CierFch <= ? "
                      "LEFT JOIN CIERRES X ON X.CierCod = F.CierCod "
                      "WHERE D.Nro_deudor = ?");
  Date from, to;
  if (!around.empty()) {
    from = around.monthEnd().addMonths(-kCalendarMonths).monthStart();
    to = around.monthEnd().addMonths(kCalendarMonths).monthEnd();
  }
  int closingCode = 0;
  bool loaded = false;  // the exceptions of [from, to] are at hand
  auto months = std::make_shared<std::map<Date, ClosingException>>();
  ClosingCalendar calendar;
  for (int rc = acc.exec(from, to, account); rc == db::kOk; rc = acc.next()) {
    if (!row.found) {
      row.found = true;
      row.closingDay = acc.i(1);
      row.name = acc.s(5);
      row.status = acc.s(6);
      row.ceilingBasis = acc.s(7);
      row.availableMonth = acc.d(8);
      row.monthlyCredit = acc.d(9);
      row.globalCredit = acc.d(10);
      row.owed = acc.d(11);
      row.ceiling = acc.d(12);
      row.habilitation = acc.num(13);
      row.habilitationName = acc.s(14);
    }
    if (!loaded) {
      closingCode = acc.num(0);
      calendar.regularDay = acc.num(1);
      loaded = !around.empty();
    }
    if (!acc.isNull(2) && !acc.isNull(15))
      months->emplace(acc.date(2), ClosingException{acc.num(3), acc.num(4)});
  }
  acc.close();
  messages().cancelRequested();  // the answer does not stop a closing date

  calendar.exception = [&db, closingCode, loaded, from, to,
                        months](const Date& monthEnd) -> std::optional<ClosingException> {
    std::optional<ClosingException> found;
    if (loaded && from <= monthEnd && monthEnd <= to) {
      auto it = months->find(monthEnd);
      if (it != months->end()) found = it->second;
    } else {
      auto& ex = db.stmt("PgetApeCli:2",
                         "SELECT F.CierFDay, C.CierMVen FROM CIEFCH F "
                         "JOIN CIERRES C ON C.CierCod = F.CierCod "
                         "WHERE F.CierCod = ? AND F.CierFch = ?");
      if (ex.exec(closingCode, monthEnd) == db::kOk)
        found = ClosingException{ex.num(0), ex.num(1)};
      ex.close();
    }
    messages().cancelRequested();
    return found;
  };
  return calendar;
}

void PgetApeCli(int account, const Date& date, const std::string& selector, Date& closing) {
  closing = closingDate(accountCalendar(account, date), date, selector);
}

}  // namespace nax::terminal
