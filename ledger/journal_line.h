// The journal line writer: every journal line of the program goes through
// PGrLiNew, which also keeps the entry's running totals and line counter
// and the monthly balance of the account at the branch. A call's totals,
// line number, line and balance are committed together at its end, so the
// totals of an entry never drift from its lines.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::ledger {

// Other-currency code that marks an accrued line instead of a currency.
inline constexpr int kAccruedLine = 90;
// Branches of 100 and above are written as this on lines and balances.
inline constexpr int kLineBranchCap = 99;

// Writes one line into an entry: the amount (in the document currency, at
// the rates of the rate date) or the known amounts become the national,
// account-currency and dollar amounts, each rounded to 2 decimals and never
// negative (a negative amount swaps the side). Form "R" merges the line
// into an equal line of the entry. Nothing is written when every amount is
// 0. Lines of an entry dated before the lock date, and lines without
// account, date or branch (no monthly balance then), are recorded in the
// audit trail; a line of an entry without header is not written and is
// recorded the same way.
void PGrLiNew(int entryNumber, const Decimal& account, const Decimal& amount, const Date& rateDate,
              int currency, const std::string& side, const std::string& text, const std::string& voucher,
              int branch, const std::string& folderType, int folderNumber, int sector, int section,
              const std::string& entryForm, const Decimal& knownNational, const Decimal& knownDollar,
              const Decimal& knownOther, int otherCurrency);

// Sets `lineNumber` to the entry's next line number, the larger of its
// counter + 1 and its highest line + 1, and records it in the header under
// the header's lock. Without a header the number stays. Does not commit:
// the line it numbers is committed with it.
void PSumRAs(int entryNumber, int& lineNumber);

// The posting lock date (CONPRE.DeFecAS of row 0); unchanged without the
// row. A pending Esc asks whether to cancel; the answer changes nothing.
void PFecBloq(Date& lockDate);

}  // namespace nax::ledger
