// The journal entry of a confirmed purchase document: its goods (line by
// line, or one amount line), the supplier, the VAT of each code and the
// rounding, in the day's purchase entry (on the 'VRK' site an entry of its
// own), then the document stamped as posted. A document is posted once:
// it is claimed by its entry number before its first line, and a document
// posted already, or claimed by another station meanwhile, only writes
// the audit line "(M)Asiento Existente: ".
#pragma once

#include <string>

namespace nax::ledger {

// Posts the document and commits. The document's own lines are balanced
// at the end by a "Redondeo" line of the difference of their national
// amounts, on every site; what else a shared day's entry holds is left as
// it stands.
// Nothing is written, and the document stays unposted, when no entry can
// be opened (the entry counter is missing) or the document does not exist.
void PAsiCom2(const std::string& docType, int docNumber, int supplier);

}  // namespace nax::ledger
