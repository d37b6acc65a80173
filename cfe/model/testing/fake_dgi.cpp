// The fake tax authority: its checks of each request and its canned answers.
#include "cfe/model/testing/fake_dgi.h"

#include <map>

#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/dgi_services.h"
#include "kernel/basics.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/core/settings.h"
#include "platform/net/soap.h"
#include "platform/pki/pki.h"
#include "platform/pki/xml.h"

namespace nax::cfe::model::testing {
namespace {

using net::testing::httpReply;
using net::testing::Reply;
using net::testing::Request;

const std::string kNs = "http://dgi.gub.uy";

// One operation of the service. `code` is the key that ties together the programmed queues,
// codes() and plainAnswer(); `reception` decides both which addresses are accepted and whether the
// answer travels as CDATA text or as plain elements.
struct Op {
  const char* code;
  bool reception;
  const char* action;     // after the namespace
  const char* operation;  // the operation element's local name
  const char* wrapper;    // its payload wrapper's local name
};

// Matched exactly, so the ">" that closes each query action is part of the value. Action and
// operation are compared separately and may differ in spelling, as in "statcfe": CONSULTAESTADO in
// the action, CONSULTARESTADO in the element.
const Op kOps[] = {
    {"sobre", true, "action/AWS_EFACTURA.EFACRECEPCIONSOBRE", "WS_eFactura.EFACRECEPCIONSOBRE", "Datain"},
    {"reporte", true, "action/AWS_EFACTURA.EFACRECEPCIONREPORTE", "WS_eFactura.EFACRECEPCIONREPORTE", "Datain"},
    {"estado", true, "action/AWS_EFACTURA.EFACCONSULTARESTADOENVIO", "WS_eFactura.EFACCONSULTARESTADOENVIO",
     "Datain"},
    {"ruc", false, "action/AWS_eFactura_Consultas.EFACCONSULTARRUCEMISORES>",
     "WS_eFactura_Consultas.EFACCONSULTARRUCEMISORES", "Consultarucemisores"},
    {"statcfe", false, "action/AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE>",
     "WS_eFactura_Consultas.EFACCONSULTARESTADOCFE", "Cfeid"},
    {"envios", false, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSCFE>",
     "WS_eFactura_Consultas.EFACCONSULTARENVIOSCFE", "Cfeid"},
    {"statrep", false, "action/AWS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE>",
     "WS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE", "Consultaenviosreporte"},
    {"resprep", false, "action/AWS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE>",
     "WS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE", "Consultarespuestareporte"},
    {"diacfe", false, "action/AWS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS>",
     "WS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS", "Consultacferecibidos"},
};

// Each reception operation is accepted at any of the three. The order matters, because
// pointSettings() picks the addresses by index.
const char* kReceptionPaths[] = {"/efactura/ws_efactura", "/efactura/ws_certificacion", "/ePrueba/ws_eprueba"};
const char* kQueryPath = "/efactura/ws_consultas";

// The signature block of an acknowledgement, in its schema's form.
const std::string kAckSignature =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"\"><Transforms><Transform "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms><DigestMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue>"
    "</Reference></SignedInfo><SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA"
    "</X509Certificate></X509Data></KeyInfo></Signature>";

// The value goes in unescaped, so it must already be valid XML text; nested elements may be passed
// too.
std::string el(const std::string& name, const std::string& value) { return "<" + name + ">" + value + "</" + name + ">"; }

// The text of the first element found from `from` on, or "" when a part is missing. `open` is
// given without its ">" so that attributes are skipped: with "<DigestValue" and "</DigestValue>",
// the text `<DigestValue a="1">ab</DigestValue>` gives "ab".
std::string between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  size_t a = text.find(open, from);
  if (a == std::string::npos) return "";
  a = text.find('>', a);
  if (a == std::string::npos) return "";
  size_t b = text.find(close, a + 1);
  return b == std::string::npos ? "" : text.substr(a + 1, b - a - 1);
}

// The Entities answer cuts this XML declaration off by its length, so a change to the declaration
// here must be repeated there.
std::string envelopeOf(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" +
         inner + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string fault(const std::string& why) {
  return envelopeOf("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>" + why +
                    "</faultstring></SOAP-ENV:Fault>");
}

// The answer element in the operation's response, xmlData as CDATA for the
// reception codes.
std::string responseOf(const Op& op, const std::string& element) {
  // A reception answer is a document of its own inside CDATA, so it declares its own namespace and
  // must not contain "]]>". A query answer is made of real child elements, which inherit the
  // response's default namespace.
  std::string inside = op.reception ? "<Dataout><xmlData><![CDATA[" + element + "]]></xmlData></Dataout>" : element;
  return envelopeOf("<" + std::string(op.operation) + "Response xmlns=\"" + kNs + "\">" + inside + "</" +
                    op.operation + "Response>");
}

// The authority's own words for each reason, as its schemas list them.
std::string glosaOf(const std::string& motivo) {
  static const std::map<std::string, std::string> glosas = {
      {"S01", "Formato del archivo no es el indicado"},
      {"S02", "No coincide RUC de Sobre, Certificado, envío o CFE"},
      {"S03", "Certificado electrónico no es válido"},
      {"S04", "No cumple validaciones según Formato de sobre"},
      {"S05", "No coinciden cantidad CFE de carátula y contenido"},
      {"S06", "No coinciden certificado de sobre y comprobantes"},
      {"S07", "Sobre enviado supera el tamaño máximo admitido"},
      {"S08", "Sobre enviado ya existe en los registros de DGI"},
      {"E01", "Tipo y Nº de CFE ya fue reportado como anulado"},
      {"E02", "Tipo y Nº de CFE ya existe en los registros"},
      {"E03", "Tipo y Nº de CFE no se corresponden con el CAE"},
      {"E04", "Firma electrónica no es válida"},
      {"E05", "No cumple validaciones de Formato comprobantes"},
      {"R01", "Formato del archivo no es el indicado"},
      {"R02", "No coincide RUC en Reporte, Certificado o envío"},
      {"R03", "Firma o Certificado electrónicos no son válidos"},
  };
  auto it = glosas.find(motivo);
  // An unlisted reason still gets a text, so a test can send any code.
  return it == glosas.end() ? "Rechazado" : it->second;
}

// The opening of the cover shared by the envelope and CFE acknowledgements. The daily report's
// cover has no IDRespuesta and writes its own.
std::string caratulaHead() {
  return el("RUCReceptor", "219999830019") + el("RUCEmisor", "219999830019") + el("IDRespuesta", "1");
}

// The answer when nothing is queued, and the one that Cut and Entities are built from. The
// receiver id 4711 and the token are the same in "sobre", "envios" and "statcfe", so a test can go
// from one operation to the next without programming any answer.
std::string plainAnswer(const std::string& code) {
  if (code == "sobre") return ackSobreAccepted();
  if (code == "reporte") return ackRepDiario();
  if (code == "estado") return ackCfe({AckLine{}});
  if (code == "statcfe") return estadoCfe("AE");
  if (code == "envios") return enviosCfe({{"4711", "dG9rZW4tZGUtcHJ1ZWJh"}});
  if (code == "ruc")
    return "<Rucemisoresmail><RUC>219999830019</RUC><MAIL>dgi@empresa.uy</MAIL>"
           "<FECHA_INICIO>2015-03-01</FECHA_INICIO></Rucemisoresmail>";
  if (code == "statrep") return "<Ackconsultaenviosreporte><Estado>AR</Estado></Ackconsultaenviosreporte>";
  // The whole acknowledgement sits here as elements, not as text; its own xmlns keeps it in its
  // schema's namespace inside the response.
  if (code == "resprep") return "<Ackrepdiario>" + ackRepDiario() + "</Ackrepdiario>";
  // Reached by "diacfe", the one code in kOps without a line above: an empty list of received
  // CFEs.
  return "<Ackconsultacferecibidos></Ackconsultacferecibidos>";
}

}  // namespace

DgiReply answer(const std::string& element) {
  DgiReply r;
  r.answer = element;
  return r;
}

std::string ackSobreAccepted(const std::string& token) {
  return "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula>" + caratulaHead() +
         el("NomArch", "Sob_219999830019_20261201.xml") + el("FecHRecibido", "2026-12-01T10:16:00-03:00") +
         el("IDEmisor", "1110000001") + el("IDReceptor", "4711") + el("CantidadCFE", "1") +
         el("Tmst", "2026-12-01T10:16:01-03:00") + "</Caratula><Detalle>" + el("Estado", "AS") +
         "<ParamConsulta>" + el("Token", token) + el("Fechahora", "2026-12-01T10:26:00-03:00") +
         "</ParamConsulta></Detalle>" + kAckSignature + "</ACKSobre>";
}

// The cover is the accepted one's; only the state and the reason in place of ParamConsulta differ,
// so a test sees just the effect of the rejection.
std::string ackSobreRejected(const std::string& motivo) {
  return "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula>" + caratulaHead() +
         el("NomArch", "Sob_219999830019_20261201.xml") + el("FecHRecibido", "2026-12-01T10:16:00-03:00") +
         el("IDEmisor", "1110000001") + el("IDReceptor", "4711") + el("CantidadCFE", "1") +
         el("Tmst", "2026-12-01T10:16:01-03:00") + "</Caratula><Detalle>" + el("Estado", "BS") +
         "<MotivosRechazo>" + el("Motivo", motivo) + el("Glosa", glosaOf(motivo)) + "</MotivosRechazo></Detalle>" +
         kAckSignature + "</ACKSobre>";
}

std::string ackCfe(const std::vector<AckLine>& lines, bool withCount) {
  // Both counts come from the number of lines, so they agree with the detail: two lines give
  // CantenSobre 2, CantResponden 2 and ordinals 1 and 2. `withCount` false leaves out CantenSobre
  // alone.
  std::string n = std::to_string(lines.size());
  std::string out = "<ACKCFE xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula>" + caratulaHead() +
                    el("NomArch", "Sob_219999830019_20261201.xml") + el("FecHRecibido", "2026-12-01T10:16:00-03:00") +
                    el("IDEmisor", "1110000001") + el("IDReceptor", "4711") +
                    (withCount ? el("CantenSobre", n) : "") + el("CantResponden", n) +
                    el("Tmst", "2026-12-01T10:16:01-03:00") + "</Caratula>";
  int ordinal = 0;
  for (const auto& l : lines) {
    out += "<ACKCFE_Det>" + el("Nro_ordinal", std::to_string(++ordinal)) + el("TipoCFE", std::to_string(l.tipoCfe)) +
           (l.serie.empty() ? "" : el("Serie", l.serie)) + el("NroCFE", l.nro) + el("FechaCFE", "2026-12-01") +
           el("TmstCFE", l.tmst) + el("Estado", l.estado);
    // The reason block depends on `motivo`, not on `estado`: a BE line without a reason is written
    // without one, and an AE line with a reason keeps it.
    if (!l.motivo.empty())
      out += "<MotivosRechazoCF>" + el("Motivo", l.motivo) + el("Glosa", l.glosa.empty() ? glosaOf(l.motivo) : l.glosa) + "</MotivosRechazoCF>";
    out += "</ACKCFE_Det>";
  }
  return out + kAckSignature + "</ACKCFE>";
}

// As in ackCfe(), the reason block follows `motivo` alone, so a rejected report needs both
// arguments.
std::string ackRepDiario(const std::string& estado, const std::string& motivo) {
  return "<ACKRepDiario xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula>" +
         el("RUCReceptor", "219999830019") + el("RUCEmisor", "219999830019") + el("NomArch", "Rep_219999830019_20261201.xml") + el("FecHRecibido", "2026-12-01T23:00:00-03:00") +
         el("IDEmisor", "1") + el("IDReceptor", "4712") + el("Tmst", "2026-12-01T23:00:01-03:00") +
         "</Caratula><Detalle>" + el("Estado", estado) +
         (motivo.empty() ? "" : "<MotivosRechazo>" + el("Motivo", motivo) + el("Glosa", glosaOf(motivo)) +
                                    "</MotivosRechazo>") +
         "</Detalle>" + kAckSignature + "</ACKRepDiario>";
}

std::string estadoCfe(const std::string& estado, const std::string& fechahora) {
  return "<Ackconsultaestadocfe>" + el("EstadoCFE", estado) + el("IdEmisor", "1110000001") +
         el("IdReceptor", "4711") + "<ParamConsulta>" + el("Token", "dG9rZW4tZGUtcHJ1ZWJh") +
         el("Fechahora", fechahora) + "</ParamConsulta></Ackconsultaestadocfe>";
}

// The EstadoCFE element is present but empty; the rest, ids and token included, reads like any
// other status answer.
std::string notReceived() { return estadoCfe("", "0000-00-00T00:00:00"); }

// An empty list gives an empty collection, not a missing one. Only the receiver id and the token
// vary between envelopes.
std::string enviosCfe(const std::vector<Envelope>& envelopes) {
  std::string out = "<Ackconsultaenvioscfe><ColeccionDatosSobres>";
  for (const auto& e : envelopes)
    out += "<DatosSobres>" + el("EstadoSobre", "AS") + el("FechaHoraSobre", "2026-12-01T10:16:00") +
           el("IdEmisor", "1110000001") + el("IdReceptor", e.idReceptor) + "<ParamConsulta>" + el("Token", e.token) +
           el("Fechahora", "2026-12-01T10:26:00") + "</ParamConsulta></DatosSobres>";
  return out + "</ColeccionDatosSobres></Ackconsultaenvioscfe>";
}

// The order matters: the old folder is kept before the change, and the certificate files are
// written by relative name after it, so they land in the scratch folder.
CompanyFolder::CompanyFolder(Settings& settings) : old_(std::filesystem::current_path()), password_("Cfe-Emp!77") {
  std::filesystem::current_path(dir_.path());
  useRepositoryTable();
  decpki();
  pki::testing::CertSpec spec;
  spec.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC219999830019"}};
  cert_ = pki::testing::makeCertificate(spec);
  pki::testing::writeCertificatePem("empresa.pem", cert_.certificate);
  // The key file is locked with the xencripta() form of the password, while the setting below and
  // openSession() use the password as it is.
  pki::testing::writePkcs12("empresa.pfx", cert_.key, cert_.certificate, xencripta(password_));
  settings.set(kCertificatePasswordSetting, password_);
}

CompanyFolder::~CompanyFolder() {
  // The session is closed and the old folder restored before `dir_` is destroyed, since members go
  // after this body; the process is then no longer standing in the scratch folder.
  xCrypClose();
  std::filesystem::current_path(old_);
}

// An empty result from xCrypCreate() counts as failure. The file name is relative, so the working
// folder must still be the one the constructor set.
bool CompanyFolder::openSession() const { return !xCrypCreate("empresa.pem", password_).empty(); }

std::string soapEnvelope(const std::string& inner) { return envelopeOf(inner); }

FakeDgi::FakeDgi(net::testing::ServerCert cert)
    : server_([this](const Request& r) { return handle(r); }, cert) {}

// Replies wait per code, first in first out. A code that is not in kOps is accepted here but never
// taken, because handle() looks only under the codes of the table.
void FakeDgi::queue(const std::string& code, DgiReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  queues_[code].push_back(std::move(reply));
}

void FakeDgi::pointSettings(Settings& s) const {
  s.set(kDgiReceptionSetting, server_.url(kReceptionPaths[0]));
  s.set(kDgiCertificationSetting, server_.url(kReceptionPaths[1]));
  s.set(kDgiTestSetting, server_.url(kReceptionPaths[2]));
  s.set(kDgiQuerySetting, server_.url(kQueryPath));
  s.set(kSchemaDirSetting, pinnedXsdDir());
  s.set("net.ca_file", net::testing::testTls().caFile);
}

std::vector<std::string> FakeDgi::failures() const {
  // The lists are copied under the lock, because handle() adds to them as requests come in.
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

std::vector<std::string> FakeDgi::codes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return codes_;
}

Reply FakeDgi::handle(const Request& r) {
  std::string action = r.header("SOAPAction");
  // The header's value may come quoted; the surrounding quotes are dropped before the comparison.
  if (action.size() >= 2 && action.front() == '"' && action.back() == '"') action = action.substr(1, action.size() - 2);
  const Op* op = nullptr;
  for (const auto& o : kOps)
    if (kNs + o.action == action) op = &o;
  // Failed checks pile up instead of stopping at the first, so one line of failures() tells
  // everything wrong with a request.
  std::vector<std::string> bad;
  if (!op) bad.push_back("acción desconocida " + action);
  if (op) {
    bool pathOk = false;
    if (op->reception) {
      for (const char* p : kReceptionPaths) pathOk = pathOk || r.target == p;
    } else {
      pathOk = r.target == kQueryPath;
    }
    if (!pathOk) bad.push_back("dirección " + r.target + " para " + op->code);
  }
  // A body that does not parse is not reported as such: it leaves `wrapper` invalid and shows up
  // as the missing operation and wrapper below.
  pki::XmlDocument doc = pki::XmlDocument::parse(r.body);
  pki::XmlNode body = doc.valid() ? net::findElement(doc.root(), "Body") : pki::XmlNode();
  pki::XmlNode operation, wrapper;
  if (op && body.valid()) {
    // Only direct children with the exact name and namespace count, first under Body and then
    // under the operation; the same element deeper down is not accepted.
    for (const auto& c : body.children())
      if (c.localName() == op->operation && c.namespaceUri() == kNs) operation = c;
    if (operation.valid())
      for (const auto& c : operation.children())
        if (c.localName() == op->wrapper && c.namespaceUri() == kNs) wrapper = c;
  }
  if (op && !wrapper.valid()) bad.push_back(std::string("sin ") + op->operation + "/" + op->wrapper);

  // WS-Security: the Body's bytes hash to the reference's digest, and the
  // SignedInfo verifies with the certificate the request carries.
  size_t b0 = r.body.find("<s:Body"), b1 = r.body.find("</s:Body>");
  size_t s0 = r.body.find("<SignedInfo"), s1 = r.body.find("</SignedInfo>");
  if (b0 == std::string::npos || b1 == std::string::npos || s0 == std::string::npos || s1 == std::string::npos) {
    bad.push_back("sin firma WS-Security");
  } else {
    // 9 and 13 are the lengths of "</s:Body>" and "</SignedInfo>", so each piece includes its
    // closing tag. The bytes are used as sent, with no canonicalisation here, so the sender must
    // write both elements just as it hashed and signed them.
    std::string bodyBytes = r.body.substr(b0, b1 + 9 - b0);
    std::string signedInfo = r.body.substr(s0, s1 + 13 - s0);
    // Compared as base64 text, so a line break or space within the digest counts as a mismatch.
    if (between(signedInfo, "<DigestValue", "</DigestValue>") != pki::base64(pki::sha1(bodyBytes)))
      bad.push_back("el resumen del Body no coincide");
    pki::Certificate cert = pki::Certificate::fromPemOrDer(
        pki::fromBase64(between(r.body, "<o:BinarySecurityToken", "</o:BinarySecurityToken>")));
    std::string value = pki::fromBase64(between(r.body, "<SignatureValue", "</SignatureValue>"));
    // The validity test comes first, so no key is asked of a certificate that could not be read.
    if (!cert.valid() || !cert.publicKey().verifySha1(signedInfo, value)) bad.push_back("la firma no verifica");
  }

  // The documents themselves, as the reception service judges them.
  if (op && wrapper.valid() && (std::string(op->code) == "sobre" || std::string(op->code) == "reporte")) {
    std::string document = net::findElement(wrapper, "xmlData").text();
    bool envelope = std::string(op->code) == "sobre";
    // Loaded on first use and kept for the whole process, shared by every FakeDgi.
    static pki::SchemaSet envioSchema(pinnedXsdDir() + "/EnvioCFE.xsd");
    static pki::SchemaSet reportSchema(pinnedXsdDir() + "/ReporteDiarioCFE.xsd");
    auto errors = (envelope ? envioSchema : reportSchema).validate(document);
    if (!errors.empty()) bad.push_back("esquema: " + pki::describe(errors));
    std::string why;
    // Runs for envelopes only; a report is held to its schema alone.
    if (envelope && !xCheckSigned(document, &why)) bad.push_back("firma de los CFE: " + why);
  }

  DgiReply reply;
  {
    // The lock covers the record and the choice of reply. The answer itself is built after it is
    // released, from this request's own copy.
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the verdict, so codes() also lists refused requests.
    codes_.push_back(op ? op->code : "?");
    if (!bad.empty()) {
      std::string line = (op ? std::string(op->code) : "?") + ":";
      for (const auto& b : bad) line += " " + b + ";";
      failures_.push_back(line);
      // Refused before the queue is touched: a bad request leaves the programmed reply for the
      // next good one. An unknown operation always ends here, so `op` is not null from this point
      // on.
      return httpReply(500, fault("Solicitud rechazada"));
    }
    auto& q = queues_[op->code];
    if (q.empty()) {
      reply = answer(plainAnswer(op->code));
    } else {
      reply = q.front();
      q.pop_front();
    }
  }
  using K = DgiReply::Kind;
  switch (reply.kind) {
    case K::Answer: return httpReply(200, responseOf(*op, reply.answer));
    case K::Late: {
      Reply late = httpReply(200, responseOf(*op, reply.answer));
      late.delayMs = reply.delayMs;
      return late;
    }
    case K::Cut: {
      // Half of the operation's plain answer; the queued reply's own text is not used. The HTTP
      // exchange is complete, and only the XML breaks off.
      std::string whole = responseOf(*op, plainAnswer(op->code));
      return httpReply(200, whole.substr(0, whole.size() / 2));
    }
    case K::Html502: return httpReply(502, "<html><body>502 Bad Gateway</body></html>", "text/html");
    case K::Fault: return httpReply(500, fault("Error en la firma"));
    case K::Http500: return httpReply(500, "Internal Server Error", "text/plain");
    case K::Empty200: return httpReply(200, "");
    case K::BadXmlData:
      // The outer XML is well formed; once unescaped, xmlData reads `<ACKSobre><Caratula>`, which
      // is never closed, so the failure comes only when the inner document is read.
      return httpReply(200, envelopeOf("<" + std::string(op->operation) + "Response xmlns=\"" + kNs +
                                       "\"><Dataout><xmlData>&lt;ACKSobre&gt;&lt;Caratula&gt;</xmlData></Dataout>" +
                                       "</" + op->operation + "Response>"));
    case K::Entities: {
      // The first entity points back at this server, so a client that resolves it leaves a request
      // for /entidad, listed as "?" in codes(); the second names a local file.
      std::string url = server_.url("/entidad");
      // The DOCTYPE must stand between the XML declaration and the root, so a new declaration is
      // written here and the envelope's own is cut off by its length.
      return httpReply(200, "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"" + url +
                                "\"><!ENTITY y SYSTEM \"file:///etc/passwd\">]>" +
                                envelopeOf("<R xmlns=\"" + kNs + "\"><xmlData>&x;&y;</xmlData>" +
                                           plainAnswer(op->code) + "</R>")
                                    .substr(std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>").size()));
    }
    case K::Silent: {
      Reply silent;
      silent.silent = true;
      return silent;
    }
  }
  // Every kind returns above; this is left for a value outside the enumeration.
  return httpReply(500, fault("?"));
}

}  // namespace nax::cfe::model::testing
