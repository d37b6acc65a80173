// The demo's electronic documents: an authorisation (CAE) per CFE type and
// series over the demo's documents, a business customer's e-Factura with its
// notes and e-Remito, a certificate of its own for the company in force over
// every authorisation, and every electronic document emitted with its preset
// signing timestamp, nothing posted.
#pragma once

#include "platform/db/demo.h"

namespace nax::cfe::emission {

void demo(demo::Context& ctx);

}  // namespace nax::cfe::emission
