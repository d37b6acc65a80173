// A member's capital movement on a member-capital folder: the paid-in
// capital grows by the amount (falls on a return); a paid instalment is
// posted to the day's cash entry in four summarised lines, a return is
// written on the member's audit trail.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::ledger {

// The capital product's sales account against the automatic account of
// purpose 39, then purpose 6 against purpose 5, each line "cuota capital"
// in national currency under the folder type (folder number 0). A purpose
// without its automatic account posts to account 0, sector and section 0.
// The reference is the document type in 7, two blanks and the number
// right-aligned in 6 (a longer number whole). Ends at a commit point. The
// capital and the four lines stand together: a lock not granted or a write
// refused on the way stores none of them (the day's entry stays open) and
// answers its code; 0 when done.
NAX_EXAMINED int PJAsiCuCa(const std::string& folderType, int folderNumber, const Decimal& amount, const Date& date,
                           const std::string& docType, int docNumber);

}  // namespace nax::ledger
