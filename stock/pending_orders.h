// What is still to come on purchase orders.
#pragma once

#include "platform/money/decimal.h"

namespace nax::stock {

// Adds to `pending` what the open purchase lines of the product (line
// state 0, with their header) expect and have not received: the expected
// minus the received quantity of each delivery record dated on or after
// the document's issue date. An Esc confirmed returns the sum so far.
void PGetPendOrd(const Decimal& product, Decimal& pending);

}  // namespace nax::stock
