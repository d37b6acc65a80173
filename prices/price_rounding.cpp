#include "prices/price_rounding.h"

#include <string>

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::prices {
namespace {

Decimal power10(int exponent) {
  Decimal p = 1;
  for (int i = 0; i < exponent; ++i) p = p * Decimal(10);
  for (int i = 0; i > exponent; --i) p = p / Decimal(10);
  return p;
}

}  // namespace

Decimal roundToListUnit(const Decimal& amount, const Decimal& givenUnit) {
  const Decimal unit = givenUnit > Decimal(0) ? givenUnit : Decimal("0.01");
  // The unit is read through its text with three decimals; a unit of 100 or
  // more reads the same way on a wider text, so 150 rounds like 100.
  const std::string text = unit.str(3);
  const size_t point = text.find('.');
  bool half = false;
  Decimal step("0.0001");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '1' && text[i] != '5') continue;
    const int exponent = i < point ? static_cast<int>(point - i - 1) : -static_cast<int>(i - point);
    half = text[i] == '5';
    // A "5" counts in steps of the next place to its right.
    step = power10(half ? exponent - 1 : exponent);
    break;
  }
  Decimal count = (amount.abs() / step).round(0);
  if (half) {
    const long long c = count.toInteger();
    const long long r = c % 100;
    count = Decimal(c - r + (r < 25 ? 0 : r < 75 ? 50 : 100));
  }
  const Decimal magnitude = count * step;
  return amount.sign() < 0 ? -magnitude : magnitude;
}

void PRoundLP(const Decimal& amount, int currency, Decimal& result) {
  result = 0;
  if (amount.isZero() || currency == 0 || !common::fitsSmallint(currency)) return;
  Decimal unit;
  auto& q = db::Default().stmt("PRoundLP:1", "SELECT ListaPreRe FROM MONEDA WHERE Cod_moneda = ?");
  if (q.exec(currency) == db::kOk) unit = q.d(0);
  q.close();
  result = roundToListUnit(amount, unit);
}

}  // namespace nax::prices
