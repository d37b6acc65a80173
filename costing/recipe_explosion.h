// The explosion of a production formula (type "X") into its raw materials
// with the quantities a production needs. Writes one audit line per call.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// Columns of the explosion array.
inline constexpr int kExpMaterial = 1, kExpParent = 2, kExpReference = 3, kExpQuantity = 4, kExpRequired = 5,
                     kExpExpanded = 6, kExpRevision = 7, kExpCriterion = 8;

// The materials of the revision starting on `formulaDate` (the latest when
// none starts then) for `quantity` of `product`, in a new array; with
// `detail` "S" every material that has a formula is replaced by its own
// materials, down the tree. `result` is the row count, or -4 (no
// revision), -1 (detail: the product within its own tree), -2 (a product
// in its own formula, two that use each other, or a material met again
// among its own ancestors).
void PCalcPr2(const Decimal& product, const Decimal& quantity, const Date& formulaDate, nax::array& rows,
              int& result, const std::string& detail, const Date& costDate);

}  // namespace nax::costing
