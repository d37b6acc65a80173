// The totals, pending amount and status of a purchase document, from its
// lines and instalments, and the open amount of a paying document.
//
// The pending amount keeps its cents; only the status tests compare with
// one decimal ("fully pending" when pending and total agree to one
// decimal, "partly" from 0.5 on, "settled" below).
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

// Recomputes the document: the totals while it is unconfirmed (always for
// an order), then the pending amount and status. discount1/2 are the header
// discounts; goods is in the amount that becomes the net of an
// amount-entered document; rounding 0 asks for the stored CDocuComet.
// Outputs are set only when the document exists. Two commits; the boxes
// of the pending amount and status come after the second. True when both
// stood (a caller that must know the document whole asks it).
bool PCAjust(const std::string& type, int number, int supplier, const Decimal& discount1,
             const Decimal& discount2, Decimal& net, Decimal& vat, Decimal& goods, Decimal& rounding, Decimal& total);

// The document's total (`amount` as passed when it does not exist) minus
// what it has applied on rows dated up to `date`. Reads only.
void PCGetCre(const std::string& type, int number, int supplier, const Date& date, Decimal& amount);

}  // namespace nax::purchases::confirm
