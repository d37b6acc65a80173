// The read-only switches a confirmation asks before it writes: whether a
// refund touches the customer's balance and whether the installation
// generates journal entries for one side. The right to confirm is
// common::PPerCnf (common/rights.h).
#pragma once

#include <string>

namespace nax::sales::driver {

// PrefDevoSa of the sales preferences row 0; without that row `answer`
// keeps what the caller passed.
void PAfctDEVO(std::string& answer);

// "S" when the accounting system ("CON") is installed and enough automatic
// accounts of the side's posting purposes ("VEN" 7-8, "COM" 9-11, any other
// 0-0) have an account group: more rows than the range's width. Else "N".
void PGenera(const std::string& system, std::string& answer);

}  // namespace nax::sales::driver
