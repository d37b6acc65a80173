// The confirmation step: one sales document becomes confirmed (status 0),
// with its collector, branch, salesman, line sellers and logistic dates
// stamped, its export folder claimed, and its follow-ups set going (the
// collection order of an invoice of an order, the campaign calls of an
// order made from a "PRES", the CFE on the 'VRK' site). Ends with the
// "Confirma: " audit line and a commit.
#pragma once

#include <string>

namespace nax::sales::confirm {

// `userCode` 0 takes the station's user and comes back with it; `status`
// becomes 0 at the end, and keeps its value for a held document (-9 while
// the external interface is switched off), which is left untouched.
void PPutZero(const std::string& type, int number, int& userCode, int& status);

// The audit text: "Confirma: ", the type in 7, a blank, the number in 7, a
// blank, the account in 6.
std::string confirmAuditText(const std::string& type, int number, int account);

}  // namespace nax::sales::confirm
