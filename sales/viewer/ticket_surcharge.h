// The financing surcharge of a sales line that came from a terminal ticket:
// the percentage the ticket charged on the line's product under the line's
// payment profile.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::sales::viewer {

// The surcharge of the first line (lowest line number) of the ticket
// `ticketType` `ticketNumber` that sold `product` under payment profile
// `profile`: its kvenreclin, or its financing percentage klinFpor_i when
// kvenreclin is 0. Without such a line `percentage` keeps the value it
// came with (the report passes 0).
void ptraerrecargo(const std::string& ticketType, int ticketNumber, const Decimal& product, int profile,
                   Decimal& percentage);

}  // namespace nax::sales::viewer
