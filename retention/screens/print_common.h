// What the retention printouts share: the amount picture "999999999.99",
// the mark of a printout cut short and the station's computer name.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::retention::screens {

inline constexpr const char* kCancelledMark = "*** Reporte cancelado por el usuario: listado incompleto ***";

// Two decimals, no thousands separator, rounded half away from zero.
inline std::string amountText(const Decimal& v) { return v.str(2); }

// The station's computer name, whole: the "station" setting where one is
// set, else the network name.
std::string stationComputerName();

}  // namespace nax::retention::screens
