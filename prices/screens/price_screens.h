// The prices' panels: the missing-price prompt with the entry of a price
// into its list and the one-time price. Each returns when its panel
// closes.
#pragma once

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices::screens {

// "Prompt para altas de Precios": a product without a price in the list and
// its associated list. Every value comes back as the panel leaves it; closed
// without confirming, all come back unchanged.
void WNewPriz(int& list, Decimal& product, Date& date, int& marker, Decimal& price, int& wanted);

// What the price entry says of a 0 for a product already in the list.
inline constexpr const char* kZeroPriceText = "El Precio debe ser mayor que 0";

// Enters the product's price into the list from `date` on (Pnewprc) and
// hands back its unit price and the list's currency in `marker`; closed
// without confirming, nothing is stored and every value stays. A negative
// price, or one past what a list price holds, is refused where it is
// typed; 0 registers a product not yet in the list (marker -1) with a null
// price, and is refused for one already in it.
void tnewpri(int& list, Decimal& product, Date& date, int& marker, Decimal& price);

// A price for this time only, in `wanted` (which the person may change);
// stores nothing.
void wingpriz(int& list, Decimal& product, Date& date, Decimal& price, int& wanted);

}  // namespace nax::prices::screens
