// Rounding of price-list amounts to the unit their currency sets
// (ListaPreRe of MONEDA, 0.01 when it sets none): a unit whose first
// significant "1" or "5" digit is a 1 rounds to multiples of that place,
// one whose first such digit is a 5 to the nearest multiple of the unit.
#pragma once

#include "platform/money/decimal.h"

namespace nax::prices {

// The amount rounded for `currency`; 0 for an amount of 0 or a currency
// code of 0. Halves go away from zero, on the magnitude, in exact decimals.
void PRoundLP(const Decimal& amount, int currency, Decimal& result);

// The rule behind PRoundLP for a given unit (0 or less: the default 0.01).
Decimal roundToListUnit(const Decimal& amount, const Decimal& unit);

}  // namespace nax::prices
