#include "terminal/closing_dates.h"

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

void PgetApeCli(int account, const Date& date, const std::string& selector, Date& closing) {
  auto& db = db::Default();
  auto& acc = db.stmt("PgetApeCli:1",
                      "SELECT H.CierCod, C.CierDay FROM DEUDOR D "
                      "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                      "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod "
                      "WHERE D.Nro_deudor = ?");
  int closingCode = 0;
  ClosingCalendar calendar;
  if (acc.exec(account) == db::kOk) {
    closingCode = acc.num(0);
    calendar.regularDay = acc.num(1);
  }
  acc.close();
  messages().cancelRequested();  // the answer does not stop a closing date

  calendar.exception = [&db, closingCode](const Date& monthEnd) -> std::optional<ClosingException> {
    auto& ex = db.stmt("PgetApeCli:2",
                       "SELECT F.CierFDay, C.CierMVen FROM CIEFCH F "
                       "JOIN CIERRES C ON C.CierCod = F.CierCod "
                       "WHERE F.CierCod = ? AND F.CierFch = ?");
    std::optional<ClosingException> found;
    if (ex.exec(closingCode, monthEnd) == db::kOk)
      found = ClosingException{ex.num(0), ex.num(1)};
    ex.close();
    messages().cancelRequested();
    return found;
  };
  closing = closingDate(calendar, date, selector);
}

}  // namespace nax::terminal
