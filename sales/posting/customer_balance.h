// A confirmed sales document carried into its customer's account: the total
// owed, the credit still available in the statement window (never above the
// monthly credit), the time of the change, and the document's trace note of
// the values before and after. The trace note is also what marks the
// document as carried: a document moves its customer's balance once.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/decimal.h"

namespace nax::sales::posting {

// The trace note: customer, type, number, then the balance and the window
// before and after ("G: a -> b  W: c -> d"), 87 characters.
std::string balanceTraceNote(int customer, const std::string& docType, int docNumber, const Decimal& balanceBefore,
                             const Decimal& balanceAfter, const Decimal& windowBefore, const Decimal& windowAfter);

// The member audit line of a window that changed sign: "CAPM ", the window
// after, type, number, the time of day and the window before, 60 characters.
std::string windowSignLine(const Decimal& windowAfter, const std::string& docType, int docNumber,
                           const std::string& timeOfDay, const Decimal& windowBefore);

// Moves the customer of the document by it, under the customer row's lock,
// and writes the trace note. A document that has its note already, or that
// does not exist, changes nothing. Reaches no commit point of its own,
// except the member audit line's (written, when the window changed sign
// and "POS" is installed, after the customer row is written back). Answers 0, or the
// code of the lock not granted or the write that failed: then neither the
// note nor the balance is pending (everything pending is rolled back) and
// the caller stops.
NAX_EXAMINED int PSaldos(const std::string& docType, int docNumber);

}  // namespace nax::sales::posting
