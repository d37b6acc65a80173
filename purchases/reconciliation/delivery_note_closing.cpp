/*
 * Checks a delivery note line by line against a debit note, then closes it and ends the
 * transaction. The check runs first and stops at the first line that speaks against closing; the
 * status change depends on its result. A status change that fails is rolled back, while the other
 * paths go on to the commit.
 */
#include "purchases/reconciliation/delivery_note_closing.h"

#include "documents/lifecycle.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/decimal.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/reconciliation/reconciliation_lookups.h"

namespace nax::purchases::reconciliation {
namespace {

// True needs the loop to run to its end. Line balances of 0, -1 and 0 pass; with 0, 3 and 0 the
// second line ends the check and the third is never looked at.
bool settled(const std::string& debitType, int debitNumber, int supplier, const std::string& deliveryType,
             int deliveryNumber) {
  auto& db = db::Default();
  auto& head = db.stmt("PCancelaRemi:1",
                       "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (head.exec(deliveryType, deliveryNumber, supplier) == db::kOk && head.num(0) < documents::kPurchaseFullyPending)
    return false;
  auto& lines = db.stmt("PCancelaRemi:2",
                        "SELECT OrdcTip, OrdcNro, OrdcLin FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                        "AND Nro_acreed = ? ORDER BY CDocuNroLi");
  Decimal balance = 0;
  for (int rc = lines.exec(deliveryType, deliveryNumber, supplier); rc == db::kOk; rc = lines.next()) {
    const int orderLine = lines.num(2);
    // An order line number of 0 or below means there is no order line to compare with, so
    // PRemiChek is not called.
    if (orderLine <= 0) return false;
    bool cancelled = false;
    PRemiChek(lines.s(0), lines.num(1), orderLine, supplier, deliveryType, deliveryNumber, debitType, debitNumber,
              balance, cancelled);
    if (cancelled || balance > 0) return false;
    if (messages().cancelRequested()) return false;
  }
  return true;
}

}  // namespace

void PCancelaRemi(const std::string& debitType, int debitNumber, int supplier, const std::string& deliveryType,
                  int deliveryNumber) {
  auto& db = db::Default();
  if (settled(debitType, debitNumber, supplier, deliveryType, deliveryNumber)) {
    // A closing not stored (the layer has told the person) leaves the
    // delivery note open; a later debit note closes it.
    if (documents::closeDeliveryNote(deliveryType, deliveryNumber, supplier) != db::kOk) {
      db.rollback();
      return;
    }
  }
  // Reached by an unsettled delivery note too, so the transaction ends here even when no status
  // was changed.
  if (db.commit() != db::kOk) db.rollback();
}

}  // namespace nax::purchases::reconciliation
