// The yearly flows of a product and of its master product: month by month,
// what was bought and sold and at what average purchase cost, with the
// product's last purchase, its stock today and what purchase orders still
// bring. They only read; each call recomputes from the movements.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::products::statistics {

// The rows of the yearly product flow array: thirteen months, oldest
// first, then the summary row.
inline constexpr int kFlowMonths = 13;
inline constexpr int kFlowSummaryRow = 14;
inline constexpr int kFlowColumns = 7;
// The master flow array: the twelve whole months before the current one.
inline constexpr int kMasterMonths = 12;
inline constexpr int kMasterColumns = 5;

// "ENE 2025" ... "SET 2024" ...: three letters of the Spanish month name
// and the year right-aligned in five places.
std::string flowMonthLabel(const Date& date);

// A product code as "999999 999 999": twelve digit places grouped six,
// three and three. A longer code keeps its leading digits in front.
std::string flowCodeText(const Decimal& product);

// The product's stock today, counted from the last inventory of depot 0
// before today, and the quantity its open purchase lines still expect.
void PProdStk2(const Decimal& product, Decimal& stock, Decimal& pending);

// Fills `flow` (14 x 7): rows 1-13 the months (purchases, sales, average
// cost national, US dollars, label, year, month), row 14 the sales since
// the last purchase and its two unit costs. The last purchase date and
// quantity come back in their parameters, as do the pending quantity and
// the stock. An Esc confirmed stops the reading; the rest still runs.
void PAnioProd(const Decimal& product, Date& lastPurchaseDate, Decimal& lastPurchaseQuantity, Decimal& pending,
               Decimal& stock, nax::array& flow);

// The master flow window of `today`: the twelve whole months before it.
void masterFlowWindow(const Date& today, Date& first, Date& last);

// Fills rows 1-12 of `flow` (at least 5 columns) with the purchases,
// sales, average costs and label of each month of the window, summed over
// the master's variants in `subfamily`. Master 0 leaves the array as it
// came.
void PAnioMast(const Decimal& masterProduct, int subfamily, nax::array& flow);

}  // namespace nax::products::statistics
