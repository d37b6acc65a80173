// The day's journal entry: the open entry of one journal type, date,
// branch, user and entry kind that collects the postings of that day, and
// the opening of a new one with a number from the entry counter that no
// stored entry holds yet.
#pragma once

#include <string>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"

namespace nax::ledger {

// Journal types (CABAST.Tipo_diari) by system code.
inline constexpr int kJournalGeneral = 1;   // "GEN"
inline constexpr int kJournalCash = 2;      // "CYF"
inline constexpr int kJournalSales = 3;     // "VEN"
inline constexpr int kJournalPurchase = 4;  // "COM"
inline constexpr int kJournalCostOfSales = 5;  // "CDV"

// An entry is taken up again only while its line counter is at most this.
inline constexpr int kEntryLineLimit = 99800;

// Finds the day's entry of the system code's journal for the kind, date,
// branch and user (0: the station's user, 1 when nobody is logged on) and
// hands back its number, or opens a new one. The entry form is set for
// "VEN" (PREFVE.PrefAsient) and "COM" (PREFCO.CPrefAsien for kind "M",
// SPRF.SPrfAsient otherwise) when their row exists, and left as handed in
// otherwise. On a 'VRK' site that is not a 'PILU' site every purchase
// posting opens its own entry. A new entry takes the counter's next number;
// a number some stored entry already holds is passed over for the next
// one. Without the counter row no entry opens and the number stays as it
// came (callers pass 0). Ends at a commit point, as every step does
// (inside a held run the counter, header and footer are the run's until
// its commit). A new entry's header and footer reach one commit point
// together; when the counter's lock is not granted or a write of
// the new entry fails, no entry opens either and the number stays (the
// layer has told the person). Not to be called inside a JournalPosting,
// whose lines it would commit. Before a number is drawn, the day's entries
// are searched again under the counter's lock, whoever calls: one another
// station opened meanwhile is taken up, never a second one opened. Answers 0 (an entry found or opened, or no
// counter row), or the code of the lock, write or commit that failed: the
// caller's posting then stops, and what it had pending is not stored.
NAX_EXAMINED int PCAsSis(const std::string& systemCode, const std::string& kind, const Date& date, int branch,
                         int& entryNumber, std::string& entryForm, int user);

// One journal's day entry asked of PCAsSis with several at once: the
// system code and kind in, the entry number and form in and out as the
// single call's.
struct DayEntry {
  std::string systemCode, kind;
  int entryNumber = 0;
  std::string entryForm;
};

// PCAsSis for several journals of one date, branch and user at once, each
// entry as the single call finds or opens it: the station's user read
// once, the entries open already found in one read, and the numbers of
// those to open drawn from the counter together. Answers as the single
// call; on a failure the entries found or opened before it are handed
// back, the others keep their numbers.
NAX_EXAMINED int PCAsSis(std::vector<DayEntry>& entries, const Date& date, int branch, int user);

// Writes the header of a new entry with zero totals and line counter and
// ends at a commit point. Answers 0, or 1 when the number names a stored
// entry already (nothing is then written, and what was pending stays), or the code of the insert or the commit that
// failed (nothing written).
NAX_EXAMINED int PGenCab(int entryNumber, const Date& date, int journalType, int user, int branch,
                         const std::string& kind);

}  // namespace nax::ledger
