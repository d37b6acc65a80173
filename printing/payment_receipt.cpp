// The payment receipt's reads: the company, the document with its customer
// and currency, and the instalments it paid (its rows as the associated
// document, paid above 0, in the order the database gives them).
#include "printing/payment_receipt.h"

#include "common/fixed_text.h"
#include "kernel/amount_words.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"

namespace nax::printing {
namespace {

// Brings a text to exactly `width` characters: a shorter one is filled with blanks, a longer one
// loses its tail. The instalment columns rely on this to stay aligned.
std::string left(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

void readPaymentReceipt(const std::string& docuTip, int docuNro, PaymentReceipt& r, PrintCancel& cancel) {
  // Starting from a blank receipt means a reused `r` keeps nothing of an earlier document. When
  // the document is not found, `exists` stays false and the header blank, yet the instalments
  // below are still read.
  r = PaymentReceipt{};
  r.issuer = readIssuer();
  cancel.check();
  // The LEFT JOINs keep the document's row even when its customer, place or currency has no row of
  // its own.
  auto& st = db::Default().stmt("RImpVPa:1",
      "SELECT D.DocuFchEmi, D.DocuAfcFch, D.DocuMoneda, D.DocuCotiza, D.DocuTotal, D.DocuComent, D.SucuCod, "
      "C.DeuRazSoc, C.Nom_deudor, C.Dir_deudor, C.DeudDir2, C.Cod_postal, C.Ruc_deudor, L.Des_loc, P.Des_dep, "
      "S.Des_pais, M.Nom_moneda, M.Simbolo_mo FROM DOCUME D "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc "
      "LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep LEFT JOIN PAISES S ON S.Cod_pais = C.Cod_pais "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (st.exec(docuTip, docuNro) == db::kOk) {
    r.exists = true;
    const Date issued = st.date(0), afcDate = st.date(1);
    const Decimal total = st.d(4);
    r.comment = st.s(5);
    A4Header& h = r.header;
    const std::string raz = st.s(7);
    // The name is DeuRazSoc, or Nom_deudor when that one holds only blanks.
    h.receiverLines = {trimBlanks(raz).empty() ? st.s(8) : raz, st.s(9), st.s(10),
                       trimBlanks(st.s(13)) + " " + trimBlanks(st.s(14)) + " " + trimBlanks(st.s(15)),
                       st.s(11) + "  " + st.s(12)};
    h.currency = st.s(16);
    r.symbol = st.s(17);
    // The series is characters 6 and 7 of the type without trailing blanks. The length test keeps
    // `substr` from throwing on a type shorter than five characters.
    h.series = docuTip.size() > 5 ? std::string(rtrimBlanks(docuTip.substr(5, 2))) : "";
    PGetVDes(docuTip, h.typeDescription);
    std::string found;
    PBscoFS(st.num(6), found, h.logo);
    h.rate = exchangeRateText(st.d(3), st.num(2), rateDateOf(docuTip, issued, afcDate));
    h.number = formatPicture(Decimal(docuNro), "9999999");
    h.terms3Caption = "Cláusula";
    h.dateCaption = "Fecha / Date";
    h.date = issued.dmy();
    r.total = formatPicture(total, "999999999.99");
    const std::string words = toUpper(xLetra(total));
    // The length test matters because `substr` throws when it starts past the end. For 100
    // characters of words the three pieces hold 80, 20 and none; whatever follows character 240 is
    // not printed.
    for (int i = 0; i < 3; ++i) r.words[i] = words.size() > size_t(i * 80) ? words.substr(i * 80, 80) : "";
    cancel.check();
  }
  r.instalments = "Vencimientos:\r\n";
  auto& v = db::Default().stmt("RImpVPa:2",
      "SELECT DocuTip, DocuNro, DocuFchVto, VencTipo, DocuPagado FROM VENCIM "
      "WHERE DocuAsoTip = ? AND DocuAsoNro = ? AND DocuPagado > 0 ORDER BY DocuAsoTip, DocuAsoNro");
  for (int rc = v.exec(docuTip, docuNro); rc == db::kOk; rc = v.next()) {
    // The widths are 7+1+7+1+8+1+3+13 = 41 with a date of 8 characters. Changing one field shifts
    // the columns after it.
    r.instalments += left(v.s(0), 7) + " " + common::rightAligned(v.num(1), 7) + " " + v.date(2).dmy2() + " " +
                     left(v.s(3), 3) + formatField(v.d(4), 13, 2) + "\r\n";
    // Asked only once the line is appended, so the list ends on a whole line.
    if (cancel.check()) break;
  }
  r.cancelled = cancel.cancelled();
}

}  // namespace nax::printing
