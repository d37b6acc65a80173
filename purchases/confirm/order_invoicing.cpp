// The invoiced quantity of an order's lines, and the order's status from
// them.
#include <algorithm>

#include "platform/db/connection.h"
#include "documents/lifecycle.h"
#include "platform/db/multi_row.h"
#include "purchases/confirm/matching_steps.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace matching {

// The header is locked before any line is touched, so two runs on the same document take turns and
// each derives the status from finished quantities. A line number should occur once in quantities:
// within one statement, CASE takes the first matching WHEN and ignores a second.
int invoiceLines(const std::string& type, int number, int supplier,
                 const std::vector<std::pair<int, Decimal>>& quantities) {
  auto& conn = db::Default();
  // The rollback covers the connection's whole pending work, the caller's earlier writes included.
  auto fail = [&](int rc) {
    conn.rollback();
    return rc;
  };
  auto& header = conn.stmt("PCantFact:1",
                           "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                           "AND CDocuStatu >= 0 FOR UPDATE");
  if (const int rc = header.exec(type, number, supplier); rc != db::kOk) {
    header.close();
    // A lock not granted is no order below status 0.
    return rc == db::kNoMoreRows ? db::kOk : fail(rc);
  }
  int status = header.num(0);
  header.close();
  const bool order = family(type) == "OR";
  // Only the named lines change: the others are counted as they stand, in
  // one reading of the order's lines. The named lines are written in
  // one statement for up to db::kRowsPerStatement of them.
  for (std::size_t from = 0; from < quantities.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, quantities.size() - from);
    // COALESCE lets an order line with no invoiced quantity yet start from 0; adding to NULL would
    // leave NULL.
    const std::string cases = db::repeated(order ? "WHEN ? THEN COALESCE(CDocuCantF, 0) + ?" : "WHEN ? THEN ?", n, " ");
    // The SQL text grows with n, so n is part of the statement's name and each batch size gets its
    // own.
    auto& change = conn.stmt(std::string(order ? "PCantFact:2/" : "PCantFact:3/") + std::to_string(n),
                             "UPDATE CDOCUL SET CDocuCantF = CASE CDocuNroLi " + cases +
                                 " ELSE CDocuCantF END WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                                 "AND CDocuNroLi IN (" + db::repeated("?", n, ", ") + ")");
    // Values must follow the placeholders: line and quantity pairs, the three key parts, then the
    // line numbers again for IN. Two lines make 2 * 3 + 3 = 9 values.
    std::vector<db::Value> values;
    values.reserve(n * 3 + 3);
    for (std::size_t i = from; i < from + n; ++i) {
      values.push_back(db::toValue(quantities[i].first));
      values.push_back(db::toValue(quantities[i].second));
    }
    values.push_back(db::toValue(type));
    values.push_back(db::toValue(number));
    values.push_back(db::toValue(supplier));
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(quantities[i].first));
    if (const int rc = change.execValues(values); rc != db::kOk) return fail(rc);
  }
  if (order) {
    auto& lines = conn.stmt("PCantFact:4",
                            "SELECT CDocuCantF, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ?");
    // A line counts as covered only when fully invoiced; 3 of 10 counts for nothing. One covered
    // line of three gives partly pending, none keeps the status read above, and an order without
    // lines (0 of 0) becomes settled.
    int count = 0, covered = 0;
    for (int rc = lines.exec(type, number, supplier); rc == db::kOk; rc = lines.next()) {
      ++count;
      if (lines.d(0) >= lines.d(1)) ++covered;
    }
    if (covered == count)
      status = documents::kPurchaseSettled;
    else if (covered > 0)
      status = documents::kPurchasePartlyPending;
  }
  // Runs for other documents too, passing back the status read under the lock.
  if (const int rc = documents::invoiceOrder(type, number, supplier, status); rc != db::kOk) return fail(rc);
  return db::kOk;
}

}  // namespace matching

// Single-line form; several lines of one document are better passed to invoiceLines together,
// which locks the header and writes the status once.
int PCantFact(const std::string& type, int number, int supplier, int line, const Decimal& quantity) {
  return matching::invoiceLines(type, number, supplier, {{line, quantity}});
}

}  // namespace nax::purchases::confirm
