// The open stop of an addressee in a delivery run, and the stop's amount,
// account and identity brought up to date from the document lines it
// carries.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"

namespace nax::purchases::reconciliation {

using nax::Date;

// The open shipment line (EnviLStat 0 or below) of the run with this
// addressee name and identity (14 characters, trailing blanks aside): its
// number and "S", else "N" and the number as passed. With several, the
// last one read. An Esc confirmed ends the search with what was found.
void PBscoEnvEn(const Date& runDay, int truck, int hourSlot, const std::string& addressee,
                const std::string& identity, int& line, std::string& found);

// Recomputes the shipment line under its row lock: the amount is the sum of
// its carried amounts above 0 (kept when EnviEmbal is "S"); a line of origin
// 1 without account takes a carried line's account; a line with an account,
// a blank identity and an origin other than 4 takes the account's tax
// number (14 characters). Commits, also when the line does not exist. An
// Esc confirmed while summing stores nothing. Answers 0, or the code of the
// lock, write or commit that failed: then everything pending is rolled
// back, the caller's work too, and the layer has told the person.
NAX_EXAMINED int PImponFlet(const Date& runDay, int truck, int hourSlot, int line);

}  // namespace nax::purchases::reconciliation
