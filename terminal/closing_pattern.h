// The closing pattern of a closing code: its CIEPAU lines, each with its two
// window bounds resolved into dates for one retention date. Lines are tried
// in order by their consumers; the first that takes an instalment decides.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"

namespace nax::terminal {

// Columns of the closing pattern.
namespace pat {
inline constexpr int Currency = 1;  // CiePMone, 0 any currency
inline constexpr int Kind = 2;      // CiePTipo
inline constexpr int Mask = 3;      // CiePVTip
inline constexpr int FromMode = 4;  // CiePDMod
inline constexpr int FromNumber = 5;
inline constexpr int ToMode = 6;    // CiePHMod
inline constexpr int ToNumber = 7;
inline constexpr int From = 8;      // resolved from-date
inline constexpr int To = 9;        // resolved to-date
}  // namespace pat

// Loads the lines of `closingCode` (mode "A": lines 101 to 200, any other
// mode 1 to 100) and resolves them for `retentionDate`. The pattern is a
// new array (10 columns); `rows` is set to 0 first, then to the lines
// stored. A closing code without a CIERRES row gives no line. Reads only.
void PcieInfo(int closingCode, const Date& retentionDate, const std::string& mode, array& pattern, int& rows);

// One bound for retention date R with date mode and number, given the
// closing day of R's month (dC) and of the month before (dH). A closing
// day of 0 stands for the month's last day, as it does for the closing
// dates; a day past the month's end is that month's last day.
Date resolveBound(const Date& retentionDate, const std::string& mode, int number, int closingDay,
                  int previousClosingDay);

// Day `day` of the month of `anyDay`: 0 and days past the month's end give
// the month's last day.
Date closingDayOf(const Date& anyDay, int day);

}  // namespace nax::terminal
