// The re-stamping of receipt costs when a confirmed purchase order's
// prices change: the order line's new net unit cost goes into the unit
// costs of the recent receipts' stock movements and the product's last
// purchase, every change audited.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

// Re-stamps the movements received against the order (type, number,
// supplier) and appends one row (product, document type, document number,
// factor) per re-stamped movement to `result` at `count` + 1, raising
// `count`. A receipt older than 10 days (3650 at the PILU site) is only
// audited as "NO REMACHA". Commits.
void PRemachar(const std::string& docType, int docNumber, int supplier, nax::array& result, int& count);

// The PILU site's own step after each delivery record of a line whose
// factor moved; nothing of this system's own.
void premache2(const std::string& docType, int docNumber, int supplier, const Decimal& product,
               const Decimal& price);

// The audit text of one movement: "REMACHA: [" or "NO REMACHA: [", the
// product in 7, 3 and 3 digit places, the document, the factor with four
// decimals and the order's number.
std::string restampAuditText(bool restamped, const Decimal& product, const std::string& docType, int docNumber,
                             const Decimal& factor, int orderNumber);

}  // namespace nax::purchases::confirm
