// Replays of a product's stock and weighted-average cost from its last
// general physical inventory: up to a date or a movement (PCalc2015) and,
// split by depot, up to a target date (PCalc2018). Both only read.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// The stock, packages, weighted-average unit costs (national, US dollars)
// and last purchase (costs and date) of `product` after its movements up to
// the end of `date` or, when `limitKey` is not blank, up to and including
// that order key (an empty date then takes the key's own date for the
// inventory). Averages are exact quotients; nothing is rounded.
void PCalc2015(const Date& date, const std::string& limitKey, const Decimal& product, Decimal& stock,
               int& packages, Decimal& averageNational, Decimal& averageDollars, Decimal& lastNational,
               Decimal& lastDollars, Date& lastPurchase);

// The same replay up to `target` over the depots above 0, with the stock
// recounted by movement date and split into `depots` (row n depot n:
// columns 1-2 the count at the inventory, 5-6 the stock at the target,
// 9 the inventory date). An empty `inventoryDate` is looked up before
// today and handed back. `lastQuantity` is written only when the replay
// meets a revaluing inflow.
void PCalc2018(const Date& target, Date& inventoryDate, const Decimal& product, Decimal& stock, int& packages,
               Decimal& averageNational, Decimal& averageDollars, Decimal& lastNational, Decimal& lastDollars,
               Date& lastPurchase, Decimal& lastQuantity, nax::array& depots);

}  // namespace nax::costing
