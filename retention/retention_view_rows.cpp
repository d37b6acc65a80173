/*
 * Passes over the list once, adding each accepted row to the totals with the same unrounded
 * figures it stores.
 */
#include "retention/retention_view_rows.h"

#include "retention/instalment_list.h"

namespace nax::retention {

RetentionView retentionViewRows(const array& list, int rows, const Decimal& rate, size_t limit, bool* truncated) {
  RetentionView view;
  if (truncated) *truncated = false;
  for (int i = 1; i <= rows; ++i) {
    const Decimal toRetain = list.getDecimal(i, col::ToRetain);
    const std::string type = list.getText(i, col::InstType);
    if (!(toRetain > Decimal(0)) || VencTipo(type).position3() == '$') continue;
    // Tested after the filter, so `truncated` is set only when a further qualifying row exists;
    // the totals then cover just the rows returned.
    if (limit > 0 && view.rows.size() >= limit) {
      if (truncated) *truncated = true;
      break;
    }
    RetentionViewRow r;
    r.due = list.getDate(i, col::DueDate);
    r.docType = list.getText(i, col::DocType);
    r.docNumber = static_cast<int>(list.getInt(i, col::DocNumber));
    r.currency = static_cast<int>(list.getInt(i, col::Currency));
    r.instalmentType = type;
    r.pending = pendingOf(list, i);
    // Split before conversion: 110 to retain with 100 pending leaves 10, which at a rate of 40
    // become 4000 and 400.
    r.interest = toRetain - r.pending;
    if (r.currency == 2) {
      r.pending = r.pending * rate;
      r.interest = r.interest * rate;
    }
    view.totalPending += r.pending;
    view.totalInterest += r.interest;
    view.rows.push_back(std::move(r));
  }
  return view;
}

}  // namespace nax::retention
