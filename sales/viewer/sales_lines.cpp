/*
 * Reads a sales document for the lines screen in two independent steps: loadLinesHeader returns
 * the header as one value, and loadSalesLines hands the lines one by one to a callback. Neither
 * keeps anything between calls.
 */
#include "sales/viewer/sales_lines.h"

#include "platform/db/connection.h"
#include "sales/viewer/sales_header.h"

namespace nax::sales_viewer {

// A folder type shorter than two characters, or empty, does not match.
bool exportFolder(const std::string& folderType) { return folderType.compare(0, 2, "CE") == 0; }

// Currency and customer are left joins, so a header lacking either row is still found. If the
// document itself is missing, `found` stays false and the fields keep their defaults.
LinesHeader loadLinesHeader(const std::string& type, int number) {
  LinesHeader h;
  auto& q = db::Default().stmt(
      "WvVerLin:1",
      "SELECT D.DocuMoneda, D.CarpTipo, D.DocuStatus, D.DocuFchEmi, M.Simbolo_mo, D.DocuAfcTip, D.DocuAfcNro, "
      "D.DocuAfcFch, D.Nro_deudor, E.Nom_deudor, E.Cod_corred, D.DocuNeto, D.DocuMerca, D.DocuIva, D.DocuDto1, "
      "D.DocuDto2, D.DocuRecarg, D.DocuTotal, D.DocuPend, D.DocuComent FROM DOCUME D "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda "
      "LEFT JOIN DEUDOR E ON E.Nro_deudor = D.Nro_deudor "
      "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (q.exec(type, number) == db::kOk) {
    h.found = true;
    h.DocuMoneda = q.num(0);
    h.CarpTipo = q.s(1);
    h.DocuStatus = q.num(2);
    h.DocuFchEmi = q.date(3);
    h.DocuSimbMo = q.s(4);
    h.DocuAfcTip = q.s(5);
    h.DocuAfcNro = q.num(6);
    h.DocuAfcFch = q.date(7);
    h.Nro_deudor = q.num(8);
    h.Nom_deudor = q.s(9);
    h.Cod_corred = q.num(10);
    h.DocuNeto = q.d(11);
    h.DocuMerca = q.d(12);
    h.DocuIva = q.d(13);
    h.DocuDto1 = q.d(14);
    h.DocuDto2 = q.d(15);
    h.DocuRecarg = q.d(16);
    h.DocuTotal = q.d(17);
    h.DocuPend = q.d(18);
    h.DocuComent = q.s(19);
    h.stat = statusShown(h.DocuStatus, h.DocuPend, h.DocuTotal);
  }
  q.close();
  return h;
}

// The inner join on the header means that lines without one never reach `add`. A missing product
// only leaves its description unfilled.
void loadSalesLines(const std::string& type, int number, const std::function<bool(const SalesLine&)>& add) {
  auto& q = db::Default().stmt(
      "W19302",
      "SELECT L.DocuNroLin, L.Cod_prod, P.Des_prod, L.Cod_deposi, L.DocuCantid, L.Precio, L.DLinPlazo, L.DLinVend, "
      "L.DLinDevoPr, L.DLinDevoRe, L.Precio2 FROM DOCULI L "
      "JOIN DOCUME D ON D.DocuTip = L.DocuTip AND D.DocuNro = L.DocuNro "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? ORDER BY L.DocuTip, L.DocuNro, L.DocuNroLin");
  for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next()) {
    // Each pass builds a new line that ends with the pass, so `add` must copy whatever it wants to
    // keep.
    SalesLine l;
    l.DocuNroLin = q.num(0);
    l.Cod_prod = q.d(1);
    l.Des_prod = q.s(2);
    l.Cod_deposi = q.num(3);
    l.DocuCantid = q.d(4);
    l.Precio = q.d(5);
    l.DLinPlazo = q.num(6);
    l.DLinVend = q.num(7);
    l.DLinDevoPr = q.d(8);
    l.DLinDevoRe = q.d(9);
    l.Precio2 = q.d(10);
    // The refused line is the last one handed over. Leaving by break, not return, still closes the
    // statement below.
    if (!add(l)) break;
  }
  q.close();
}

}  // namespace nax::sales_viewer
