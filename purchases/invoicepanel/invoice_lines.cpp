/*
 * Reads a document's lines joined with their header, supplier and product data, and streams them
 * to a callback in grid order. Header values repeat in the rows and are overwritten as the walk
 * goes on, so the last row read decides them. The bookkeeping gathered on the way tells the panel
 * where line navigation starts and ends and whether confirmation must be refused.
 */
#include "purchases/invoicepanel/invoice_lines.h"

#include "platform/db/connection.h"

namespace nax::purchases::invoicepanel {

// The rate is a percentage: 99.99 at 22 gives 121.9878, returned as 121.99.
Decimal lineSubtotal(const Decimal& net, const Decimal& vatRate) {
  return (net * (Decimal(1) + vatRate / Decimal(100))).round(2);
}

void loadInvoiceLines(const InvoiceKey& key, InvoiceHeader& header, LoadBookkeeping& kept,
                      const std::function<void(const InvoiceLineRow&)>& add) {
  // The bookkeeping starts afresh on every load, but the header does not: without rows the caller
  // keeps its earlier values.
  kept = LoadBookkeeping();
  // Product, family and currency are LEFT JOINs, so a freight line with product 0 still appears.
  // Lines of equal "Seq" fall back to line number order.
  auto& q = db::Default().stmt(
      "WvrkCFactur:1",
      "SELECT L.CDocuNroLi, L.Cod_prod, P.Des_prod, L.CDocuCanti, L.CPrecio, L.CDocuBoniL, L.CDocuDescL, L.CPor_iva, "
      "L.CDocuNetoL, P.ProdMargen, L.cLinMargen, L.Cod_deposi, L.CDocuCantF, L.CDocuIvaLi, P.ProdMastCo, "
      "F.Des_famili, S.SFamDesc, D.CDocuUltLi, D.CLinTUltNr, D.CDocuTotal, D.CDocuComet, D.CDocuMerca, D.CDocuIva, "
      "D.CDocuNeto, D.CDocuDto1, D.CDocuDto2, D.CDocuAfcTi, D.CDocuAfcNr, D.CDocuMoned, M.Simbolo_mo, A.Nom_acreed, "
      "D.CDocuFchEm, D.CDocuDepos, D.CDocuComen, D.CDocuCom2, D.SucuCod, D.Cod_sector, D.Cod_seccio, D.CarpTipo, "
      "D.CarpNro, D.CDocuStatu FROM CDOCUL L "
      "JOIN ACREED A ON A.Nro_acreed = L.Nro_acreed "
      "JOIN CDOCUM D ON D.CDocuTip = L.CDocuTip AND D.CDocuNro = L.CDocuNro AND D.Nro_acreed = L.Nro_acreed "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN FAMILI F ON F.Cod_famili = P.Cod_famili "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? "
      "ORDER BY L.CDocuTip, L.CDocuNro, L.Nro_acreed, L.CDocuCantF, L.CDocuNroLi");
  int added = 0;
  for (int rc = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed); rc == db::kOk; rc = q.next()) {
    InvoiceLineRow r;
    // Columns are taken by position, so the assignments below must follow the SELECT list exactly;
    // a column added or moved there has to be added or moved here too.
    int c = 0;
    r.CDocuNroLi = q.num(c++);
    r.Cod_prod = q.d(c++);
    r.Des_prod = q.s(c++);
    r.CDocuCanti = q.d(c++).round(3);
    r.CPrecio = q.d(c++).round(4);
    r.CDocuBoniL = q.d(c++).round(2);
    r.CDocuDescL = q.d(c++).round(2);
    r.CPor_iva = q.d(c++).round(2);
    r.CDocuNetoL = q.d(c++).round(2);
    r.ProdMargen = q.d(c++).round(2);
    r.cLinMargen = q.d(c++).round(2);
    r.Cod_deposi = q.num(c++);
    r.CDocuCantF = q.d(c++).round(3);
    r.CDocuIvaLi = q.num(c++);
    r.ProdMastCo = q.d(c++);
    r.Des_famili = q.s(c++);
    r.SFamDesc = q.s(c++);
    header.CDocuUltLi = q.num(c++);
    header.CLinTUltNr = q.num(c++);
    header.CDocuTotal = q.d(c++);
    header.CDocuComet = q.d(c++);
    header.CDocuMerca = q.d(c++);
    header.CDocuIva = q.d(c++);
    header.CDocuNeto = q.d(c++);
    header.CDocuDto1 = q.d(c++);
    header.CDocuDto2 = q.d(c++);
    header.CDocuAfcTi = q.s(c++);
    header.CDocuAfcNr = q.num(c++);
    header.CDocuMoned = q.num(c++);
    header.Simbolo_mo = q.s(c++);
    header.Nom_acreed = q.s(c++);
    header.CDocuFchEm = q.date(c++);
    header.CDocuDepos = q.num(c++);
    header.CDocuComen = q.s(c++);
    header.CDocuCom2 = q.s(c++);
    header.SucuCod = q.num(c++);
    header.Cod_sector = q.num(c++);
    header.Cod_seccio = q.num(c++);
    header.CarpTipo = q.s(c++);
    header.CarpNro = q.num(c++);
    header.CDocuStatu = q.num(c++);

    if (kept.firstLine == 0) kept.firstLine = r.CDocuNroLi;
    kept.lastLine = r.CDocuNroLi;
    r.subtotal = lineSubtotal(r.CDocuNetoL, r.CPor_iva);
    if (r.Cod_prod.isZero()) kept.lineWithoutProduct = true;
    // Row 10001 has already updated header and bookkeeping when the walk stops, but it is not
    // handed over.
    if (added == kMaxGridLines) {
      kept.overflow = true;
      break;
    }
    ++added;
    // The callback runs while the statement is still open.
    add(r);
  }
  q.close();
}

}  // namespace nax::purchases::invoicepanel
