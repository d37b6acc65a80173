// The journal entry of a confirmed sales document: its sales line by line
// (or one net amount), separate discounts and surcharges, the customer, the
// VAT of each code and a rounding difference, in the day's sales entry; with
// cost of sales on, a stock and a cost-of-sales line per product line in
// the day's cost-of-sales entry. A document is posted once: its entry
// number and its lines reach one commit point together, and a document posted
// already, or posted meanwhile by another station, only writes the audit
// line "(V)Asiento Existente: ".
#pragma once

#include <string>

#include "cfe/emission/document_vat.h"
#include "platform/db/result_codes.h"

namespace nax::sales::posting {

// Posts the document and ends at a commit point, also when it ends early (no document, a
// status below 0, posted already, no entry counter): answers 0. Any other
// code is the failure that stopped it (a lock not granted, a write given
// up or refused): nothing of the posting is stored, the document stays
// unposted and a later run posts it. The layer has told the person.
// An electronic document posts the VAT its CFE states (postedCfeVat: its
// stored CFE's, or the one its CFE will state), as below.
NAX_EXAMINED int PAsiVen2(const std::string& docType, int docNumber);

// The same for a document whose CFE states `cfeVat` (stated): the VAT
// lines of each rate the CFE names post its VAT at that rate, the
// difference from the codes' own rounding going to the first code of the
// rate, and the rounding line balances the entry against DocuTotal as
// ever. A CFE that states no VAT changes nothing; `cfeVat` not stated is
// the document's own CFE's, as above.
NAX_EXAMINED int PAsiVen2(const std::string& docType, int docNumber, const cfe::emission::CfeVat& cfeVat);

}  // namespace nax::sales::posting
