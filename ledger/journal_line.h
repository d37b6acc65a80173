// The journal line writer: every journal line of the program goes through
// PGrLiNew, which also keeps the entry's running totals and line counter
// and the monthly balance of the account at the branch. A call's totals,
// line number, line and balance reach one commit point together at its end, so the
// totals of an entry never drift from its lines; inside a JournalPosting
// every line of one posting is written with the posting, up to its commit
// point, instead, in a few statements for the whole posting.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/db/result_codes.h"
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
//
// Answers 0 when the line is written, merged or has nothing to write; 101
// when the entry has no header (recorded, not written); any other code is
// the failure that stopped it (103: the header's lock was not granted, or a
// write of the line was given up; 105, 500: a write refused), and then
// nothing of the line stands: its totals, number, line and balance are
// rolled back, with everything else pending on the connection, and the
// caller stops its posting. The layer has told the person already.
NAX_EXAMINED int PGrLiNew(int entryNumber, const Decimal& account, const Decimal& amount, const Date& rateDate,
                          int currency, const std::string& side, const std::string& text, const std::string& voucher,
                          int branch, const std::string& folderType, int folderNumber, int sector, int section,
                          const std::string& entryForm, const Decimal& knownNational, const Decimal& knownDollar,
                          const Decimal& knownOther, int otherCurrency);

// Sets `lineNumber` to the entry's next line number, the larger of its
// counter + 1 and its highest line + 1, and records it in the header under
// the header's lock. Without a header the number stays (101). Does not
// commit: the line it numbers is committed with it. Answers 0, or the code
// of the lock or write that failed.
NAX_EXAMINED int PSumRAs(int entryNumber, int& lineNumber);

// The posting lock date (CONPRE.DeFecAS of row 0); unchanged without the
// row. A pending Esc asks whether to cancel; the answer changes nothing.
void PFecBloq(Date& lockDate);

// The lines of one posting as one unit of work. While one is open, PGrLiNew
// writes and commits nothing: it reads each entry's header once (locked to
// the end of the posting), and the lines, the entries' totals and line
// counters and the monthly balances wait for commit(), which writes them in
// a few statements (the lines of an entry in multi-row inserts, one update
// per entry, the balances in key order in one, so two postings never wait
// for each other's balance rows), ends at a commit point with everything
// else pending on the connection (db::commitPoint: inside a held run the
// run's commit stores them), and only then writes the audit lines the lines
// asked for. While it is open every conversion of the program (the
// caller's too) reads its rates once (common::RatesReadOnce), so all of
// them use the same rates. A posting cut anywhere before its commit leaves
// none of its lines. Once a line failed, every later line is refused with
// that code and commit() rolls back whatever was written since; a posting
// closed without commit() is rolled back too. Open the day's entries
// (PCAsSis, which ends at a commit point) before the posting: it refuses to run inside
// one. A posting opened while another is open joins it: its lines are the
// outer posting's, its commit() only answers whether a line has failed so
// far, and the outer one commits.
class JournalPosting {
 public:
  JournalPosting();
  ~JournalPosting();
  JournalPosting(const JournalPosting&) = delete;
  JournalPosting& operator=(const JournalPosting&) = delete;

  // The posting's commit point: 0 when everything is committed (or held
  // for a held run's commit), or the failure's code (the line's, or that of
  // a write of the posting or of the commit) with nothing committed.
  NAX_EXAMINED int commit();
  // A write of the posting's own (not a line) failed with `rc`: everything
  // pending is rolled back and the posting fails with it. Answers `rc`.
  NAX_EXAMINED int fail(int rc);
  // The code of the first line that failed, 0 while none has.
  int failure() const { return outer_ ? outer_->failure_ : failure_; }

  // The posting open on the program's connection, nullptr when none.
  static JournalPosting* open();

  // What a posting holds until its commit: the entries' headers as read,
  // their lines, totals and counters, the balances and the audit lines.
  struct Pending;

 private:
  friend int PGrLiNew(int, const Decimal&, const Decimal&, const Date&, int, const std::string&, const std::string&,
                      const std::string&, int, const std::string&, int, int, int, const std::string&, const Decimal&,
                      const Decimal&, const Decimal&, int);
  std::unique_ptr<Pending> pending_;
  int failure_ = 0;
  bool done_ = false;
  JournalPosting* outer_ = nullptr;  // the posting this one joined
};

}  // namespace nax::ledger
