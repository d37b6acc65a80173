// The rows of the delivery-note line chooser, kept apart from its widgets:
// one row per list row in load order, the quantity to invoice the only
// value the user changes, handed back to the list row it was loaded from.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::assembly {

inline constexpr int kChooserRowLimit = 10000;

struct ChooserRow {
  Decimal product;
  std::string description;
  Decimal pending;
  Decimal price;
  Decimal quantity;  // to invoice
  int line = 0;
};

// Rows 1..rows of the list (columns 1 to 6), at most kChooserRowLimit;
// `limited` tells that rows were left out.
std::vector<ChooserRow> chooserRows(const array& list, int rows, bool& limited);

// "Aplicar Cantidad a Pedida": a row with nothing to invoice and something
// pending takes the pending quantity; the others keep theirs.
void applyPending(std::vector<ChooserRow>& rows);

// "Generar la Factura": the k-th row loaded goes back into columns 1 to 6 of
// list row k, and the row count becomes the number of rows handed back.
void handBack(const std::vector<ChooserRow>& rowsInLoadOrder, array& list, int& rows);

// The from-date of the delivery-note chooser: a year before today, on the
// month's last day when the day does not exist there.
Date chooserFromDate(const Date& today);

}  // namespace nax::purchases::assembly
