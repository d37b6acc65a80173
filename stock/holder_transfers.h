// Who holds the returnable containers: a transfer of containers from one
// holder (a depot "D", or an account: "C" customer, "P" supplier) to
// another, written as stock movements of system "TRA", one per side.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// Writes the origin row (line `line`, `quantity` as passed: the change of
// the origin's holding) when the origin class is not blank, and the
// destination row (the next line after an origin row, the quantity
// negated) when the destination class is not blank; then commits the
// connection (inside a MovementBatch or db::HeldCommits the caller's
// commit point does). A depot holder moves the logical stock as well; an
// account holder only counts containers. A row already stored stays as it is.
// Answers 0 when written and committed, or the code of the write or commit
// that failed, with everything pending rolled back.
NAX_EXAMINED int PStkTras(const std::string& docType, int docNumber, int line, const Decimal& product, const Date& date,
                          const std::string& originClass, int originNumber, const std::string& destinationClass,
                          int destinationNumber, const Decimal& quantity);

// The whole number of containers of a quantity, half away from zero.
long long containerCount(const Decimal& quantity);

}  // namespace nax::stock
