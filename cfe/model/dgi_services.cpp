// The tax authority's services: the signed SOAP request, the post and the
// element of the answer.
#include "cfe/model/dgi_services.h"

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "cfe/model/crypto_session.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/net/soap.h"
#include "cfe/model/signature.h"
#include "platform/pki/pki.h"
#include "platform/pki/xml.h"

namespace nax::cfe::model {
namespace {

// These identifiers are written into the signed parts of the request, so changing a single
// character changes the digest or the signature.
const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";
const char* kSoap = "http://schemas.xmlsoap.org/soap/envelope/";
const char* kWsu = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char* kWsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char* kX509v3 = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
const char* kB64 = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const char* kXsd = "http://www.w3.org/2001/XMLSchema";
const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
const char* kExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";
const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
const char* kNoWebServices = "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices";

// One service operation. The reception flag decides three things: which address is used, whether
// the payload is escaped, and whether the answer is unpacked as a document of its own.
struct Operation {
  const char* code;
  bool reception;
  const char* action;  // after the namespace
  const char* element;
  const char* wrapperOpen;
  const char* wrapperClose;
  const char* answer;
};

// The codes must be in lower case, because operation() lowers the requested code before it
// compares.
const Operation kOperations[] = {
    {"sobre", true, "action/AWS_EFACTURA.EFACRECEPCIONSOBRE", "dgi:WS_eFactura.EFACRECEPCIONSOBRE",
     "<dgi:Datain><dgi:xmlData>", "</dgi:xmlData></dgi:Datain>", "xmlData"},
    {"reporte", true, "action/AWS_EFACTURA.EFACRECEPCIONREPORTE", "dgi:WS_eFactura.EFACRECEPCIONREPORTE",
     "<dgi:Datain><dgi:xmlData>", "</dgi:xmlData></dgi:Datain>", "xmlData"},
    {"estado", true, "action/AWS_EFACTURA.EFACCONSULTARESTADOENVIO", "dgi:WS_eFactura.EFACCONSULTARESTADOENVIO",
     "<dgi:Datain><dgi:xmlData>", "</dgi:xmlData></dgi:Datain>", "xmlData"},
    {"ruc", false, "action/AWS_eFactura_Consultas.EFACCONSULTARRUCEMISORES>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARRUCEMISORES", "<dgi:Consultarucemisores>", "</dgi:Consultarucemisores>",
     "Rucemisoresmail"},
    {"statcfe", false, "action/AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARESTADOCFE", "<dgi:Cfeid>", "</dgi:Cfeid>", "Ackconsultaestadocfe"},
    {"envios", false, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSCFE>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARENVIOSCFE", "<dgi:Cfeid>", "</dgi:Cfeid>", "Ackconsultaenvioscfe"},
    {"statrep", false, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE", "<dgi:Consultaenviosreporte>",
     "</dgi:Consultaenviosreporte>", "Ackconsultaenviosreporte"},
    {"resprep", false, "action/AWS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE", "<dgi:Consultarespuestareporte>",
     "</dgi:Consultarespuestareporte>", "Ackrepdiario"},
    {"diacfe", false, "action/AWS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS>",
     "dgi:WS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS", "<dgi:Consultacferecibidos>",
     "</dgi:Consultacferecibidos>", "Ackconsultacferecibidos"},
};

// The pointer refers to the static table and stays good for the whole run; an unknown code gives
// nullptr, which callers turn into an empty answer.
const Operation* operation(const std::string& code) {
  std::string c = toLower(code);
  for (const auto& op : kOperations)
    if (c == op.code) return &op;
  return nullptr;
}

std::string serviceNamespace() { return dgiServiceNamespace(); }

// A reception payload travels as the text of xmlData, escaped in full: the
// receiver's parser reads it back to the very bytes digested ("&" first,
// and a CR as a reference, since a literal CR would be read as LF).
std::string escapeText(const std::string& s) {
  // A single pass over the input means that the ampersands of the added entities are not escaped
  // again.
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#xD;"; break;
      default: out += ch;
    }
  }
  return out;
}

// The value is written as it stands, so it must not hold a quote or an ampersand.
std::string attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

// The address of a code: reception by the marker files, queries always
// the query endpoint. "" when the setting is blank.
std::string address(const Operation& op) {
  if (!op.reception)
    return settings().get(kDgiQuerySetting, "https://efactura.dgi.gub.uy:6440/efactura/ws_consultas");
  // The marker files are looked for in the working folder at each call, so adding or removing one
  // takes effect with the next request. When both are there, certification wins over test.
  std::error_code ec;
  if (std::filesystem::exists("_dgihomologacion.txt", ec))
    return settings().get(kDgiCertificationSetting, "https://efactura.dgi.gub.uy:6443/efactura/ws_certificacion");
  if (std::filesystem::exists("_dgiprueba.txt", ec))
    return settings().get(kDgiTestSetting, "https://efactura.dgi.gub.uy:6443/ePrueba/ws_eprueba");
  return settings().get(kDgiReceptionSetting, "https://efactura.dgi.gub.uy/efactura/ws_efactura");
}

std::string soapAction(const Operation& op) {
  std::string byDefault = serviceNamespace() + op.action;
  // Only a query's action can be replaced by a setting, for example "cfe.dgi.action.statcfe"; a
  // reception operation keeps the one from the table.
  if (op.reception) return byDefault;
  return settings().get(std::string("cfe.dgi.action.") + op.code, byDefault);
}

std::string dump(const pki::XmlNode& node) {
  xmlBufferPtr buf = xmlBufferCreate();
  // Level 0 and format 0 write the node without added indentation or line breaks, so its text
  // content is not altered.
  xmlNodeDump(buf, node.raw()->doc, node.raw(), 0, 0);
  // The bytes are copied out before the buffer is freed, since the content pointer belongs to the
  // buffer.
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

// The value is not escaped. The element carries the dgi prefix, which SignSoap declares on the
// Body.
std::string element(const std::string& name, const std::string& value) {
  return "<dgi:" + name + ">" + value + "</dgi:" + name + ">";
}

// The schema a reception document must pass before it is sent; none for "estado".
const char* documentSchema(const Operation& op) {
  std::string code = op.code;
  if (code == "sobre") return "EnvioCFE.xsd";
  if (code == "reporte") return "ReporteDiarioCFE.xsd";
  return nullptr;
}

// What the authority would refuse is not sent: the schema, and for an
// envelope the signature of each CFE, checked on the very bytes posted.
bool fitToSend(const Operation& op, const std::string& payload) {
  // Queries and "estado" have no schema here and pass straight through.
  const char* schema = documentSchema(op);
  if (!schema) return true;
  std::string why;
  // The schema comes first; the signatures are examined only in an envelope whose structure has
  // already passed.
  if (!xCheckSchema(schema, payload, &why)) {
    messages().status("No se envía a DGI: " + why);
    return false;
  }
  if (std::string(op.code) == "sobre" && !xCheckSigned(payload, &why)) {
    messages().status("No se envía a DGI: la firma del sobre no verifica: " + why);
    return false;
  }
  return true;
}

}  // namespace

// Used for the request's envelope and also for the payload that PConsultaCFE builds, so that one
// setting changes both together.
std::string dgiServiceNamespace() { return settings().get(kDgiNamespaceSetting, "http://dgi.gub.uy"); }

bool xCheckSchema(const std::string& mainFile, const std::string& document, std::string* why) {
  // An empty error text means that the document is valid; `why` is then left untouched.
  const std::string error = cfeSchemaError(document, mainFile);
  if (error.empty()) return true;
  if (why) *why = mainFile + ": " + error;
  return false;
}

// Builds the request from the inside out: the Body, its digest, the SignedInfo that carries the
// digest, and the signature over SignedInfo. Returns "" for an unknown code, without a session, or
// when signing fails.
std::string SignSoap(const std::string& payload, const std::string& code) {
  const Operation* op = operation(code);
  xCryptoUtils* session = cryptoSession();
  if (!op || !session) return "";
  std::string s = serviceNamespace();
  // The digest is taken over exactly this string, and the same string goes into the envelope
  // below. Line breaks, another attribute order or a short closing form have to be changed here,
  // before the digest, and never in the envelope.
  std::string body = "<s:Body" + attr("xmlns", kDsig) + attr("xmlns:dgi", s) + attr("xmlns:s", kSoap) +
                     attr("xmlns:u", kWsu) + attr("xmlns:xsd", kXsd) + attr("xmlns:xsi", kXsi) +
                     attr("u:Id", "TheBody") + "><" + op->element + ">" + op->wrapperOpen +
                     (op->reception ? escapeText(payload) : payload) + op->wrapperClose + "</" + op->element +
                     "></s:Body>";
  std::string digest = pki::base64(pki::sha1(body));
  // SignedInfo is likewise signed and sent as one and the same string; the reference "#TheBody"
  // must match the Body's u:Id.
  std::string signedInfo = "<SignedInfo" + attr("xmlns", kDsig) + "><CanonicalizationMethod" +
                           attr("Algorithm", kExcC14n) + "></CanonicalizationMethod><SignatureMethod" +
                           attr("Algorithm", kRsaSha1) + "></SignatureMethod><Reference" + attr("URI", "#TheBody") +
                           "><DigestMethod" + attr("Algorithm", kSha1) + "></DigestMethod><DigestValue>" + digest +
                           "</DigestValue></Reference></SignedInfo>";
  std::string signature = session->privatekey.signSha1(signedInfo);
  // An empty signature means that the key could not sign, and no request is built without one.
  if (signature.empty()) return "";
  // The Body goes as the UTF-8 bytes that were digested.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<s:Envelope" + attr("xmlns:dgi", s) +
         attr("xmlns:s", kSoap) + attr("xmlns:u", kWsu) + ">\n" + "<s:Header><o:Security" +
         attr("s:mustUnderstand", "1") + attr("xmlns:o", kWsse) + ">\n" + "<o:BinarySecurityToken" +
         attr("u:Id", "TheX509Certificate") + attr("ValueType", kX509v3) + attr("EncodingType", kB64) + ">" +
         session->x509certificate + "</o:BinarySecurityToken>\n" + "<Signature" + attr("xmlns", kDsig) + ">" +
         signedInfo + "\n" + "<SignatureValue>" + pki::base64(signature) + "</SignatureValue>\n" +
         "<KeyInfo><o:SecurityTokenReference><o:Reference" + attr("ValueType", kX509v3) +
         attr("URI", "#TheX509Certificate") + "/>\n" + "</o:SecurityTokenReference></KeyInfo></Signature>\n" +
         "</o:Security></s:Header>\n" + body + "\n" + "</s:Envelope>";
}

// The common path of all the service calls. Every failure ends in "", and most leave their reason
// in the status line, so callers need only test for an empty text.
std::string xcall(const std::string& code, const std::string& payload) {
  const Operation* op = operation(code);
  if (!op || !cryptoSession()) return "";
  // This may end the session, so it has to come before SignSoap, which fetches the session pointer
  // anew.
  if (!sessionStillValid()) return "";
  std::string url = address(*op);
  if (url.empty()) {
    messages().status(kNoWebServices);
    return "";
  }
  // The check sees the payload before it is escaped, which is the document the receiver gets back
  // after unescaping.
  if (!fitToSend(*op, payload)) return "";
  std::string request = SignSoap(payload, code);
  if (request.empty()) return "";
  net::SoapAnswer answer = net::soapCall(url, soapAction(*op), request, net::httpsOptionsFromSettings());
  if (!answer.ok) {
    messages().status(answer.error);
    return "";
  }
  // The element looked for is the one named in the operation's table entry; an answer without it,
  // such as a fault, counts as a failure.
  pki::XmlNode found = net::findElement(answer.body, op->answer);
  if (!found.valid()) {
    messages().status("La respuesta del servicio no trae " + std::string(op->answer));
    return "";
  }
  // A query's answer is real markup and is returned as it is, with its own outer element.
  if (!op->reception) return dump(found);
  // The acknowledgement travels as the text of xmlData (escaped or CDATA):
  // read as its own document, under the same safe reader.
  pki::XmlDocument inner = pki::XmlDocument::parse(found.text());
  if (!inner.valid()) {
    messages().status(inner.refusedDtd() ? "La respuesta del servicio trae una DTD y no se lee"
                                         : "La respuesta del servicio no se pudo leer");
    return "";
  }
  // The inner document is wrapped again, so that a reception answer also reaches the caller inside
  // its answer element.
  return "<xmlData>" + dump(inner.root()) + "</xmlData>";
}

// Statcfe is a query, so these elements go into the Body as markup and are not escaped. A blank
// series is sent as an empty element.
std::string xStatCFE(int cfeType, const std::string& series, int number) {
  return xcall("statcfe", element("TipoCFE", std::to_string(cfeType)) + element("Serie", trimBlanks(series)) +
                              element("Nro", std::to_string(number)));
}

// Takes the same three keys as xStatCFE but asks for the envelopes that carried the CFE;
// PConsultaCFE reads them as "DatosSobres".
std::string xEnviosCFE(int cfeType, const std::string& series, int number) {
  return xcall("envios", element("TipoCFE", std::to_string(cfeType)) + element("Serie", trimBlanks(series)) +
                             element("Nro", std::to_string(number)));
}

std::string xStatRep(const std::string& date, const std::string& sequence) {
  return xcall("statrep", element("FechaResumen", trimBlanks(date)) + element("Secuencia", trimBlanks(sequence)) +
                              element("IdEmisor", "0"));
}

// The receiver's number goes out as given, without the trimming that xStatRep applies to its
// values.
std::string xRespRep(const std::string& receiver) { return xcall("resprep", element("IdReceptor", receiver)); }

std::string xDiaCFE(const std::string& issuer, int cfeType, const std::string& from, const std::string& to) {
  return xcall("diacfe", element("RUCEmisor", issuer) + element("TipoCFE", std::to_string(cfeType)) +
                             element("Serie", "") + element("Nro", "0") + element("FechaDesde", trimBlanks(from)) +
                             element("FechaHasta", trimBlanks(to)));
}

namespace {
// The "ruc" answer of a tax number starting with a digit, parsed; invalid otherwise.
pki::XmlDocument rucAnswer(const std::string& taxNumber) {
  std::string t = trimBlanks(taxNumber);
  // A text that does not begin with a digit is turned away before a request is spent on it.
  if (t.empty() || t[0] < '0' || t[0] > '9') return {};
  std::string a = xcall("ruc", element("Filtro_eFacDocNro", t) + element("Filtro_eFacDenominacion", "") +
                                   element("Filtro_eFacRUCEmisorAudFchHora", "2013-05-20T15:18:58Z"));
  // A failed call has already been reported by xcall, so an invalid document is enough for the
  // callers.
  if (a.empty()) return {};
  return pki::XmlDocument::parse(a);
}
}  // namespace

// Returns "" both when the call fails and when the answer has no address. This and xRutFecha each
// send a request of their own, so asking for both costs two.
std::string xRutMail(const std::string& taxNumber) {
  pki::XmlDocument doc = rucAnswer(taxNumber);
  if (!doc.valid()) return "";
  // The root itself may be the element wanted, so it is looked at before the search beneath it.
  if (doc.root().localName() == "MAIL") return doc.root().text();
  pki::XmlNode mail = net::findElement(doc.root(), "MAIL");
  return mail.valid() ? mail.text() : "";
}

Date xRutFecha(const std::string& taxNumber) {
  pki::XmlDocument doc = rucAnswer(taxNumber);
  if (!doc.valid()) return Date();
  pki::XmlNode f = net::findElement(doc.root(), "FECHA_INICIO");
  std::string t = f.valid() ? f.text() : "";
  // The first ten characters are the date: "2015-03-01T00:00:00" gives 2015-03-01. A shorter text,
  // or one that does not start with a digit, gives an empty Date, as does a day that cannot be
  // parsed.
  if (t.size() < 10 || t[0] < '0' || t[0] > '9') return Date();
  auto d = Date::fromIso(t.substr(0, 10));
  return d ? *d : Date();
}

// Only tells whether each operation has an address configured; nothing is sent. One blank setting
// among those in use is enough for 0, and since the reception address depends on the marker files,
// the answer can change with them.
int xHayWS() {
  for (const auto& op : kOperations) {
    if (address(op).empty()) {
      messages().status(kNoWebServices);
      return 0;
    }
  }
  return 1;
}

}  // namespace nax::cfe::model
