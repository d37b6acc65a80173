/*
 * Decides whether one barcode of a product may be deleted, and keeps the delete itself as a
 * separate step. PDelBarra takes the LOTES row first, then looks for references, then asks, so the
 * person answers about a row that no other station can change meanwhile. The Confirmed outcome is
 * what allows deleteBarcode, which the caller runs later in the same transaction.
 */
#include "products/form/barcode_delete.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::form {
namespace {

// Any answer but "no rows" counts as a reference: a found row, a row
// another station holds, a missing table.
bool referred(db::Statement& q, const Decimal& product, const std::string& barcode) {
  const int rc = q.exec(product, barcode);
  q.close();
  return rc != db::kNoMoreRows;
}

}  // namespace

void PDelBarra(db::Reservations& reserved, const Decimal& product, const std::string& barcode,
               BarcodeDeleteOutcome& outcome) {
  auto& db = db::Default();
  auto& lock = db.stmt("PDelBarra:1", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? FOR UPDATE");
  const int rc = reserved.take(lock, product, barcode);
  // Read before the close ends the result. The reference lookups then use the code as LOTES holds
  // it, not as the caller passed it.
  const std::string stored = rc == db::kOk ? lock.s(0) : barcode;
  lock.close();
  if (rc == db::kLocked) {
    messages().exclaim("Registro reservado por otro");
    outcome = BarcodeDeleteOutcome::Locked;
    return;
  }
  if (rc != db::kOk) {
    outcome = BarcodeDeleteOutcome::Missing;
    return;
  }
  if (referred(db.stmt("PDelBarra:2", "SELECT PiezCod FROM PIEZAS WHERE Cod_prod = ? AND LoteCod = ?"), product,
               stored)) {
    messages().exclaim("Eliminación no válida, hay información en Pieza");
    outcome = BarcodeDeleteOutcome::Pieces;
    return;
  }
  if (referred(db.stmt("PDelBarra:3", "SELECT Cod_deposi FROM LOTDEP WHERE Cod_prod = ? AND LoteCod = ?"), product,
               stored)) {
    messages().exclaim("Eliminación no válida, hay información en Lote en Depósito");
    outcome = BarcodeDeleteOutcome::DepotStock;
    return;
  }
  // The question comes with the row reserved and nothing pending.
  outcome = messages().ask(kProdMiniTitle, "Realmente desea eliminar estos datos?") ? BarcodeDeleteOutcome::Confirmed
                                                                                     : BarcodeDeleteOutcome::Declined;
}

// Checks nothing again: it relies on PDelBarra having confirmed this barcode and on the row still
// being reserved.
bool deleteBarcode(const Decimal& product, const std::string& barcode) {
  auto& del = db::Default().stmt("PDelBarra:4", "DELETE FROM LOTES WHERE Cod_prod = ? AND LoteCod = ?");
  return del.exec(product, barcode) == db::kOk;
}

}  // namespace nax::products::form
