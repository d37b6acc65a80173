// The dated price history of a product in a list and the price in force
// that PRODPR keeps in step with it. A date carries one price: storing a
// price at a date that has one replaces it.
#pragma once

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices {

// Stores `price` for the product in `list` from `validFrom` on: creates the
// product's PRODPR row when it has none, moves the date to the day after a
// wholesale freeze that covers it (the caller's date is not changed),
// commits, and brings the price in force up to date (PFixPriz).
void Pnewprc(int list, const Decimal& product, const Date& validFrom, const Decimal& price);

// Brings the product's PRODPR row of `list` in line with its dated prices:
// the newest price on or before today is the price in force, the earliest
// later date is the next scheduled one, and the unit count, sales account
// and VAT code receive their subfamily's defaults when not set. At the VRK
// site a price coming into force inside a wholesale freeze moves past it
// instead. Commits.
void PFixPriz(int list, const Decimal& product);

}  // namespace nax::prices
