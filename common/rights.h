// What the station's user may do. A right is a RIGHTS row (menu, user,
// option); OPCION lists the options under rights control, and an option it
// does not define is open to everybody. The user is always the one of the
// station's LOGIN row, read again at every call.
//
// Two rules keep a check from granting by accident: a database error while
// checking (a missing table among them) never grants, and nobody logged on
// (user 0) holds no right that OPCION defines.
#pragma once

#include <string>

namespace nax::common {

// The menu under which a user's key levels 1 to 9 are granted.
inline constexpr int kKeyLevelMenu = 1011;

// 1 when the station's user may use the option of the menu, else 0. The
// result is set to 0 before anything is read.
void PTienePermiso(int menuCode, int option, int& result);

// The station's user's key level: the highest option below 10 the user
// holds under menu 1011; 0 when none. Set to 0 before anything is read.
void PGetKey(int& keyLevel);

// The right to confirm (menu codes above 1000, 9020 sales, 9010 purchases)
// or to edit (up to 1000) documents of a type: the option is the OPCION row
// of the menu whose MenuOptPrg is the type's first four characters. No such
// option (or option 0): 1. Otherwise 1 when the station's user holds it,
// else -1 after the refusal was shown.
void PPerCnf(const std::string& documentType, int menuCode, int& result);

}  // namespace nax::common
