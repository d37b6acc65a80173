#include "terminal/closing_pattern.h"

#include <cstdlib>
#include <map>

#include "platform/db/connection.h"
#include "platform/core/esc_check.h"

namespace nax::terminal {
namespace {

const Date kFixed = Date::ymd(2000, 1, 1);

// Whole months of n (30 days each, toward zero), then the remaining days
// forward for a positive n and backward for a negative one.
Date offset(const Date& base, int n) {
  int months = n / 30;
  int days = std::abs(n) % 30;
  Date d = base.addMonths(months);
  return n >= 0 ? d.addDays(days) : d.addDays(-days);
}

}  // namespace

Date closingDayOf(const Date& anyDay, int day) {
  Date end = anyDay.monthEnd();
  if (day <= 0 || day >= end.day()) return end;
  return Date::ymd(anyDay.year(), anyDay.month(), day);
}

Date resolveBound(const Date& r, const std::string& mode, int n, int closingDay, int previousClosingDay) {
  const char m = mode.empty() ? ' ' : mode[0];
  switch (m) {
    case 'C':
      return offset(closingDayOf(r, closingDay), n);
    case 'H':
      return offset(closingDayOf(r.addMonths(-1), previousClosingDay), n);
    case 'R':
      return offset(r, n);
    case 'A':
      return offset(r.addMonths(-1).monthEnd(), n);
    case 'S':
      return offset(r.addMonths(1).monthEnd(), n);
    case 'U':
      return offset(r.addMonths(2).monthEnd(), n);
    case 'F': {
      // The remaining days always go forward in this mode.
      Date d = r.addMonths(-1).addMonths(n / 30).monthEnd();
      return d.addDays(std::abs(n) % 30);
    }
    default:
      return kFixed;
  }
}

void PcieInfo(int closingCode, const Date& retentionDate, const std::string& mode, array& pattern, int& rows) {
  rows = 0;
  pattern = xarray(10, 10);
  const bool alternative = mode == "A";
  const int first = alternative ? 101 : 1, last = alternative ? 200 : 100;

  // The code's day with its pattern lines, and its closing-day exceptions
  // from the December before the date's year to the January after it, in
  // one read: the dates of one computation (inside a ReadOnce scope) share
  // it. A code without its CIERRES row has no pattern. Kind 0 rows are the
  // day with a pattern line each (none: one row of nulls), kind 1 rows the
  // exceptions.
  const int year = retentionDate.empty() ? 2000 : retentionDate.year();
  const Date from = Date::ymd(year - 1, 12, 1), to = Date::ymd(year + 1, 1, 31);
  EscCheck esc;
  auto& lines = db::Default().stmt(
      "PcieInfo:1",
      "SELECT 0, C.CierDay, P.CiePMone, P.CiePTipo, P.CiePVTip, P.CiePDMod, P.CiePDNro, P.CiePHMod, "
      "P.CiePHNro, P.CiePCod, NULL FROM CIERRES C "
      "LEFT JOIN CIEPAU P ON P.CierCod = C.CierCod AND P.CiePCod >= ? AND P.CiePCod <= ? "
      "WHERE C.CierCod = ? "
      "UNION ALL SELECT 1, F.CierFDay, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, F.CierFch FROM CIEFCH F "
      "WHERE F.CierCod = ? AND F.CierFch >= ? AND F.CierFch <= ? ORDER BY 1, 10, 11");
  int rc = lines.exec(first, last, closingCode, closingCode, from, to);
  if (rc != db::kOk || lines.num(0) != 0) {
    lines.close();
    return;
  }
  const int ownDay = lines.num(1);
  // The closing day of a period: its CIEFCH exception, else the code's day.
  std::map<Date, int> days;
  bool stopped = false;
  for (; rc == db::kOk; rc = lines.next()) {
    if (lines.num(0) == 1) {
      days.emplace(lines.date(10), lines.num(1));
      continue;
    }
    if (stopped || lines.isNull(9)) continue;
    ++rows;
    std::string mask = lines.text(4);
    mask.resize(3, ' ');
    xassign(pattern, rows, static_cast<long long>(lines.i(2)), lines.s(3), mask.substr(0, 3), lines.s(5),
            static_cast<long long>(lines.i(6)), lines.s(7), static_cast<long long>(lines.i(8)));
    stopped = esc.afterRow();
  }
  lines.close();
  auto dayOf = [&](const Date& monthEnd) {
    auto it = days.find(monthEnd);
    int day = it != days.end() ? it->second : ownDay;
    esc.afterRow();
    return day;
  };
  const int dC = dayOf(retentionDate);
  const int dH = dayOf(retentionDate.addMonths(-1).monthEnd());

  for (int i = 1; i <= rows; ++i) {
    xset(pattern, i, pat::From,
         resolveBound(retentionDate, pattern.getText(i, pat::FromMode), static_cast<int>(pattern.getInt(i, pat::FromNumber)),
                      dC, dH));
    xset(pattern, i, pat::To,
         resolveBound(retentionDate, pattern.getText(i, pat::ToMode), static_cast<int>(pattern.getInt(i, pat::ToNumber)),
                      dC, dH));
  }
}

}  // namespace nax::terminal
