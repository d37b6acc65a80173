// The chooser's rows without its widgets.
#include "purchases/assembly/line_chooser.h"

namespace nax::purchases::assembly {

// Rows are copied out of the 1-based list into structs, edited there and written back by position,
// so the vector must keep its load order from chooserRows to handBack.
std::vector<ChooserRow> chooserRows(const array& list, int rows, bool& limited) {
  std::vector<ChooserRow> out;
  limited = rows > kChooserRowLimit;
  const int shown = limited ? kChooserRowLimit : rows;
  out.reserve(static_cast<size_t>(shown > 0 ? shown : 0));
  for (int i = 1; i <= shown; ++i)
    out.push_back({list.getDecimal(i, 1), list.getText(i, 2), list.getDecimal(i, 3), list.getDecimal(i, 4),
                   list.getDecimal(i, 5), static_cast<int>(list.getInt(i, 6))});
  return out;
}

void applyPending(std::vector<ChooserRow>& rows) {
  for (auto& r : rows)
    if (r.quantity.isZero() && r.pending > Decimal(0)) r.quantity = r.pending;
}

void handBack(const std::vector<ChooserRow>& rowsInLoadOrder, array& list, int& rows) {
  // Columns 7 to 13 are not written here, so they still fit row k only while it holds the k-th row
  // loaded; an empty vector gives rows 0.
  rows = 0;
  for (const auto& r : rowsInLoadOrder) {
    ++rows;
    xset(list, rows, 1, r.product);
    xset(list, rows, 2, r.description);
    xset(list, rows, 3, r.pending);
    xset(list, rows, 4, r.price);
    xset(list, rows, 5, r.quantity);
    xset(list, rows, 6, r.line);
  }
}

// For example, 29 February 2024 gives 28 February 2023.
Date chooserFromDate(const Date& today) { return today.addMonths(-12); }

}  // namespace nax::purchases::assembly
