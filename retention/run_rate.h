// The US-dollar rate of a retention run and the retention events. One rate
// serves every habilitation of a date: the first run of the date that holds
// one gives it; without one the operator is asked for a future rate at a
// month end, checked against the day's rate, and a generation fixes it in
// every run of the date.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

// The run rate of the 'VRK' site (not also 'PILU'): setting
// "retention.vrk_rate", 43 by default.
Decimal vrkRunRate();

enum class RateOutcome {
  Stored,        // a run of the date holds it
  SiteRate,      // the 'VRK' site's fixed rate
  Accepted,      // asked and accepted (and fixed in the runs by a generation)
  NotMonthEnd,   // "La fecha debe ser fin de mes"
  NotGiven,      // 0 was answered: "Debe ingresarse cotización futura"
  PromptClosed,  // the prompt was left without confirming
  Refused,       // "Variación con respecto a cotización actual es inválida"
};

// `rate` comes back as the run rate, 0 when there is none (after the
// message that says why). Only operation " " stores a new rate.
void PReteCoti(const Date& retentionDate, const std::string& operation, Decimal& rate);
void PReteCoti(const Date& retentionDate, const std::string& operation, Decimal& rate, RateOutcome& outcome);

// Whether an answer lies within 20 % of the day's rate (below, not equal);
// never when the day has no rate.
bool rateWithinRange(const Decimal& answer, const Decimal& dayRate);

// Appends a retention event for a run date and habilitation, stamped with
// the time to the second and the station's user; the text is cut to 80
// characters. A second event in the same second is dropped. Commits.
void PAudiRet(const Date& runDate, int habilitation, const std::string& text);

}  // namespace nax::retention
