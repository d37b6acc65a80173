// The demo step of the shared tables (company, branches, users and rights,
// currencies and dollar rates, VAT, payment profiles, depots, sub-clients).
#pragma once

#include "platform/db/demo.h"

namespace nax::common {

void demo(demo::Context& ctx);

}  // namespace nax::common
