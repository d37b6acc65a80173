// The sales confirmation driver: the one entry through which a sales
// document is checked, printed, matched to its orders, confirmed and posted.
// It stands on the steps it runs: the confirmation step and the delivery
// matching (sales/confirm), the printed representation (printing/screens)
// and the posting steps (sales/posting). It stores its run with one commit
// of its own (db::HeldRun) and then does what comes after it (the
// emission of a site that signs at confirmation).
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::sales::driver {

// The confirmation right of sales documents.
inline constexpr int kConfirmMenu = 9020;

// PVPrint: `status` is the DocuStatus the caller holds; it comes back -8 for
// a document held unconfirmed and 0 once the confirmation is committed. The
// format is accepted and not used. Answers 0 when the run went through (a
// refusal the person was told of included), or the code of the lock not
// granted, the write given up or refused that stopped a step: nothing of
// the run is stored, `status` is as passed, and a run again completes it.
// A document passed confirmed (status 0 or above) to a code that confirms
// (base below 4) whose earlier confirmation was cut after its commit gets
// what that one left due (its emission), told in a box, and nothing else.
NAX_EXAMINED int PVPrint(const std::string& type, int number, int controlCode, int& status, const std::string& format);

}  // namespace nax::sales::driver
