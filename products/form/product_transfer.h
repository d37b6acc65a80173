// What the external system is told of one product after a change: the
// base product's data, supplier, stock in depots 1 to 3 and unit costs,
// with the scale's PLU code of the code given. The records are built and
// sent or queued by PPasaInfoaCobol3, which commits.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form {

// Mode "P" does nothing, "I" sends at once, any other letter queues. The
// named form asks PesApagon; the working form takes its answer. `product`
// holds the code it was given after the call.
void PIntPro9aCobol(Decimal& product, const std::string& mode, const Decimal& cashPrice);
void PIntPro9aCobol(Decimal& product, const std::string& mode, const Decimal& cashPrice, int switchedOff);

// The supplier a cost list's number carries: list - 100000 for the lists
// 100000 to 199999, list - 200000 for 200000 to 299999, else 0.
int costListSupplier(int list);

}  // namespace nax::products::form
