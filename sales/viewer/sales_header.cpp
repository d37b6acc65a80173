/*
 * Loads one sales document and derives what its header screen shows. loadSalesHeader copies the
 * joined row into the record, closes that query, and then works out the sub-customer, the recorded
 * salesman, the status, the folder captions and the DGI sentence from the record. PGetCorHis,
 * statusShown, electronicType and dgiStatusText each supply one of those values. A document that
 * is not found returns before any of this, with the view's defaults.
 */
#include "sales/viewer/sales_header.h"

#include <utility>

#include "cfe/model/dgi_status.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/db/connection.h"

namespace nax::sales::viewer {

// The name is cleared first, so a code outside the smallint range or without a row leaves it empty
// rather than holding an earlier name. User names are cut to 10 characters, salesman names to 30.
void PGetCorHis(int code, std::string& name) {
  name.clear();
  if (!common::fitsSmallint(code)) return;
  int pilu = 0;
  common::PesPilun(pilu);
  if (pilu == 1) {
    auto& u = db::Default().stmt("PGetCorHis:1", "SELECT UsuaNom FROM USUARI WHERE UsuaCod = ?");
    if (u.exec(code) == db::kOk) name = common::cutChars(u.s(0), 10);
    u.close();
  } else {
    auto& c = db::Default().stmt("PGetCorHis:2", "SELECT Nom_corred FROM CORRED WHERE Cod_corred = ?");
    if (c.exec(code) == db::kOk) name = common::cutChars(c.s(0), 30);
    c.close();
  }
}

// With a total of 100, a status 0 document with 40 pending shows 1 and one with 100 pending shows
// 0. A status of -1 stays -1 whatever is pending.
int statusShown(int docuStatus, const Decimal& pending, const Decimal& total) {
  return docuStatus == 0 && pending < total ? 1 : docuStatus;
}

// The length is tested first, so a type of four characters or fewer is not electronic and its
// fifth is never read.
bool electronicType(std::string_view type) { return type.size() >= 5 && type[4] != ' '; }

namespace {

// The words of the element named `name`, as a person reads them: its text
// without the tags (of the element and of those nested in it), the pieces
// parted by one blank, the five XML escapes read back.
std::string elementWords(const std::string& xml, std::string_view name) {
  const std::string element = gettoken(xml, name, 1);
  std::string words;
  // `gap` remembers that a tag or white space was passed since the last character written. Nested
  // elements holding "Falta" and "RUT" thus come out as "Falta RUT", not run together.
  bool inTag = false, gap = false;
  for (size_t i = 0; i < element.size(); ++i) {
    const char c = element[i];
    if (inTag) {
      inTag = c != '>';
      if (!inTag) gap = true;
      continue;
    }
    if (c == '<') {
      inTag = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      gap = true;
      continue;
    }
    // The blank is written only when another character follows, so runs shrink to one and the
    // result has none at either end.
    if (gap && !words.empty()) words += ' ';
    gap = false;
    if (c == '&') {
      // Each escape is read back once and its character goes straight to the result, so an escaped
      // angle bracket is kept as text and does not start a tag.
      static constexpr std::pair<std::string_view, char> kEscapes[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool read = false;
      for (const auto& [escape, letter] : kEscapes)
        if (std::string_view(element).substr(i, escape.size()) == escape) {
          words += letter;
          // The loop's own increment adds the last step: a four-character escape at 10 sets i to
          // 13, and the next pass starts at 14.
          i += escape.size() - 1;
          read = true;
          break;
        }
      if (read) continue;
    }
    // An ampersand that starts none of the five escapes also lands here and is kept as it stands.
    words += c;
  }
  return words;
}

}  // namespace

std::string dgiStatusText(int statusDG, std::string_view xml) {
  const std::string text = trimSpace(xml);
  using State = cfe::model::DgiDocState;
  switch (statusDG) {
    // The reasons are told in words: the stored elements' tags are no text
    // for the person at the screen.
    case State::NotSigned: return "Sin Firmar. " + elementWords(text, "Motivos");
    case State::Signed:
      // A signed document counts as sent once its stored XML holds a Token element.
      return gettoken(text, "Token", 1).empty() ? "Firmado. Sin Enviar" : "Enviado. Aguardando Respuesta";
    case State::Accepted: return "Comprobante Aceptado por DGI";
    case State::Rejected: return "Comprobante RECHAZADO por DGI. " + elementWords(text, "Glosa");
    case State::EnvelopeRejected: return "Sobre RECHAZADO por DGI. " + elementWords(text, "MotivosRechazo");
    case State::RejectedCloned: return "Comprobante Rechazado y Clonado para Reenviar";
    default: return "";
  }
}

// The type and number asked for are stored before the query, so they are there even when `found`
// is false.
HeaderView loadSalesHeader(const std::string& type, int number) {
  HeaderView v;
  v.rec.DocuTip = type;
  v.rec.DocuNro = number;
  auto& q = db::Default().stmt(
      "WvVerCab:1",
      "SELECT D.DocuMoneda, D.DocuTip, D.DocuNro, D.DocuSCli, D.Nro_deudor, D.DocuStatus, D.DocuXML, D.DocuRango, "
      "D.DocuFirmaF, D.DocuFirmaT, D.DocuIdResp, D.DocuStatDG, D.DocuBROU, D.DocuDUA, D.CarpNro, D.CarpTipo, "
      "D.DocuNAsie, D.DocuCorr, D.DocuComent, D.DocuPend, D.DocuTotal, D.DocuIva, D.DocuPorIva, D.DocuCodIva, "
      "D.DocuRecarg, D.DocuDto2, D.DocuDto1, D.DocuMerca, D.DocuNeto, D.DocuForm, D.SucuCod, D.DocuDeposi, "
      "C.Nom_corred, E.Cod_corred, E.Ruc_deudor, E.Nom_deudor, D.DocuAfcFch, D.DocuAfcNro, D.DocuAfcTip, "
      "M.Simbolo_mo, D.DocuFchEmi FROM DOCUME D "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda "
      "LEFT JOIN DEUDOR E ON E.Nro_deudor = D.Nro_deudor "
      "LEFT JOIN CORRED C ON C.Cod_corred = E.Cod_corred "
      "WHERE D.DocuTip = ? AND D.DocuNro = ? ORDER BY D.DocuTip, D.DocuNro LIMIT 1");
  if (q.exec(type, number) != db::kOk) {
    q.close();
    return v;
  }
  SalesHeader& r = v.rec;
  r.DocuMoneda = q.num(0);
  r.DocuSCli = q.num(3);
  r.Nro_deudor = q.num(4);
  r.DocuStatus = q.num(5);
  // The XML is cut here, and dgiStatusText below searches this cut text.
  r.DocuXML = q.text(6).substr(0, kXmlLimit);
  r.DocuRango = q.s(7);
  r.DocuFirmaF = q.date(8);
  r.DocuFirmaT = q.s(9);
  r.DocuIdResp = q.d(10);
  r.DocuStatDG = q.num(11);
  r.DocuBROU = q.s(12);
  r.DocuDUA = q.s(13);
  r.CarpNro = q.num(14);
  r.CarpTipo = q.s(15);
  r.DocuNAsie = q.num(16);
  r.DocuCorr = q.num(17);
  r.DocuComent = q.s(18);
  r.DocuPend = q.d(19);
  r.DocuTotal = q.d(20);
  r.DocuIva = q.d(21);
  r.DocuPorIva = q.d(22);
  r.DocuCodIva = q.num(23);
  r.DocuRecarg = q.d(24);
  r.DocuDto2 = q.d(25);
  r.DocuDto1 = q.d(26);
  r.DocuMerca = q.d(27);
  r.DocuNeto = q.d(28);
  r.DocuForm = q.num(29);
  r.SucuCod = q.num(30);
  r.DocuDeposi = q.num(31);
  r.Nom_corred = q.s(32);
  r.Cod_corred = q.num(33);
  r.Ruc_deudor = q.s(34);
  r.Nom_deudor = q.s(35);
  r.DocuAfcFch = q.date(36);
  r.DocuAfcNro = q.num(37);
  r.DocuAfcTip = q.s(38);
  r.DocuSimbMo = q.s(39);
  r.DocuFchEmi = q.date(40);
  q.close();
  v.found = true;

  // There are three outcomes: a positive code in the smallint range is looked up, a code of 0 or
  // less gives one blank, and a larger code leaves the name empty.
  if (r.DocuSCli > 0 && common::fitsSmallint(r.DocuSCli)) {
    auto& s = db::Default().stmt("WvVerCab:2",
                                 "SELECT Nro_deudor, SCliNro, SCliNom FROM SUBCLI WHERE Nro_deudor = ? AND SCliNro = ? "
                                 "LIMIT 1");
    if (s.exec(r.Nro_deudor, r.DocuSCli) == db::kOk) v.SCliNom = s.s(2);
    s.close();
  } else if (r.DocuSCli <= 0) {
    v.SCliNom = " ";
  }
  if (r.DocuCorr > 0) PGetCorHis(r.DocuCorr, v.DocuCorNombre);
  // This needs the status, pending amount and total already copied; the record keeps the stored
  // status and only `stat` changes.
  v.stat = statusShown(r.DocuStatus, r.DocuPend, r.DocuTotal);

  const std::string folder = r.CarpTipo.substr(0, 2);
  v.duaShown = folder == "CE";
  if (folder == "CE") {
    v.brouCaption = "País";
  } else if (folder == "GE") {
    v.brouCaption = "Nro. gestión";
  } else {
    // Only the visibility changes here; brouCaption keeps its default text.
    v.brouShown = false;
  }

  v.dgiShown = electronicType(r.DocuTip);
  // For a type that is not electronic the sentence stays empty, whatever DGI status is stored.
  if (v.dgiShown) v.TextoDGI = dgiStatusText(r.DocuStatDG, r.DocuXML);
  return v;
}

}  // namespace nax::sales::viewer
