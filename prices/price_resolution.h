// The price of a product in a sale price list at a date: the list asked
// for, then its associated list, then the missing-price prompt; converted
// to the wanted currency and raised by the caller's surcharge. Reads only.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices {

// Currency marker of a product that is in neither list, and of one that is
// in a list without a usable price there.
inline constexpr int kNotInList = -1;
inline constexpr int kNoPriceInList = 0;

// The panels of the prices' screens that the procedures open. The program
// installs them; without one (tests, batch runs) the step it stands for is
// left out, which reads as "no price given".
struct PriceLinks {
  // "Prompt para altas de Precios": list, product, date, currency marker,
  // price and wanted currency, each handed back as the panel leaves it.
  std::function<void(int& list, Decimal& product, Date& date, int& marker, Decimal& price, int& wanted)> WNewPriz;
};
PriceLinks& priceLinks();

// The unit price of `product` in `list` at the emission date (the affected
// date for a document type beginning "NC" with an affected date), in
// `currency`, raised by `surcharge` percent. A product code of 0 or one
// without a PRODUC row leaves `price` as it came. A document type beginning
// "NO" never opens the prompt. `currency` comes back changed only when the
// prompt hands back another wanted currency. Nothing is rounded.
void PGetPriz(int list, const Decimal& product, int& currency, const Date& emissionDate,
              const std::string& docType, const Date& affectedDate, const Decimal& surcharge, Decimal& price);

}  // namespace nax::prices
