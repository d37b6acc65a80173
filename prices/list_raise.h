// The raise of a product's list-1 price after a purchase set its cost: to
// cost × (1 + margin / 100) whenever that is above the price in force;
// never lower.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::prices {

// The margin of the receiving line (document type, number, supplier, line
// number; number 0 reads no line) or else the product's; a line margin mode
// "N" means no raise. A dollar document's cost is its dollar cost turned
// into national currency at the rate kept for currency 80. The raise is
// stored from today through Pnewprc, also for the line's product when its
// code is greater. Does nothing at the PILU site.
void Pupdlis2018(const std::string& docType, int docNumber, int supplier, int lineNumber, const Decimal& product,
                 const Decimal& nationalCost, const Decimal& dollarCost, int currency);

// The number of the list that shelf labels read and purchases raise.
inline constexpr int kMainList = 1;

}  // namespace nax::prices
