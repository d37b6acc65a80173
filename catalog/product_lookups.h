// The product master's small read-only lookups for the reports and visits
// of the subsystems above it. The key comes first and the result second;
// where a key has no row the result keeps what the caller passed, unless
// said otherwise. Texts come back without their trailing blanks.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::catalog {

// A product's description (Des_prod).
void PGetDePr(const Decimal& productCode, std::string& description);

// "S" when some family names the product as its interest product, else
// "N".
void PProFiVe(const Decimal& productCode, std::string& flag);

}  // namespace nax::catalog
