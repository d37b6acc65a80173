// Compound late interest at a yearly rate over a 365-day year with a
// fractional exponent, in exact decimals: whole years multiply, the rest of
// a year goes through the exponential series. Results carry 18 decimals and
// are not rounded to the cent.
#pragma once

#include "platform/money/decimal.h"

namespace nax::retention {

// (1 + ratePct / 100) raised to days / 365; 1 for 0 days. A rate of -100 %
// or less has no power and gives 0.
Decimal growthFactor(const Decimal& ratePct, long long days);

// amount × (1 + ratePct / 100) ^ (days / 365) − amount.
Decimal compoundInterest(const Decimal& amount, const Decimal& ratePct, long long days);

}  // namespace nax::retention
