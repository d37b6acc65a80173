// The dated price history of a product in a list and the price in force
// that PRODPR keeps in step with it. A date carries one price: storing a
// price at a date that has one replaces it.
#pragma once

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices {

// Stores `price` for the product in `list` from `validFrom` on: creates the
// product's PRODPR row when it has none, moves the date to the day after a
// wholesale freeze that covers it (the caller's date is not changed),
// commits, and brings the price in force up to date (PFixPriz). Answers 0,
// or the code of the lock, write or commit that failed, or 105 when the
// engine refused a read the price is stored from (the subfamily, the
// freeze): what was pending is rolled back (the caller's work too) and the
// layer has told the person.
// Inside a db::HeldCommits scope it commits nothing: the caller's commit
// stores the price (PFixPriz alike).
NAX_EXAMINED int Pnewprc(int list, const Decimal& product, const Date& validFrom, const Decimal& price);

// Brings the product's PRODPR row of `list` in line with its dated prices:
// the newest price on or before today is the price in force, the earliest
// later date is the next scheduled one, and the unit count, sales account
// and VAT code receive their subfamily's defaults when not set. At the VRK
// site a price coming into force inside a wholesale freeze moves past it
// instead. Commits. Answers 0, or the code of the lock, write or commit
// that failed, or 105 when the engine refused a read the row is written
// from, with everything pending rolled back.
NAX_EXAMINED int PFixPriz(int list, const Decimal& product);

}  // namespace nax::prices
