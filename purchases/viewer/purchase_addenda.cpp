/*
 * Reads one document's addenda and short header in a single query, passing the stored text through
 * addendaShown so that callers get it ready for display.
 */
#include "purchases/viewer/purchase_addenda.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::purchases::viewer {

std::string addendaShown(const std::string& stored) {
  // Without a NUL, find returns npos and substr keeps the whole text. Cutting at the NUL first
  // keeps bytes after it out of the 2500 characters.
  return common::cutChars(std::string_view(stored).substr(0, stored.find('\0')), kAddendaWidth);
}

PurchaseAddenda readPurchaseAddenda(const PurchaseKey& key) {
  PurchaseAddenda a;
  auto& q = db::Default().stmt(
      "WcVerAdenda:1",
      "SELECT D.CDocuMoned, D.CDocuTip, D.CDocuNro, D.Nro_acreed, M.Simbolo_mo, D.CDocuFchEm, A.Nom_acreed, "
      "D.cDocuAdend FROM CDOCUM D JOIN ACREED A ON A.Nro_acreed = D.Nro_acreed "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned "
      "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ? ORDER BY D.CDocuTip, D.CDocuNro, D.Nro_acreed");
  if (q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk) {
    a.found = true;
    a.CDocuMoned = q.num(0);
    a.cDocuSimbM = q.s(4);
    a.CDocuFchEm = q.date(5);
    a.Nom_acreed = q.s(6);
    a.cDocuAdend = addendaShown(q.text(7));
  }
  q.close();
  return a;
}

}  // namespace nax::purchases::viewer
