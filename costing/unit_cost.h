// The unit cost of a product at a date under a cost criterion: four
// letters, optionally followed by four more naming a fallback. Replacement
// values (VREPO) are answered here; every other criterion goes to the
// procedure that computes it.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// Criteria: "POND" and "HIST" (weighted average), "UCOM" (last purchase),
// "URUT" (last purchase or import intake), "FIFO", "VREP" (replacement
// value; its fallback when the value in force is 0), "PREC" (the price in
// `priceList`), "PROD" (production formula; the fallback goes to its
// materials). Blanks around the criterion are ignored; an empty, unknown or
// lower-case one costs 0. `labour` and `formulaDate` are handed to the
// production cost only. A production cost that fails answers -1.
void PGetCosZ(const Decimal& product, const std::string& criterion, int priceList, const Date& date,
              Decimal& national, Decimal& origin, Decimal& dollars, const std::string& labour,
              const Date& formulaDate);

}  // namespace nax::costing
