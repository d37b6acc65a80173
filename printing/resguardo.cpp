// The e-Resguardo's reads. On its lines the product's ProdDetAbr is the
// withholding code, Por_iva the rate in percent and quantity × price the
// amount subject to withholding; amounts are rounded only for printing.
#include "printing/resguardo.h"

#include <map>

#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"
#include "printing/signed_cfe.h"

namespace nax::printing {

void readResguardo(const std::string& docuTip, int docuNro, Resguardo& r, PrintCancel& cancel) {
  r = Resguardo{};
  std::string folder;
  Ppathimag(kInvoiceFiles, folder);
  r.issuer = readIssuer();
  cfe::model::CaeData cae;
  cfe::model::PgetCAE(docuTip, docuNro, cae);
  auto& st = db::Default().stmt("RImpCFE4:1",
      "SELECT D.Nro_deudor, D.DocuFchEmi, D.DocuMoneda, D.DocuCotiza, D.SucuCod, D.DocuTotal, D.DocuFirmaF, "
      "D.DocuDigest, D.DocuComent, D.DocuAdenda, C.CateTip, C.DeuRazSoc, C.Nom_deudor, C.Ruc_deudor, "
      "C.Dir_deudor, L.Des_loc, P.Des_dep, S.Des_pais, M.Nom_moneda, D.DocuXML FROM DOCUME D "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc "
      "LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep LEFT JOIN PAISES S ON S.Cod_pais = C.Cod_pais "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda WHERE D.DocuTip = ? AND D.DocuNro = ?");
  // Leaving here keeps `exists` false with only the issuer filled; the caller has to test it
  // before using the header, rows or footer.
  if (st.exec(docuTip, docuNro) != db::kOk) return;
  r.exists = true;
  const int account = st.num(0);
  const Date issued = st.date(1);
  A4Header& h = r.header;
  // The rate date is the issue date itself, on reversals too; `rateDateOf` is not consulted.
  h.rate = exchangeRateText(st.d(3), st.num(2), issued);
  std::string found;
  PBscoFS(st.num(4), found, h.logo);
  const Decimal total = st.d(5);
  const std::string docuXml = st.text(19);
  const Date signedOn = st.date(6);
  const std::string digest = st.s(7);
  r.comment = st.s(8);
  r.adenda = trimBlanks(st.s(9));
  // No consumer box on an e-Resguardo: a taxpayer's box says "RUC
  // COMPRADOR", anyone else is named as the retained party: the name, then
  // the document the CFE carries with its kind.
  const SignedCfe cfe = readSignedCfe(docuXml);
  // A signed CFE decides by its own receiver document type, so a later change to the customer's
  // category does not alter the printed box. The category counts only while no CFE is present.
  const bool taxpayer = cfe.present ? cfe.receiverDocType == 2 : st.num(10) == 1;
  // 182 stands in when the CAE data gives no type above 0.
  h.receiverCaption = receiverCaption(cae.cfeType > 0 ? cae.cfeType : 182, taxpayer);
  const std::string raz = st.s(11);
  const std::string document = receiverDocument(docuXml, st.s(13));
  // The signed name comes first, then DeuRazSoc, then Nom_deudor when DeuRazSoc is blank.
  const std::string name = !cfe.receiverName.empty() ? cfe.receiverName : trimBlanks(raz).empty() ? st.s(12) : raz;
  const std::string place = trimBlanks(st.s(15)) + " " + trimBlanks(st.s(16)) + " " + trimBlanks(st.s(17));
  if (taxpayer) h.receiverLines = {document, name, st.s(14), place};
  else h.receiverLines = {name, receiverDocumentWithKind(cfe.receiverDocType, document), st.s(14), place};
  h.currency = st.s(18);
  PGetVDes(docuTip, h.typeDescription);
  h.series = cae.series;
  h.number = formatPicture(Decimal(docuNro), "9999999");
  h.terms3Caption = "Forma";
  h.dateCaption = "Fecha";
  h.date = issued.dmy();

  std::map<int, std::vector<std::string>> texts;
  readLineTexts(docuTip, docuNro, texts);
  // Any type whose first five characters are not "ERESG" is treated as a reversal.
  const bool reversal = docuTip.substr(0, 5) != "ERESG";
  // The first parameter is the customer's number, used in the join: it picks that customer's own
  // name for the product, which replaces Des_prod when not empty.
  auto& li = db::Default().stmt("RImpCFE4:2",
      "SELECT L.DocuNroLin, L.DocuCantid, L.Precio, L.Por_iva, P.ProdDetAbr, P.Des_prod, S.ProdSinon FROM DOCULI L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SINON S ON S.DeudNro = ? AND S.Cod_prod = L.Cod_prod "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? ORDER BY L.DocuNroLin");
  int count = 0;
  for (int rc = li.exec(account, docuTip, docuNro); rc == db::kOk && !cancel.cancelled(); rc = li.next()) {
    ++count;
    TableRow row;
    row.kind = TableRow::Withheld;
    row.code = li.s(4);
    row.description = li.s(6).empty() ? li.s(5) : li.s(6);
    // Quantity 2 at price 500 gives 1000 subject to withholding; a rate of 7 withholds 70, or -70
    // on a reversal.
    const Decimal subject = li.d(1) * li.d(2), withheld = subject * li.d(3) / Decimal(100);
    row.rate = formatPicture(li.d(3), "99.99");
    row.subject = formatPicture(subject.round(2), "999999999.99");
    // A reversal's item annuls the withholding: its value goes with the
    // minus sign the total carries.
    row.withheld = formatPicture((reversal ? -withheld : withheld).round(2), "999999999.99");
    r.rows.push_back(row);
    // The sum takes the unrounded values, so it can differ from the printed rows: three items of
    // 10.004 print as 10.00 each but total 30.01.
    r.totalWithheld += reversal ? -withheld : withheld;
    cancel.check();
    // `count` goes by reference and grows with each text, because the filling below needs the
    // number of rows really used.
    appendLineTexts(texts, li.num(0), r.rows, count, cancel);
  }
  // References follow the items only in a complete listing; after a cancel the table goes straight
  // to its closing rows.
  if (!cancel.cancelled())
    for (const CfeReference& ref : cfe.references) {
      ++count;
      r.rows.push_back(TableRow{TableRow::BoldText, "", referenceText(ref)});
    }
  // With 3 items, 1 text and 1 reference, `count` is 5 and 9 empty rows follow to reach 14.
  endTableRows(r.rows, count, kMinTableRows, cancel);
  r.total = formatPicture(r.totalWithheld.round(2), "999999999.99");

  // The footer is given the document's stored total, not the sum of the rows read, so a cancelled
  // listing does not change the amount passed.
  r.footer = fiscalFooter(r.issuer, cae, folder, docuTip, docuNro, total, signedOn, digest, docuXml);
}

}  // namespace nax::printing
