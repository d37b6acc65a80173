// The member audit trail: one numbered line of text per change to a
// member's credit, stamped with the date and the station's user. Lines are
// only ever added, and every line handed over is stored.
#pragma once

#include <string>

namespace nax::terminal {

// Width of a member audit line's text.
inline constexpr int kAuditTextWidth = 70;

// Appends a line to the account's audit trail and ends at a commit point:
// the connection is committed, and with it everything the caller had
// pending (which ends the row locks the caller held), or, inside a held
// run, stored with the run's commit. The line number is the account's Deu_ult_li raised by
// one under the row's lock; when that number is already taken (the counter
// fell behind its lines, or another writer took it) the counter moves on
// past the lines stored and the line takes the next free number, as many
// times as it takes. Only a failure of the database stops it, and then the
// person is told which line of which account was not written. A text that
// starts with "." is stored without it as a line of kind 1, any other as
// kind 2; at most 70 characters are stored.
void PAudiDeu(int account, const std::string& text);

}  // namespace nax::terminal
