#include "products/form/code_checks.h"

#include "kernel/text.h"
#include "platform/core/esc_check.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::products::form {

void PExisteLote(const std::string& code, Decimal& holder) {
  holder = Decimal(0);
  if (trimBlanks(code).empty()) return;
  // A code several products hold gives the last one in this order, the
  // same on every engine.
  auto& q = db::Default().stmt("PExisteLote:1",
                               "SELECT LoteCod, Cod_prod FROM LOTES WHERE LoteCod = ? ORDER BY LoteCod, Cod_prod");
  EscCheck esc;
  for (int rc = q.exec(code); rc == db::kOk; rc = q.next()) {
    holder = q.d(1);
    if (esc.afterRow()) break;
  }
  q.close();
}

void PPExisAlter(const std::string& code, const Decimal& ownProduct, Decimal& otherHolder) {
  otherHolder = Decimal(0);
  if (trimBlanks(code).empty()) return;
  auto& q = db::Default().stmt(
      "PPExisAlter:1", "SELECT ProdCodAlt, Cod_prod FROM PRODUC WHERE ProdCodAlt = ? ORDER BY ProdCodAlt, Cod_prod");
  EscCheck esc;
  for (int rc = q.exec(code); rc == db::kOk; rc = q.next()) {
    const Decimal product = q.d(1);
    if (product != ownProduct) {
      otherHolder = product;
      break;
    }
    if (esc.afterRow()) break;
  }
  q.close();
}

void PArchivar(const Decimal& product, std::string& altCode) {
  auto& db = db::Default();
  auto& lock = db.stmt("PArchivar:1", "SELECT Cod_prod, ProdCodAlt FROM PRODUC WHERE Cod_prod = ? FOR UPDATE OF ProdCodAlt");
  const bool found = lock.exec(product) == db::kOk;
  const std::string stored = found ? lock.s(1) : "";
  lock.close();
  bool filed = true;
  if (found && !trimBlanks(stored).empty()) {
    // An extra barcode carries no lot data. A code the product holds as a
    // barcode already (duplicate key) stays the one row it is.
    auto& ins = db.stmt("PArchivar:2",
                        "INSERT INTO LOTES (Cod_prod, LoteCod, LoteMemo, LoteDes, LoteFchIni, LoteFchVto, LoteCant, "
                        "LoteStkP, LoteBlts, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0, 0)");
    const int rc = ins.exec(product, stored, "", "", Date(), Date(), Decimal(0), Decimal(0), "");
    filed = rc == db::kOk || rc == db::kDuplicate;
    if (filed) altCode.clear();
  }
  // A code the barcodes refused stays on the product rather than being lost.
  if (found && filed) {
    auto& clear = db.stmt("PArchivar:3", "UPDATE PRODUC SET ProdCodAlt = ? WHERE Cod_prod = ?");
    clear.exec("", product);
  }
  // The commit ends the lock in every case, found or not.
  db.commit();
}

void PGetProvNom(const Decimal& product, std::string& supplierName) {
  supplierName.clear();
  auto& db = db::Default();
  auto& p = db.stmt("PGetProvNom:1", "SELECT Cod_prod, DSTK_PROVE FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod");
  const long long supplier = p.exec(product) == db::kOk ? p.i(1) : 0;
  p.close();
  if (supplier <= 0) return;
  auto& a = db.stmt("PGetProvNom:2",
                    "SELECT Nro_acreed, Nom_acreed FROM ACREED WHERE Nro_acreed = ? ORDER BY Nro_acreed");
  if (a.exec(supplier) == db::kOk) supplierName = a.s(1);
  a.close();
}

}  // namespace nax::products::form
