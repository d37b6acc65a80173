// The review of a member's retention for a run date: the run of the
// member's habilitation, with its closing pattern, computed and shown in
// the retention view without writing anything.
#pragma once

#include "platform/money/date.h"

namespace nax::retention {

// The run a review opens on without a date: the month end after the member's
// newest run in its habilitation; without runs, the date the credit
// screen's printout uses (the month end before the member's previous
// closing).
Date comingRun(int account, int habilitation);

// An empty date takes the coming run. False when the account does not
// exist.
bool reviewMemberRetention(int account, Date date);

}  // namespace nax::retention
