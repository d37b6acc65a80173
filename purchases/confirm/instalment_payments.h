// One purchase document applying an amount to another of the same
// supplier: one row on the debit side of the pair in CVENCI, a second
// application of the same key adding to it; an NCRF note applied to an
// invoice adds the percentage of the invoice's total it credited.
#pragma once

#include <string>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

// `date` is raised to the affected debit document's issue date when that is
// later. Commits nothing: the row and the header's lock wait for the
// caller's commit. Answers 0, or the code of the lock or write that failed,
// with everything pending rolled back (the caller's work too).
NAX_EXAMINED int PCVencim(const std::string& affectedType, int affectedNumber, int supplier, const std::string& applyingType,
              int applyingNumber, Date& date, const Decimal& amount, const std::string& instalmentType);

}  // namespace nax::purchases::confirm
