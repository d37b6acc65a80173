// A product's stock movements of one month, by the date their order key
// begins with, optionally of one system; and which line report shows the
// document line behind a movement.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::products::statistics {

// The list holds at most this many rows; a load that meets one more stops.
inline constexpr int kMonthListLimit = 10000;
// The filter value that lists every system.
inline constexpr const char* kAllSystems = "TTT";

struct MonthMovement {
  std::string SisCod, StkMTipo;
  int StkMNro = 0, StkMCuen = 0, StkMLin = 0, Cod_deposi = 0;
  Date StkMFech;
  Decimal StkMLogCan, StkMCMNUCo, StkMCUSUCo, StkMCMNPon, StkMCUSPon;
  int StkMBltCan = 0;
};

// The order-key bounds of a month: its first day's eight digits, and its
// last day's followed by "z". A year or month of 0 gives blanks for both,
// which no key but a blank one lies between. A year below 100 is read by
// the two-digit window.
void monthKeyBounds(int year, int month, std::string& low, std::string& high);

// The movements of `product` whose key falls in the month, of `system`
// ("TTT" every system), in key order; at most kMonthListLimit. `more`
// tells that a further movement was left out.
void loadMonthMovements(const Decimal& product, int year, int month, const std::string& system,
                        std::vector<MonthMovement>& rows, bool& more);

enum class LineReport { None, Sales, Purchase, Stock };
// "VEN" the sales line, "COM" the purchase line, "STK" and "STI" the stock
// document line; anything else shows nothing.
LineReport lineReportOf(const std::string& system);

}  // namespace nax::products::statistics
