// Whether an instalment already stands in a retention run: a RETVEN row of
// the instalment's own document, due date and associated document (the
// document itself), whose instalment type shares the first letter, in a run
// issued after its collection date (an empty collection date counts as
// earlier than any date, so a run not yet collected counts as sent). Rows of
// every member account count. Reads only.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::retention {

// Sets `sent` to 1 when such a row exists; otherwise leaves it as passed
// (callers pass 0). An Esc answered yes between rows stops the reading with
// the flag as reached.
void PVtoEnviado(const std::string& docType, int docNumber, const Date& dueDate, const std::string& instalmentType,
                 int& sent);

// The rule for one RETVEN row joined to its run, shared with the batched
// reads of the retention generation.
inline bool countsAsSent(const Date& runDate, const Date& collected, char storedTypeFirst, char askedTypeFirst) {
  bool runAfterCollection = collected.empty() || runDate > collected;
  return runAfterCollection && storedTypeFirst == askedTypeFirst;
}

}  // namespace nax::retention
