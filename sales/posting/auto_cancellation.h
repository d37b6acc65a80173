// The automatic cancellation of what a sales document still owes: the
// document closed, a cancellation document ("CCDO") for the pending amount,
// the payment row that ties the two, the audit line naming both, and the
// customer's balance moved by the cancellation document.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::sales::posting {

// The cancellation document's comment.
inline constexpr const char* kAutoCancelComment = "CANCELACION AUTOMATICA";

// The 40-character audit line: "Cancel: ", the document, " con " and the
// cancellation document (numbers right-aligned in 6, a longer one whole).
std::string cancelAuditText(const std::string& docType, int docNumber, const std::string& cancelType,
                            int cancelNumber);

// With `cancelNumber` 0 a new cancellation document is numbered first (no
// number: nothing is closed or written) and handed back in `cancelType` and
// `cancelNumber`; otherwise the named one is closed. A document that owes
// nothing, or that another station closed meanwhile, changes nothing.
// Ends at a commit point. Answers 0, or the code of the lock not granted
// or the write or commit point that failed: then nothing pending is stored, the caller's work
// neither, and the caller stops.
NAX_EXAMINED int PCCDO(const std::string& docType, int docNumber, std::string& cancelType, int& cancelNumber);

}  // namespace nax::sales::posting
