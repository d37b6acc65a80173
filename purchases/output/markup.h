// The markup from a net purchase cost to the sale price with VAT, as a
// percentage, from a margin on cost: a margin of 0 or below has no markup,
// whatever the VAT rate.
#pragma once

#include "platform/money/decimal.h"

namespace nax::purchases::output {

// (100 + margin) x (1 + VAT rate / 100) - 100 for a margin above 0, else 0;
// rounded to one decimal, halves away from zero.
void PgetMarkon(const Decimal& margin, const Decimal& vatRate, Decimal& markup);

}  // namespace nax::purchases::output
