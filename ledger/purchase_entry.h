// The journal entry of a confirmed purchase document: its goods (line by
// line, or one amount line), the supplier, the VAT of each code and the
// rounding, in the day's purchase entry (on the 'VRK' site an entry of its
// own), then the document stamped as posted. A document is posted once:
// it is claimed by its entry number before its first line, and a document
// posted already, or claimed by another station meanwhile, only writes
// the audit line "(M)Asiento Existente: ".
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::ledger {

// Posts the document and ends at a commit point. The document's own lines are balanced
// at the end by a "Redondeo" line of the difference of their national
// amounts, on every site; what else a shared day's entry holds is left as
// it stands.
// Nothing is written, and the document stays unposted, when no entry can
// be opened (the entry counter is missing) or the document does not exist.
// The document's claim, its lines, the provisions it reverses and its
// posting columns reach one commit point together (a JournalPosting): a lock not
// granted or a write refused stores none of them, the document stays
// unposted and a later call posts it. Answers 0 (posted, posted already,
// or nothing to post), or the failure's code; the layer has told the
// person. The day's entry, and on the 'VRK' site the investment number,
// reach their commit points before the lines: a posting that fails leaves an empty
// entry or an unused number, never a half entry. The investment number is
// told ("Número de Inversión: ") once the entry is stored: inside a run
// (db::HeldRun), after its store, never for a run given back.
NAX_EXAMINED int PAsiCom2(const std::string& docType, int docNumber, int supplier);

}  // namespace nax::ledger
