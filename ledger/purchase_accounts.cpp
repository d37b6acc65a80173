/*
 * Each lookup sets its output to a default first (0, or "N" for the flag) and replaces it only
 * from a row it has read, so a missing row and a failed read look alike to the caller. Statements
 * are closed on every path. The answer to a pending Esc matters only in PgetGasto's scan; the
 * other lookups discard it.
 */
#include "ledger/purchase_accounts.h"

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::ledger {

void PGetRubCom(int family, int subfamily, Decimal& account) {
  account = 0;
  if (!common::fitsSmallint(family)) return;
  auto& q = db::Default().stmt("PGetRubCom:1", "SELECT Com_imputa FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ?");
  if (q.exec(family, subfamily) == db::kOk) {
    account = q.d(0);
    messages().cancelRequested();
  }
  q.close();
}

void PImCGCI(const Decimal& product, int sector, Decimal& account) {
  account = 0;
  // A sector outside the column's range has no rule: only the product is
  // read, as for every sector.
  if (!common::fitsSmallint(sector)) {
    // Nothing is taken from this row: the account stays 0 whether or not the product exists.
    auto& prod = db::Default().stmt("PImCGCI:1", "SELECT Cod_famili, SFamCod FROM PRODUC WHERE Cod_prod = ?");
    if (prod.exec(product) == db::kOk) messages().cancelRequested();
    prod.close();
    return;
  }
  // The product's subfamily and the sector's rule for it in one reading: a
  // purchase entry asks it for every line.
  auto& rule = db::Default().stmt("PImCGCI:2",
                                  "SELECT S.SecImputac FROM PRODUC P LEFT JOIN SECIMP S ON S.Cod_sector = ? "
                                  "AND S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (rule.exec(sector, product) == db::kOk) {
    messages().cancelRequested();
    // The left join returns a row for a product without a rule too, with NULL here; lineAccount
    // then falls back on the subfamily's purchase account.
    if (!rule.isNull(0)) {
      if (rule.d(0).sign() > 0) account = rule.d(0);
      messages().cancelRequested();
    }
  }
  rule.close();
}

void PgetGasto(const Decimal& product, int& item) {
  item = 0;
  auto& q = db::Default().stmt("PgetGasto:1",
                               "SELECT CRubCod FROM PRRUBR WHERE CRubProdCo = ? ORDER BY CRubProdCo, CRubCod");
  // Ascending order makes the highest code win: 4, 7, 12 leaves 12, or 7 if the scan is cancelled
  // there.
  for (int rc = q.exec(product); rc == db::kOk; rc = q.next()) {
    item = q.num(0);
    if (messages().cancelRequested()) break;
  }
  q.close();
}

void PesGtoPr(const std::string& folderType, int folderNumber, int item, std::string& flag) {
  flag = "N";
  auto& q = db::Default().stmt("PesGtoPr:1",
                               "SELECT CRubCod FROM FLDRUB WHERE CarpTipo = ? AND CarpNro = ? AND CRubCod = ? "
                               "AND CRubPct = ?");
  // The read takes no lock, so reverseProvision tests the state again in its update.
  if (q.exec(common::cutChars(folderType, 4), folderNumber, item, Decimal(1)) == db::kOk) {
    flag = "S";
    messages().cancelRequested();
  }
  q.close();
}

}  // namespace nax::ledger
