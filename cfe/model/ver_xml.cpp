// The "Ver XML" screen's reading and its status query.
#include "cfe/model/ver_xml.h"

#include <algorithm>

#include "cfe/model/cfe_status_query.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/dgi_status.h"
#include "cfe/model/fiscal_lookups.h"
#include "common/fixed_text.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::cfe::model {

// The key is copied in before the read, so a record with `found` false still carries the DocuTip
// and DocuNro asked for. The LEFT JOIN keeps a document whose customer has no row.
VerXmlRecord loadVerXml(const std::string& docuTip, int docuNro) {
  VerXmlRecord r;
  r.DocuTip = docuTip;
  r.DocuNro = docuNro;
  auto& q = db::Default().stmt("WVerXML:1",
                               "SELECT D.DocuFchEmi, E.Nom_deudor, D.DocuStatDG, D.DocuIdResp, D.DocuFirmaT, "
                               "D.DocuXML FROM DOCUME D LEFT JOIN DEUDOR E ON E.Nro_deudor = D.Nro_deudor "
                               "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (q.exec(docuTip, docuNro) == db::kOk) {
    r.found = true;
    r.DocuFchEmi = q.date(0);
    r.Nom_deudor = q.s(1);
    r.DocuStatDG = q.num(2);
    r.DocuIdResp = q.d(3);
    r.DocuFirmaT = q.s(4);
    // The limit counts characters, not bytes, so a text with accented letters may take more than
    // kDocuXmlLimit bytes.
    r.DocuXML = common::cutChars(q.text(5), kDocuXmlLimit);
  }
  q.close();
  return r;
}

std::string consultaText(const std::string& reply, const std::string& stateMessage, const std::string& stampMessage) {
  // Two leading blanks stand where the status code would be, so such a reply counts as no answer
  // even if text follows.
  if (reply.empty() || reply.rfind("  ", 0) == 0) return "No hubo respuesta de DGI";
  return " Se ha recibido esta respuesta de la DGI\r" + reply + "\r" + trimBlanks(stateMessage) + "\r" + stampMessage;
}

void consultaVerXml(const std::string& docuTip, int docuNro, int shownState, const std::string& shownStamp) {
  int code = kNotElectronic;
  PgetE2(docuTip, code);
  // Codes from 101 up go on to the query; 100 itself is still refused.
  if (code <= 100) {
    messages().exclaim("Este Comprobante No es Electrónico");
    return;
  }
  std::string certificate;
  PGetCertEmp(certificate);
  if (certificate.empty()) {
    messages().exclaim("No se pudo realizar consulta a DGI");
    return;
  }
  std::string stateMessage, stampMessage, reply;
  PConsultaCFE(docuTip, docuNro, reply);
  // An empty reply gives an empty answer here, so neither state change below runs.
  const std::string answer = reply.substr(0, 2);
  // The test uses the state on the screen, not a fresh read of the document.
  if (answer == "AE" && shownState < DgiDocState::Accepted) PStatusDGI(docuTip, docuNro, "2", stateMessage);
  if (answer == "BE" && shownState >= DgiDocState::NotSigned) PStatusDGI(docuTip, docuNro, "-1", stateMessage);
  // The stamps are compared to the minute: seconds and the zone's offset
  // may be written otherwise by the authority.
  std::string stamp = getValue(gettoken(reply, "TS"));
  // Sixteen characters reach the minute: 2024-05-01T10:30:15 and 2024-05-01T10:30:42 count as
  // equal. A shorter received stamp is compared over its own length only.
  size_t n = std::min<size_t>(16, stamp.size());
  if (!stamp.empty() && shownStamp.substr(0, n) != stamp.substr(0, n))
    PFixDocuTS(docuTip, docuNro, stamp, stampMessage);
  messages().info("Consulta de Estado", consultaText(reply, stateMessage, stampMessage));
}

}  // namespace nax::cfe::model
