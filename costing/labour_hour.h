// The value of one hour of a job position: last calendar month's payroll
// of its staff over the hours that payroll pays for. Only reads.
#pragma once

#include "platform/money/decimal.h"

namespace nax::costing {

// Summed over every employee of `jobPosition` still employed on the first
// day of the previous month (by the station's date), leaving out items of
// settlement types beginning with "R"; 0 when the hours are not above 0.
// `section` takes no part.
void PValHora(int section, int jobPosition, Decimal& hourValue);

}  // namespace nax::costing
