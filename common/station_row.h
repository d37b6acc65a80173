// The station's row in LOGIN: who is logged on there and which document
// number the station holds in reserve while it creates a document.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::common {

// The time text of a reservation: "dd/mm/yyyy hh:mm:ss" of the station's
// clock.
std::string reservationTime();

// Whether `station` has its row in LOGIN.
bool stationHasRow(const std::string& station);

// Sets the station's user; 0 logs it out and first releases its
// reservation. A station without a row gets one ("DETECTADA POR NAX",
// branch 1) only for a user code above 0. Commits.
void PLogin(int userCode);

// Writes the station's reservation (type of up to 7 characters and number;
// a blank type and 0 release it) with the time; a station without a row
// writes nothing. Ends at a commit point. Answers 0, or the code of the
// lock not granted, the write or the commit point that failed: then the
// reservation is not stored, whatever the commit took with it.
NAX_EXAMINED int PReservar(const std::string& documentType, int documentNumber);

}  // namespace nax::common
