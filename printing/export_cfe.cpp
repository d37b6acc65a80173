// The export CFE's reads. A line whose product stands for an expense of the
// document's export folder ("CE...") prints among the totals, not as an
// item, and never counts toward the rows; every line's value (quantity to
// 2 decimals times price to 3, rounded to 2) enters the grand total.
#include "printing/export_cfe.h"

#include "kernel/amount_words.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"

namespace nax::printing {
namespace {

// Blanks at both ends go first, so text padded in the database is realigned, not pushed further
// right. Text of `width` or more comes back whole, never cut: "Flete" in 10 gets five leading
// blanks, in 4 it stays "Flete".
std::string rightJustified(const std::string& s, size_t width) {
  std::string t = trimBlanks(s);
  return t.size() >= width ? t : std::string(width - t.size(), ' ') + t;
}

}  // namespace

bool isExportCfeType(int t) { return t == 121 || t == 122 || t == 123 || t == 124 || t == 221 || t == 224; }

// Header first, then lines, then totals, since the line loop builds the sums the end formats. `e`
// is cleared on entry, so a reused one keeps no earlier rows. A cancel doesn't return early: the
// loop stops and the totals and footer are still filled from what was read.
void readExportCfe(const std::string& docuTip, int docuNro, ExportCfe& e, PrintCancel& cancel) {
  e = ExportCfe{};
  std::string folder;
  Ppathimag(kInvoiceFiles, folder);
  e.issuer = readIssuer();
  cfe::model::CaeData cae;
  cfe::model::PgetCAE(docuTip, docuNro, cae);
  // Columns are read by position below, so a new one belongs at the end, after DocuXML (30). The
  // left joins keep a document whose customer, folder or currency has no row.
  auto& st = db::Default().stmt("RImpCFE2:1",
      "SELECT D.Nro_deudor, D.CarpTipo, D.CarpNro, D.DocuDigest, D.DocuAdenda, D.DocuAfcTip, D.DocuAfcNro, "
      "D.DocuAfcFch, D.DocuTotal, D.SucuCod, D.DocuCotiza, D.DocuMoneda, D.DocuFchEmi, D.DocuFirmaF, "
      "D.DocuComent, C.CateTip, C.DeuRazSoc, C.Nom_deudor, C.Dir_deudor, C.DeudDir2, C.Cod_postal, C.Ruc_deudor, "
      "L.Des_loc, P.Des_dep, S.Des_pais, F.CarpNro4, F.CarpDes2, F.CarpDes3, M.Nom_moneda, M.Simbolo_mo, "
      "D.DocuXML FROM DOCUME D LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
      "LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep "
      "LEFT JOIN PAISES S ON S.Cod_pais = C.Cod_pais "
      "LEFT JOIN FOLDER F ON F.CarpTipo = D.CarpTipo AND F.CarpNro = D.CarpNro "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda WHERE D.DocuTip = ? AND D.DocuNro = ?");
  // No row and a failed read end alike: `exists` stays false, with only the issuer filled.
  if (st.exec(docuTip, docuNro) != db::kOk) return;
  e.exists = true;
  e.family = docuTip.substr(0, 2);
  const std::string& f = e.family;
  const int account = st.num(0);
  const std::string carpTipo = st.s(1);
  const int carpNro = st.num(2);
  const std::string digest = st.s(3), adenda = trimBlanks(st.s(4)), afcTip = st.s(5);
  const int afcNro = st.num(6);
  const Date afcDate = st.date(7);
  const Decimal total = st.d(8);
  const std::string docuXml = st.text(30);
  const Date issued = st.date(12), signedOn = st.date(13);
  e.comment = st.s(14);
  A4Header& h = e.header;
  const int category = st.num(15);
  h.receiverCaption = category == 1 ? "RUT COMPRADOR" : category == 2 ? "CONSUMO FINAL"
                                                                      : "Destinatario / Delivery Address";
  const std::string raz = st.s(16);
  // The name falls back to Nom_deudor when DeuRazSoc is blank. The last line joins the postal code
  // with the receiver's document number, where the one in the CFE's XML wins over the customer's
  // Ruc_deudor.
  h.receiverLines = {trimBlanks(raz).empty() ? st.s(17) : raz, st.s(18), st.s(19),
                     trimBlanks(st.s(22)) + " " + trimBlanks(st.s(23)) + " " + trimBlanks(st.s(24)),
                     st.s(20) + "  " + receiverDocument(st.text(30), st.s(21))};
  const std::string clause = st.s(25);
  h.terms3Caption = "Cláusula";
  h.terms3 = trimBlanks(clause).empty() ? "Comprobante" : clause;
  e.subtotalCaption = rightJustified(st.s(27), 60);
  e.totalCaption = rightJustified(st.s(26), 60);
  h.currency = st.s(28);
  e.symbol = st.s(29);
  // A stored rate above zero is used as it is; the date matters only for looking one up.
  h.rate = exchangeRateText(st.d(10), st.num(11), rateDateOf(docuTip, issued, afcDate));
  std::string found;
  PBscoFS(st.num(9), found, h.logo);
  PGetVDes(docuTip, h.typeDescription);
  h.series = cae.series;
  h.number = formatPicture(Decimal(docuNro), "9999999");
  h.dateCaption = "Fecha / Date";
  h.date = issued.dmy();

  array expenseProducts;
  int expenseCount = 0;
  // With any other folder the count stays 0 and each line is treated as goods.
  if (carpTipo.substr(0, 2) == "CE") PgetGtoP(carpTipo, carpNro, expenseProducts, expenseCount);

  auto words = [&] { return adenda + "\r\nSon:\r\n" + xLetra(total); };
  if (f == "FC" || f == "DC") {
    int form = 0;
    std::string instalments;
    cfe::model::PGetForma(docuTip, docuNro, form, instalments);
    e.adenda = adenda + "\r\nVencimientos:\r\n" + instalments;
  } else if (f == "NC" || f == "RE" || f == "ND") {
    // Cut or padded to 7, so the number after it starts in the same column whatever the type's
    // length.
    std::string t = afcTip.substr(0, 7);
    t.resize(7, ' ');
    e.adenda = adenda + "\r\nAsociado a " + t + formatField(Decimal(afcNro), 8, 0);
    if (f != "NC") {
      std::string address(30, ' ');
      PgetDirEntr(afcTip, afcNro, address);
      e.adenda += "\r\nDirección de Entrega: " + address;
    }
  } else {
    e.adenda = words();
  }

  std::map<int, std::vector<std::string>> texts;
  readLineTexts(docuTip, docuNro, texts);
  const bool priced = f == "FC" || f == "NC", quantities = f == "RE" || f == "ND";
  auto& li = db::Default().stmt("RImpCFE2:2",
      "SELECT L.DocuNroLin, L.Cod_prod, L.DocuCantid, L.Precio, P.Des_prod, M.Des_medida, S.ProdSinon FROM DOCULI L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM F ON F.Cod_famili = P.Cod_famili AND F.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = F.Cod_medida "
      "LEFT JOIN SINON S ON S.DeudNro = ? AND S.Cod_prod = L.Cod_prod "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? ORDER BY L.DocuNroLin");
  int count = 0, slots = 0;
  for (int rc = li.exec(account, docuTip, docuNro); rc == db::kOk && !cancel.cancelled(); rc = li.next()) {
    // Rounding before multiplying makes the value agree with the printed figures: 1.234 at 10.5555
    // becomes 1.23 x 10.556 = 12.98, where the raw product would give 13.03.
    const Decimal qty = li.d(2).round(2), price = li.d(3).round(3), value = (qty * price).round(2);
    e.grandTotal += value;
    if (expenseCount > 0 && xfind(expenseProducts, li.d(1), 1, expenseCount) > 0) {
      // An expense slot; a sixth and later expense line counts in the total
      // only.
      if (slots < kExpenseRowsShown) e.expenses[slots] = {trimBlanks(li.s(4)), formatPicture(value, "999999999.99"), e.symbol};
      ++slots;
      cancel.check();
      // The line's own texts are skipped with it.
      continue;
    }
    ++count;
    TableRow r;
    r.description = li.s(6).empty() ? li.s(4) : li.s(6);
    r.quantity = formatPicture(qty, "9999999.99");
    r.unit = li.s(5).substr(0, 4);
    if (priced) {
      r.kind = TableRow::Goods;
      r.price = formatPicture(price, "99999999.999");
      r.net = formatPicture(value, "999999999.99");
      e.goodsSubtotal += value;
      e.rows.push_back(r);
    } else if (quantities) {
      r.kind = TableRow::Quantity;
      e.rows.push_back(r);
    }
    cancel.check();
    // Called after the line's row is pushed, so its texts print beneath it; each text also raises
    // `count`.
    appendLineTexts(texts, li.num(0), e.rows, count, cancel);
  }
  // Lines that sum to zero, or none at all, give way to the total stored on the document. The
  // adenda is then rebuilt with the amount in words, replacing the instalments or associated
  // document set above.
  if (e.grandTotal.isZero()) {
    e.grandTotal = total;
    e.adenda = words();
  }
  // Texts count toward the minimum: 4 goods lines with 2 texts make 6, so 7 blank rows follow.
  // After a cancel the incomplete mark is added last.
  endTableRows(e.rows, count, kExportMinRows, cancel);
  if (cancel.cancelled())
    for (int i = 1; i < kExpenseRowsShown; ++i) e.expenses[i] = {};
  // An empty value marks an unused slot, which prints as zero. This has to follow the clearing
  // above, so that cleared slots get their zero too.
  for (ExpenseRow& x : e.expenses)
    if (x.value.empty()) x.value = formatPicture(Decimal(0), "999999999.99");
    else x.description = rightJustified(x.description, 40);
  e.totalsColumn = !quantities;
  e.subtotal = formatPicture(e.goodsSubtotal, "999999999.99");
  e.total = formatPicture(e.grandTotal, "999999999.99");

  // Takes the document's stored total, not the sum of the lines.
  e.footer = fiscalFooter(e.issuer, cae, folder, docuTip, docuNro, total, signedOn, digest, docuXml);
}

}  // namespace nax::printing
