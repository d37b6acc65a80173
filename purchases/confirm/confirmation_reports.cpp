/*
 * Marks stock quantities for the delivery report and holds the shared report factories.
 */
#include "purchases/confirm/confirmation_reports.h"

namespace nax::purchases::confirm {

StockMark stockMark(const Decimal& stock, const Decimal& lineQuantity) {
  // The sign is ignored: -5 against 5 gives "=", as does 0 against 0.
  if (stock.abs() == lineQuantity) return {stock.str(3), "="};
  if (!stock.isZero()) return {stock.str(3), "*"};
  return {"No Actualiza", "!"};
}

ConfirmationReportLinks& confirmationReportLinks() {
  static ConfirmationReportLinks links;
  return links;
}

}  // namespace nax::purchases::confirm
