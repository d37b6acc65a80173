// Where a program runs and for whom: the station name, the user logged on
// there, the station's branch and the company. Nothing is kept between
// calls: every call reads the station's LOGIN row again, so a log-on or a
// branch change at the station takes effect at the next call.
//
// The in-out parameters are written only when their row is found; otherwise
// they keep what the caller passed. Texts come back blank-padded to their
// column width.
#pragma once

#include <string>

namespace nax::common {

// Width of the station name and of the LOGIN key.
inline constexpr int kStationWidth = 10;

// The station's name: the setting "station" when it is set (tests, several
// stations on one computer), else the computer's network name; cut to its
// first 10 characters and padded with blanks to 10.
std::string stationName();

// Company name (40 characters) of the EMPRES row with code 0.
void PGetNemp(std::string& companyName);

// The station's user code (LOGIN.WkstUsua) and that user's name
// (10 characters). Without a station row the code passed in stays and its
// name is looked up.
void PGetUsua(int& userCode, std::string& userName);

// Whether USUARI holds the user `userCode`.
bool userExists(int userCode);

// The station's logged-on user (LOGIN.WkstUsua) into `user`, 0 when the
// station has no row; false when the row could not be read. The rights and
// the journal entries ask it through this one statement, so that inside a
// ReadOnce scope the row is read once.
bool stationUser(int& user);

// The station's branch code (LOGIN.SucuCod).
void PGetSucu(int& branchCode);

// The whole station context at once: user code and name (10), station name
// (always written), branch code and name (25), company name (40, the EMPRES
// row with the lowest code). User, branch and company come from one
// reading of the station row.
void PUsPuSu(int& userCode, std::string& userName, std::string& station, int& branchCode,
             std::string& branchName, std::string& companyName);

}  // namespace nax::common
