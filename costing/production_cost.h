// What it costs to produce a quantity of a manufactured product: its
// formula's raw materials, each at its own criterion with its discounts
// and surcharge, and on request the labour of the formula's activities.
// Writes two audit lines per raw material (user 666); nothing else.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// Totals for `quantity` in national currency, origin currency and US
// dollars; -1 in all three when the formula cannot be exploded or the
// product is already being costed further up the same recipe. An empty
// or unknown `formulaDate` takes the revision in force at `costDate` and
// comes back with it (empty when none starts by then). `labour` "S" adds
// the labour; `fallback` "VREP" makes every material try its replacement
// value first.
void RProCost(const Decimal& product, const Decimal& quantity, Date& formulaDate, Decimal& national,
              Decimal& origin, Decimal& dollars, const std::string& labour, const Date& costDate,
              const std::string& fallback);

}  // namespace nax::costing
