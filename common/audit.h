// The general audit trail: one line of text per noteworthy action, keyed by
// the station's date and a time text to the millisecond. Lines are only
// ever inserted.
#pragma once

#include <string>

namespace nax::common {

// Writes an audit line and ends at a commit point (db::commitPoint): the
// line is committed, and with it everything the caller had pending, or,
// inside a held run, stored with the run's commit. A user code from 1 to 999 is written as given; 0,
// a negative code or one above 999 means the station's user (0 when the
// station has no row). The text is cut to 80 characters. A time already
// taken (another line in the same millisecond, from this station or
// another) is retried with a later time until the line is stored.
void PAudit(int userCode, const std::string& text);

}  // namespace nax::common
