/*
 * Checks and writes one product row inside the caller's transaction. PGrabProd asks saveRefused
 * first and goes on to storeProduct only when nothing refuses, while a caller that has already
 * asked may call storeProduct directly. The checks only read; a failed write rolls back whatever
 * the transaction holds, and a successful one is left for the caller to commit.
 */
#include "products/form/product_save.h"

#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::form {

// Alternate codes are searched first and barcodes only when no other product turns up there. Each
// query leaves out the product itself, so its own code is no conflict, and takes the lowest
// product code when several hold it.
Decimal alternateCodeOwner(const Decimal& product, const std::string& code) {
  if (trimBlanks(code).empty()) return 0;
  auto& db = db::Default();
  Decimal owner = 0;
  auto& alt = db.stmt("alternateCodeOwner:1",
                      "SELECT Cod_prod FROM PRODUC WHERE ProdCodAlt = ? AND Cod_prod <> ? ORDER BY Cod_prod LIMIT 1");
  if (alt.exec(code, product) == db::kOk) owner = alt.d(0);
  alt.close();
  if (owner > Decimal(0)) return owner;
  auto& lot = db.stmt("alternateCodeOwner:2",
                      "SELECT Cod_prod FROM LOTES WHERE LoteCod = ? AND Cod_prod <> ? ORDER BY Cod_prod LIMIT 1");
  if (lot.exec(code, product) == db::kOk) owner = lot.d(0);
  lot.close();
  return owner;
}

// The alternate code is tested for inserts and updates alike, the product code only for inserts.
// Only kNoMoreRows lets an insert pass, so a lookup that fails refuses it as well.
std::string saveRefusal(const ShortProduct& p, bool insert) {
  if (alternateCodeOwner(p.code, p.alternate) > Decimal(0)) return "Este Código Alternativo Pertenece a otro Producto";
  if (!insert) return "";
  auto& q = db::Default().stmt("PGrabProd:3", "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = ?");
  const int rc = q.exec(p.code);
  q.close();
  return rc == db::kNoMoreRows ? "" : "Ya existe el registro";
}

bool saveRefused(const ShortProduct& p, bool insert) {
  const std::string refusal = saveRefusal(p, insert);
  if (!refusal.empty()) messages().exclaim(refusal);
  return !refusal.empty();
}

void PGrabProd(const ShortProduct& p, bool insert, bool& saved) {
  saved = false;
  if (saveRefused(p, insert)) return;
  storeProduct(p, insert, saved);
}

void storeProduct(const ShortProduct& p, bool insert, bool& saved) {
  saved = false;
  auto& db = db::Default();
  if (insert) {
    auto& ins = db.stmt(
        "PGrabProd:1",
        "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
        "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod, ProdComent, FabrCod, BSERCod, ProdGrupCo, ProdFactor, "
        "Prod_fecha, ProdIMEBA, PridUPre, ProdMult, ProdUCOMFe, ProdMastCo, ProdPeso, PesoMapa, ProdVol, ColrCod, "
        "VariNro, TalleNro, OrigNro, PartiCod, ProdTR, Stkmin_pro, Stkmax_pro, ProdStkMed, Cosdo_prod, Cosme_prod, "
        "Cosmn_prod, Ucodo_prod, Ucomn_prod, Ucomo_prod, ProdReinE, ProdReUT, DSTK_CORTA, DSTK_CONT_, DSTK_IVA, "
        "DSTK_CANT_, DSTK_PRECA, DSTK_MEDPU, DSTK_SIGUE, DSTK_DECIM, DSTK_FECUL, DSTK_BAJA_, DSTK_ABIER, "
        "DSTK_PRECI, DSTK_COLEC, DSTK_COD_B, DSTK_DIFPR, Stk_prod, UCOMCant, UCOMMon) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, 0, 0, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, '', '', '', 0, 0, '', '', '', '', ?, '', '', '', '', '', 0, 0, 0, 0)");
    // Values follow the order of the placeholders: eleven from the form, then three empty dates
    // for Prod_fecha, ProdUCOMFe and DSTK_FECUL. A new column needs its value at the same position
    // in the list, or the later ones shift.
    const int rc = ins.exec(p.code, p.description, p.alternate, p.assigned, p.margin, p.packing, p.abbreviation,
                            p.labelKind, p.supplier, p.family, p.subfamily, Date(), Date(), Date());
    if (rc != db::kOk) {
      db.rollback();
      // Reached when another station stores the code between saveRefusal's lookup and this insert;
      // the table's key has the last word.
      if (rc == db::kDuplicate) messages().exclaim("Ya existe el registro");
      return;
    }
  } else {
    // The form holds the row's reservation: only a station writing it
    // without one (for a moment) keeps the update waiting.
    auto& upd = db.stmt("PGrabProd:2",
                        "UPDATE PRODUC SET Des_prod = ?, ProdCodAlt = ?, DSTK_COD_P = ?, ProdMargen = ?, "
                        "DSTK_FEMPA = ?, ProdDetAbr = ?, DSTK_TIPET = ?, DSTK_PROVE = ?, Cod_famili = ?, "
                        "SFamCod = ? WHERE Cod_prod = ?");
    // The product code is bound last here, for the WHERE, whereas the insert binds it first.
    const int rc = upd.exec(p.description, p.alternate, p.assigned, p.margin, p.packing, p.abbreviation,
                            p.labelKind, p.supplier, p.family, p.subfamily, p.code);
    if (rc != db::kOk) {
      // The text is taken before the rollback, so that nothing the rollback does to the connection
      // or statement can change it.
      const std::string refusal = rc == db::kLocked ? "Registro reservado por otro" : upd.lastError();
      db.rollback();
      messages().exclaim(refusal);
      return;
    }
  }
  // True says only that the statement succeeded; the row is lost if the caller rolls back instead
  // of committing.
  saved = true;
}

}  // namespace nax::products::form
