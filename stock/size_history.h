// What the sizes of a master product were bought at: every purchase
// receipt of each variant over the 24 whole months before the current one.
#pragma once

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// The first and last day of the window of `today`: the 24 calendar months
// that end with the previous month.
void sizeHistoryWindow(const Date& today, Date& first, Date& last);

// Puts a new array into `list` and a row per receipt (variant, size,
// quantity, date, currency, unit cost in that currency; a currency other
// than 1 and 2 shows cost 0) into it, raising `count` by one per row.
// Variants are taken in code order, each one's receipts in key order.
// Master product 0 leaves both as they came. The subfamily is not used.
void PTallesMaestro(const Decimal& masterProduct, int subfamily, nax::array& list, int& count);

}  // namespace nax::stock
