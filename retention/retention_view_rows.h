// The rows that the projected retention view shows and its printout prints:
// each list row with an amount to retain whose type is not a "$" type, split
// into the instalment's pending amount and the interest on it (the amount
// to retain less the pending amount, negative when earlier runs' requests
// were netted off), both in national currency at the run's rate for a
// dollar row. Screen and print read the same rows, so they show the same
// figures.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

struct RetentionViewRow {
  Date due;
  std::string docType;
  int docNumber = 0;
  int currency = 1;
  std::string instalmentType;
  Decimal pending;   // national currency, not rounded
  Decimal interest;  // national currency, not rounded
};

struct RetentionView {
  std::vector<RetentionViewRow> rows;
  Decimal totalPending;   // at full precision
  Decimal totalInterest;
};

// Rows 1 to `rows` of the list, in list order; at most `limit` rows (0: no
// limit), `truncated` telling whether one more would have qualified.
RetentionView retentionViewRows(const array& list, int rows, const Decimal& rate, size_t limit = 0,
                                bool* truncated = nullptr);

}  // namespace nax::retention
