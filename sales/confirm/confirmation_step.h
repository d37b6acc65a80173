// The confirmation step: one sales document becomes confirmed (status 0),
// with its collector, branch, salesman, line sellers and logistic dates
// stamped, its export folder claimed, and its follow-ups set going (the
// collection order of an invoice of an order, the campaign calls of an
// order made from a "PRES").
// Ends at a commit point, then writes the "Confirma: " audit line, which
// ends at one too.
#pragma once

#include <string>
#include <vector>

#include "platform/db/result_codes.h"

namespace nax::sales::confirm {

// `userCode` 0 takes the station's user and comes back with it; `status`
// becomes 0 once the confirmation reached its commit point, and keeps its value for a
// held document (-9 while the external interface is switched off), which
// is left untouched. Answers 0, or the code of the lock not granted or the
// write or commit point that failed: then nothing of the confirmation is stored,
// `status` keeps its value, the layer has told the person, and the caller
// stops.
//
// Its caller is the sales confirmation driver (PVPrint), which runs it
// inside its run and writes due with it what the confirmation owes once
// it is stored (the printout, the emission of a site that signs at
// confirmation: sales/driver/confirmation_steps.h).
NAX_EXAMINED int PPutZero(const std::string& type, int number, int& userCode, int& status);

// Whether this site signs its documents at confirmation: the 'VRK' flag
// and a company certificate.
bool emitsAtConfirmation();

// The audit text: "Confirma: ", the type in 7, a blank, the number in 7, a
// blank, the account in 6.
std::string confirmAuditText(const std::string& type, int number, int account);

}  // namespace nax::sales::confirm
