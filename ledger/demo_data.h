// The ledger's demo step: a chart of accounts with a dollar group, the
// automatic accounts and preferences, purchase VAT accounts and a supplier,
// and a purchase invoice, its credit note and a member's capital
// instalment posted through the ledger's own postings.
#pragma once

#include "platform/db/demo.h"

namespace nax::ledger {

// The supplier of the demo purchases and the member whose capital grows.
inline constexpr int kDemoSupplier = 501;
inline constexpr int kDemoCapitalMember = 1001;

void demo(demo::Context& ctx);

}  // namespace nax::ledger
