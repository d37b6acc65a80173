// The journal entry of a confirmed sales document: its sales line by line
// (or one net amount), separate discounts and surcharges, the customer, the
// VAT of each code and a rounding difference, in the day's sales entry; with
// cost of sales on, a stock and a cost-of-sales line per product line in
// the day's cost-of-sales entry. A document is posted once: it is claimed
// by its entry number before its first line, and a document posted
// already, or claimed meanwhile by another station, only writes the audit
// line "(V)Asiento Existente: ".
#pragma once

#include <string>

namespace nax::sales::posting {

// Posts the document and commits, also when it ends early (no document, a
// status below 0, posted already, no entry counter).
void PAsiVen2(const std::string& docType, int docNumber);

}  // namespace nax::sales::posting
