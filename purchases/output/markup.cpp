/*
 * One formula, result through the last parameter: margin 30 and VAT 22 give 130 x 1.22 - 100 =
 * 58.6.
 */
#include "purchases/output/markup.h"

namespace nax::purchases::output {

void PgetMarkon(const Decimal& margin, const Decimal& vatRate, Decimal& markup) {
  if (margin <= Decimal(0)) {
    markup = Decimal(0);
    return;
  }
  markup = ((Decimal(100) + margin) * (Decimal(1) + vatRate / Decimal(100)) - Decimal(100)).round(1);
}

}  // namespace nax::purchases::output
