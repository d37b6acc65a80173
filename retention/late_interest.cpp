#include "retention/late_interest.h"

namespace nax::retention {
namespace {

constexpr int kPlaces = Decimal::kMaxScale;

Decimal fit(const Decimal& v) { return v.scale() > kPlaces ? v.round(kPlaces) : v; }

// ln x for x > 0: 2 atanh((x - 1) / (x + 1)), whose series converges for
// every positive x and fast for the rates of money.
Decimal ln(const Decimal& x) {
  const Decimal y = fit((x - Decimal(1)) / (x + Decimal(1)));
  const Decimal y2 = fit(y * y);
  Decimal power = y, sum;
  for (long long k = 1; k < 2000; k += 2) {
    Decimal term = fit(power / Decimal(k));
    if (term.isZero()) break;
    sum += term;
    power = fit(power * y2);
  }
  return sum * Decimal(2);
}

// e^z by its Taylor series.
Decimal exp(const Decimal& z) {
  Decimal term(1), sum(1);
  for (long long k = 1; k < 2000; ++k) {
    term = fit(term * z / Decimal(k));
    if (term.isZero()) break;
    sum += term;
  }
  return sum;
}

}  // namespace

Decimal growthFactor(const Decimal& ratePct, long long days) {
  const Decimal base = Decimal(1) + ratePct / Decimal(100);
  if (base <= Decimal(0)) return Decimal(0);
  if (days <= 0) return Decimal(1);
  Decimal factor(1);
  for (long long y = 0; y < days / 365; ++y) factor = fit(factor * base);
  if (long long rest = days % 365; rest > 0) factor = fit(factor * exp(fit(ln(base) * Decimal(rest) / Decimal(365))));
  return factor;
}

Decimal compoundInterest(const Decimal& amount, const Decimal& ratePct, long long days) {
  return fit(amount * growthFactor(ratePct, days)) - amount;
}

}  // namespace nax::retention
