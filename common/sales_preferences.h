// The sales preferences row (PREFVE, code 0) as a sales document's
// confirmation and posting ask it: the refund switch, the separate
// discounts, the cost of sales and the sales journal's entry form come in
// one read, so that inside the document's ReadOnce scope every step that
// asks one of them calls this and the row is read once.
#pragma once

#include <string>

namespace nax::common {

struct SalesPreferences {
  bool found = false;             // the row exists; without it every text is empty
  std::string refundCredit;       // PrefDevoSa: "N", a refund does not touch the balance
  std::string separateDiscounts;  // PrefSepDes
  std::string costOfSales;        // PrefCstVta: "S", the entry carries the cost of sales
  std::string entryForm;          // PrefAsient: the sales journal's entry form
};

SalesPreferences salesPreferences();

}  // namespace nax::common
