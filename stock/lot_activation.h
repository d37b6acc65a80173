// Lot activation: when a line's stock movement is written, the line's
// pending lot rows become active, bring the lot's totals, its stock in the
// depot and the pallet's depot up to date, and any pending row recorded in
// another depot moves into the movement's depot. Commits the connection,
// except inside a MovementBatch or db::HeldCommits, whose caller's commit
// point commits it.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// Activates the pending STKLOT rows of the movement line (system, type,
// number, line) of `account`, or of every account when it is 0. On a
// transfer between depots ("TMOV") only the rows whose quantity has the
// sign of `quantity` are activated. Sales ("VEN") move the lot's stock but
// not its bought totals. A moved row whose key already stands in the
// movement's depot adds its quantity and packages to that row.
//
// Answers 0 when done and committed (inside a batch: done). A row whose lock is not granted, a
// write refused or a commit that stored nothing (the work had been given
// up) ends it with that code, everything pending rolled back: the pending
// lot rows stay pending, and running the line again activates them.
NAX_EXAMINED int PActLotes(const std::string& system, const std::string& movementType, int number, int account,
                           int line, int depot, const Decimal& quantity, const Date& date);

}  // namespace nax::stock
