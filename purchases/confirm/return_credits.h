// The automatic credit notes of a confirmed return note: what the return
// took back from order lines falls on the invoices that charged those
// lines, one unconfirmed NCRE per invoice, valued at the order line's
// price without discounts, and a list of the notes made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Date;
using nax::Decimal;

// One portion of returned quantity placed on one invoicing record.
struct CreditEntry {
  Decimal product;
  int depot = 0;
  Decimal quantity;
  Decimal price;
  int vatCode = 0;
  Decimal vatRate;
  Date date;
  std::string key;  // invoice type (7), invoice number (7), order line (3)
  std::string folderType;
  int folderNumber = 0;
  int currency = 0;
};

// What the invoicing records of one run have given already, by record, so
// that no record gives more than it invoiced.
using InvoicedGiven = std::map<std::string, Decimal>;

// Places `quantity` of the order line on the invoices that charged it,
// oldest record first; comes back reduced by what was placed. Writes
// nothing.
void PcCarga4(const std::string& orderType, int orderNumber, int supplier, int orderLine, Decimal& quantity,
              std::vector<CreditEntry>& list, InvoicedGiven& given);

// The credit notes of the return note (kind NDRE), with their list.
// Commits, note by note. A note the return note made already against an
// invoice (its comment names the return note) is not made again: run again
// after a cut, it makes only the notes still missing, and brings the totals
// of the ones made up to date. True when every note it owes stands with
// its totals (one without a number, refused by a lock or a write, or whose
// totals were not stored, is for a run again to complete).
bool PcCarga3(const std::string& type, int number, int supplier);

}  // namespace nax::purchases::confirm
