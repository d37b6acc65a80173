// The confirmation step: one sales document becomes confirmed (status 0),
// with its collector, branch, salesman, line sellers and logistic dates
// stamped, its export folder claimed, and its follow-ups set going (the
// collection order of an invoice of an order, the campaign calls of an
// order made from a "PRES", the CFE on the 'VRK' site). Ends with the
// "Confirma: " audit line and a commit point.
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
// On a site that signs at confirmation the step emits the document once
// the confirmation is stored (db::HeldRun::afterStore: inside the driver's
// run, once the run is stored; on its own, once its commit point stands):
// the emission stores its signed CFE with a commit of its own and then
// posts it to the gateway, which must neither run with rows held nor sign
// a confirmation that is not stored. The emission is written due with the
// confirmation (documents/steps_due.h), so that a station cut before it
// ends leaves it to completeConfirmation.
NAX_EXAMINED int PPutZero(const std::string& type, int number, int& userCode, int& status);

// Whether this site signs its documents at confirmation: the 'VRK' flag
// and a company certificate.
bool emitsAtConfirmation();

// The emission of a confirmed document (PnaxEnviaCFE2): commits on every
// end, and what it cannot store or send is left for a later sending.
void emitConfirmed(const std::string& type, int number);

// What a confirmation stored earlier still had due, done now: its
// emission (each recognises what of it stands already). Answers what was
// completed, in the system's words ("la emisión del CFE"); none when
// nothing was due.
std::vector<std::string> completeConfirmation(const std::string& type, int number);

// The audit text: "Confirma: ", the type in 7, a blank, the number in 7, a
// blank, the account in 6.
std::string confirmAuditText(const std::string& type, int number, int account);

}  // namespace nax::sales::confirm
