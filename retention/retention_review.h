// The review of a member's retention for a run date: the run of the
// member's habilitation, with its closing pattern, computed and shown in
// the retention view without writing anything.
#pragma once

#include "platform/money/date.h"

namespace nax::retention {

// An empty date takes the date the credit screen's printout uses (the month
// end before the member's previous closing). False when the account does
// not exist.
bool reviewMemberRetention(int account, Date date);

}  // namespace nax::retention
