// The demo's electronic documents: CAE ranges over the demo's documents,
// a certificate of its own for the company, and every e-Ticket, credit and
// debit note emitted with its preset signing timestamp, nothing posted.
#pragma once

#include "platform/db/demo.h"

namespace nax::cfe::emission {

void demo(demo::Context& ctx);

}  // namespace nax::cfe::emission
