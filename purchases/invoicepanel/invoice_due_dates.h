// The due dates an invoice is confirmed with: its own instalments as they
// stand, or one of its total at the supplier's payment profile; accepted
// only when they add up to the total, and written in one transaction.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "purchases/invoicepanel/invoice_lines.h"

namespace nax::purchases::invoicepanel {

inline constexpr const char* kAmountsDifferText = "Los importes no coinciden";
inline constexpr const char* kOwnInstalmentKind = "CRE";

struct DueDate {
  Date CDocuFchVt;
  Decimal CDocuMonto;
};

struct DueDatePlan {
  Decimal total;      // the document's total
  int profile = 0;    // the supplier's PlazCod
  std::vector<DueDate> rows;
};

// The document's own instalments in date order, or, when it has none, one
// of its total dated at the issue date. False without a header.
bool proposeDueDates(const InvoiceKey& key, DueDatePlan& plan);

// "" when stored: the document's own instalments replaced by `rows`, in
// one transaction, then committed. Refused with kAmountsDifferText when
// the amounts do not add up to the total, and on a confirmed document or
// a key without header.
std::string storeDueDates(const InvoiceKey& key, const std::vector<DueDate>& rows);

}  // namespace nax::purchases::invoicepanel
