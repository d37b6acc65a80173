// A free number for a new purchase document of a type, searched from the
// branch's counter and reserved for the station. The counter is never
// moved here.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::purchases::assembly {

// `number` in: where to start when the type has no counter at the branch;
// out: the number found, which no header of the type bears and no other
// station holds in reserve. The search runs under the counter row's lock,
// held to the reservation's commit, so two stations never take one number.
// Answers 0; when the counter's lock is not granted (no missing counter:
// a search without it could take the number another station is
// reserving) or the commit fails, `number` stays as it came, nothing is
// reserved, and the code is answered.
NAX_EXAMINED int PCGetDNu(const std::string& type, int branch, int& number);

}  // namespace nax::purchases::assembly
