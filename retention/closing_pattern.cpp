/*
 * Turns the pattern lines of a closing code into date ranges around a retention date. PcieInfo
 * loads the lines into the array, finds the closing days of the current and the previous period,
 * and then has resolveBound work out both ends of each line. resolveBound picks a base date from
 * the mode letter and, for most modes, moves it with offset. The bounds come last because they
 * need both the stored modes and the two closing days.
 */
#include "retention/closing_pattern.h"

#include <cstdlib>

#include "platform/db/connection.h"
#include "retention/esc_check.h"

namespace nax::retention {
namespace {

// Bound for an empty or unlisted mode letter; the line's number is then ignored.
const Date kFixed = Date::ymd(2000, 1, 1);

// Whole months of n (30 days each, toward zero), then the remaining days
// forward for a positive n and backward for a negative one.
Date offset(const Date& base, int n) {
  // From 10 March 2024, 45 gives one month and 15 days, so 25 April; -45 goes to 10 February and
  // then back to 26 January.
  int months = n / 30;
  int days = std::abs(n) % 30;
  Date d = base.addMonths(months);
  return n >= 0 ? d.addDays(days) : d.addDays(-days);
}

}  // namespace

// A day of zero or less, or one the month does not reach, means the month end: 31 in April gives
// 30 April. This keeps Date::ymd from being asked for a day that does not exist.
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
      // With r at 15 March 2024, a previous closing day of 20 and n = 1, the bound is 21 February.
      return offset(closingDayOf(r.addMonths(-1), previousClosingDay), n);
    case 'R':
      return offset(r, n);
    case 'A':
      return offset(r.addMonths(-1).monthEnd(), n);
    case 'S':
      return offset(r.addMonths(1).monthEnd(), n);
    case 'U':
      return offset(r.addMonths(2).monthEnd(), n);
    // The months are moved before taking the month end, so the base stays a month end. With r at
    // 15 March 2024 and n = -45 it is 31 January, and 15 days forward give 15 February.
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
  // Both outputs are reset before the code is looked up, so an unknown closing code leaves zero
  // rows.
  rows = 0;
  pattern = xarray(10, 10);
  const bool alternative = mode == "A";
  // Mode "A" reads the lines numbered 101 to 200; any other mode reads 1 to 100.
  const int first = alternative ? 101 : 1, last = alternative ? 200 : 100;

  auto& code = db::Default().stmt("PcieInfo:1", "SELECT CierDay FROM CIERRES WHERE CierCod = ?");
  if (code.exec(closingCode) != db::kOk) return;
  const int ownDay = code.num(0);

  EscCheck esc;
  auto& lines = db::Default().stmt(
      "PcieInfo:2",
      "SELECT CiePMone, CiePTipo, CiePVTip, CiePDMod, CiePDNro, CiePHMod, CiePHNro FROM CIEPAU "
      "WHERE CierCod = ? AND CiePCod >= ? AND CiePCod <= ? ORDER BY CiePCod");
  for (int rc = lines.exec(closingCode, first, last); rc == db::kOk; rc = lines.next()) {
    ++rows;
    std::string mask = lines.text(2);
    // Pads or cuts the mask to exactly three characters, so each position can be compared even
    // when trailing blanks are absent.
    mask.resize(3, ' ');
    xassign(pattern, rows, static_cast<long long>(lines.i(0)), lines.s(1), mask.substr(0, 3), lines.s(3),
            static_cast<long long>(lines.i(4)), lines.s(5), static_cast<long long>(lines.i(6)));
    // A cancel stops the reading, but the rows already loaded still get their bounds below.
    if (esc.afterRow()) break;
  }

  // The closing day of a period: its CIEFCH exception, else the code's day.
  auto& exception = db::Default().stmt("PcieInfo:3", "SELECT CierFDay FROM CIEFCH WHERE CierCod = ? AND CierFch = ?");
  // The exception is matched on the exact date passed in, not on its month.
  auto dayOf = [&](const Date& monthEnd) {
    int day = exception.exec(closingCode, monthEnd) == db::kOk ? exception.num(0) : ownDay;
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

}  // namespace nax::retention
