// The monthly investment number of a purchase posting: each calendar month
// numbers from its place in the fiscal year that begins in July, times
// 10000, plus 1, and the month six months away starts over at every draw.
#pragma once

#include "platform/db/result_codes.h"
#include "platform/money/decimal.h"

namespace nax::ledger {

// Hands out the month's next number (0 without its CONTI row), advances the
// month's counter, resets the opposite month's to its start value (the
// month × 10000 + 1) and ends at a commit point. A month outside 1 to 12 gives 0 and
// writes nothing. Answers 0; a counter whose lock is not granted (no
// missing row), or a write or commit that fails, gives 0 with nothing
// written and answers its code.
NAX_EXAMINED int PObtieneNroInversion(int month, Decimal& number);

}  // namespace nax::ledger
