// The caption a listing prints for its period: a day, a calendar month, a
// year from any day, or any other period. Dates are written dd/mm/yy.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::common {

// "Día dd/mm/yy", "Mes de <month> de yyyy", "Año yyyy", "Año dd/mm/yy -
// dd/mm/yy" or "Período dd/mm/yy - dd/mm/yy"; always overwrites `caption`.
void PGetTime(const Date& firstDay, const Date& lastDay, std::string& caption);

}  // namespace nax::common
