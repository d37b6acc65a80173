// The rows of VENCIM a posting writes, one per call: a document's own
// instalment, or what a document pays of another's instalment; around it
// the member-capital instalment of a capital folder on the 'PILU' site and
// the payment recorded on the retention run that retained the instalment.
// Writes no DOCUME column, shows nothing and does not commit (the capital
// posting reaches its own commit point before any row of the call is
// written).
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::posting {

// `affectedType`/`affectedNumber`: the document whose instalment the row is
// or is paid; `docType`/`docNumber`: the document being posted (0 does
// nothing). A payment to a debit document or an order is cut to what that
// document still owes, and `amount` comes back cut. Answers 0, or the code
// of the lock not granted or the write that failed: then nothing of the
// call is pending (everything pending is rolled back) and the caller stops.
NAX_EXAMINED int PVencim(const std::string& affectedType, int affectedNumber, const std::string& docType,
                         int docNumber, const Date& dueDate, Decimal& amount, int profile,
                         const std::string& instalmentType, const Date& fallbackDate);

}  // namespace nax::sales::posting
