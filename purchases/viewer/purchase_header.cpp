/*
 * Reads one purchase document by its three-part key and supplies the small rules that turn its
 * stored codes into what the header screen shows. The full read joins supplier, currency and users
 * into one struct; the status read touches the document table alone and so still answers when the
 * supplier row is missing. The remaining functions work on their arguments alone, with no database
 * access. Both reads close their statement on the found and the not-found path alike.
 */
#include "purchases/viewer/purchase_header.h"

#include <cstdio>

#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::viewer {

using confirm::typeIs;

PurchaseHeader readPurchaseHeader(const PurchaseKey& key) {
  PurchaseHeader h;
  auto& q = db::Default().stmt(
      "WcVerCab:1",
      "SELECT D.CDocuMoned, D.CDocuStatu, D.CDocuFchEm, M.Simbolo_mo, D.CDocuFcCot, D.CDocuAfcTi, D.CDocuAfcNr, "
      "D.CDocuAfcFc, D.CDocuAfFcC, D.C_NCRF_Nro, A.Nom_acreed, A.Ruc_acreed, D.SucuCod, D.CDocuDepos, D.Cod_sector, "
      "D.Cod_seccio, D.CDocuNeto, D.CDocuMerca, D.CDocuDto1, D.CDocuDto2, D.CDocuComet, D.CDocuCodIv, D.CDocuPorIv, "
      "D.CDocuIva, D.cOrdMModo, D.cOrdMargen, D.CDocuTotal, D.CDocuPend, D.CarpTipo, D.CarpNro, D.CDocuComen, "
      "D.CDocuCom2, D.CDocuCrFec, D.CDocuCrUsu, CR.UsuaNom, D.CDocuCoFec, D.CDocuCoUsu, CO.UsuaNom, D.CDocuApFec, "
      "D.CDocuApUsu, AP.UsuaNom, D.cDocuNCNro, D.CDocuFcCon, D.DREL_Inver "
      "FROM CDOCUM D JOIN ACREED A ON A.Nro_acreed = D.Nro_acreed "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned "
      "LEFT JOIN USUARI AP ON AP.UsuaCod = D.CDocuApUsu "
      "LEFT JOIN USUARI CO ON CO.UsuaCod = D.CDocuCoUsu "
      "LEFT JOIN USUARI CR ON CR.UsuaCod = D.CDocuCrUsu "
      "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ? "
      "ORDER BY D.CDocuTip, D.CDocuNro, D.Nro_acreed");
  // The key parts are bound in the order of the three question marks in the WHERE clause. When no
  // row comes back, h keeps its member defaults and found stays false.
  if (q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk) {
    h.found = true;
    // Columns are taken by position, so these assignments must keep the order of the SELECT list:
    // CDocuMoned is 0, CDocuStatu 1, Simbolo_mo 3. A column added in the middle needs its
    // assignment at the same place, or every later field shifts.
    int c = 0;
    h.CDocuMoned = q.num(c++);
    h.CDocuStatu = q.num(c++);
    h.CDocuFchEm = q.date(c++);
    h.Simbolo_mo = q.s(c++);
    h.CDocuFcCot = q.date(c++);
    h.CDocuAfcTi = q.s(c++);
    h.CDocuAfcNr = q.num(c++);
    h.CDocuAfcFc = q.date(c++);
    h.CDocuAfFcC = q.date(c++);
    h.C_NCRF_Nro = q.num(c++);
    h.Nom_acreed = q.s(c++);
    h.Ruc_acreed = q.s(c++);
    h.SucuCod = q.num(c++);
    h.CDocuDepos = q.num(c++);
    h.Cod_sector = q.num(c++);
    h.Cod_seccio = q.num(c++);
    h.CDocuNeto = q.d(c++);
    h.CDocuMerca = q.d(c++);
    h.CDocuDto1 = q.d(c++);
    h.CDocuDto2 = q.d(c++);
    h.CDocuComet = q.d(c++);
    h.CDocuCodIv = q.num(c++);
    h.CDocuPorIv = q.d(c++);
    h.CDocuIva = q.d(c++);
    h.cOrdMModo = q.s(c++);
    h.cOrdMargen = q.d(c++);
    h.CDocuTotal = q.d(c++);
    h.CDocuPend = q.d(c++);
    h.CarpTipo = q.s(c++);
    h.CarpNro = q.num(c++);
    h.CDocuComen = q.s(c++);
    h.CDocuCom2 = q.s(c++);
    h.CDocuCrFec = q.timestamp(c++);
    h.CDocuCrUsu = q.num(c++);
    h.creatorName = q.s(c++);
    h.CDocuCoFec = q.timestamp(c++);
    h.CDocuCoUsu = q.num(c++);
    h.confirmerName = q.s(c++);
    h.CDocuApFec = q.timestamp(c++);
    h.CDocuApUsu = q.num(c++);
    h.approverName = q.s(c++);
    h.cDocuNCNro = q.num(c++);
    h.CDocuFcCon = q.date(c++);
    h.DREL_Inver = q.d(c++);
  }
  q.close();
  return h;
}

bool readPurchaseStatus(const PurchaseKey& key, int& status) {
  auto& q = db::Default().stmt("WcVerCab:2",
                               "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                               "ORDER BY CDocuTip, CDocuNro, Nro_acreed");
  const bool found = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
  // Written only on success, so the caller's value survives a missing document.
  if (found) status = q.num(0);
  q.close();
  return found;
}

std::string statusLine(int status) {
  std::string sentence = confirm::statusSentence(status);
  return sentence.empty() ? kStatusLineText : sentence;
}

bool marginBasisItem(const std::string& code, int& item) {
  // The item is an index into kMarginBasisTexts: "P" gives 2, "Utilidad de la Política".
  if (code.empty() || code == " ") item = 0;
  else if (code == "O") item = 1;
  else if (code == "P") item = 2;
  else if (code == "N") item = 3;
  else return false;
  return true;
}

DueDatesScreen dueDatesScreen(const std::string& type) {
  for (const char* paying : {"PA", "NC", "SEÑA", "CCDO", "DEVO", "RESG"})
    if (typeIs(type, paying)) return DueDatesScreen::Paid;
  return DueDatesScreen::Own;
}

std::string stampText(const DateTime& stamp, bool seconds) {
  if (stamp.date.empty()) return "";
  // Sixteen bytes hold "23:59:59" and its terminator, nine in all.
  char time[16];
  if (seconds) std::snprintf(time, sizeof time, "%02d:%02d:%02d", stamp.hour, stamp.minute, stamp.second);
  else std::snprintf(time, sizeof time, "%02d:%02d", stamp.hour, stamp.minute);
  // With a date of eight characters the text takes 17 characters with seconds and 14 without, the
  // widths of the header's stamp fields.
  return stamp.date.dmy2() + " " + time;
}

}  // namespace nax::purchases::viewer
