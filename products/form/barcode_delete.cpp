#include "products/form/barcode_delete.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "products/form/cobol_queue.h"
#include "products/form/product_save.h"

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

void PDelBarra(const Decimal& product, const std::string& barcode, BarcodeDeleteOutcome& outcome) {
  auto& db = db::Default();
  auto& lock = db.stmt("PDelBarra:1", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? FOR UPDATE");
  const int rc = lock.tryExec(product, barcode);
  const std::string stored = rc == db::kOk ? lock.s(0) : barcode;
  lock.close();
  if (rc == db::kLocked) {
    commitBeforeBox();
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
    commitBeforeBox();
    messages().exclaim("Eliminación no válida, hay información en Pieza");
    outcome = BarcodeDeleteOutcome::Pieces;
    return;
  }
  if (referred(db.stmt("PDelBarra:3", "SELECT Cod_deposi FROM LOTDEP WHERE Cod_prod = ? AND LoteCod = ?"), product,
               stored)) {
    commitBeforeBox();
    messages().exclaim("Eliminación no válida, hay información en Lote en Depósito");
    outcome = BarcodeDeleteOutcome::DepotStock;
    return;
  }
  // The question comes with the lock given up; the delete then takes the
  // row again.
  commitBeforeBox();
  if (!messages().ask(kProdMiniTitle, "Realmente desea eliminar estos datos?")) {
    outcome = BarcodeDeleteOutcome::Declined;
    return;
  }
  // The row goes first: the external system hears only of a deletion that
  // was made, never of one the database refused.
  auto& del = db.stmt("PDelBarra:4", "DELETE FROM LOTES WHERE Cod_prod = ? AND LoteCod = ?");
  if (del.exec(product, stored) != db::kOk) {
    outcome = BarcodeDeleteOutcome::Refused;
    return;
  }
  PBorrarBar(product, stored);
  outcome = BarcodeDeleteOutcome::Deleted;
}

}  // namespace nax::products::form
