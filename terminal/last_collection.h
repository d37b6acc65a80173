// A member's last collected retention: the retention date of the newest
// run that retained from the member and has been collected.
#pragma once

#include "platform/money/date.h"

namespace nax::terminal {

// Sets `date` to that retention date (ReteFEmi, never the collection date);
// leaves it as passed when the member has no collected run. Only reads.
void PGetLastCob(int account, Date& date);

}  // namespace nax::terminal
