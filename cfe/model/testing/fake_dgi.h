// The tax authority as the tests meet it: the local HTTPS server answering
// the reception and query operations. Each request is checked as the
// authority would (its SOAP action, address, operation and wrapper
// elements, the WS-Security signature over the Body; for "sobre" the
// envelope's schema and each CFE's signature, for "reporte" the report's
// schema); a request that fails a check gets a SOAP Fault and is listed in
// failures(). The answer to each request is taken from the operation's
// programmed queue, or is the operation's plain acceptance when the queue
// is empty. The canned acknowledgements are valid against the authority's
// schemas (ACKSobre, ACKCFE, ACKRepDiario).
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/test_https_server.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"

namespace nax {
class Settings;
}

namespace nax::cfe::model::testing {

// One programmed outcome of an operation.
struct DgiReply {
  enum class Kind {
    Answer,       // 200 with the answer element (in xmlData as CDATA for the reception codes)
    Cut,          // the answer cut in the middle
    Html502,      // an error page of a proxy
    Fault,        // a SOAP Fault with a faultstring
    Http500,      // HTTP 500 without a Fault
    Empty200,     // 200 with nothing in it
    BadXmlData,   // xmlData that is no document
    Entities,     // a DOCTYPE declaring an external entity
    Silent,       // never answers
    Late,         // answers after `delayMs`
  };
  Kind kind = Kind::Answer;
  std::string answer;  // the answer element (Answer, Late)
  int delayMs = 0;
};
DgiReply answer(const std::string& element);

// One line of an envelope's CFE acknowledgement.
struct AckLine {
  int tipoCfe = 111;
  std::string serie = "A";
  std::string nro = "1";           // as written, leading zeros allowed
  std::string estado = "AE";       // AE, BE
  std::string tmst = "2026-12-01T10:15:30-03:00";
  std::string motivo;              // E02, E04, E05 ... for BE
  std::string glosa;                // the schema's text of the reason when empty
};

// The acknowledgements the authority signs: the signature is there in
// its schema's form, its values are not checked by anyone here.
std::string ackSobreAccepted(const std::string& token = "dG9rZW4tZGUtcHJ1ZWJh");  // AS with ParamConsulta
std::string ackSobreRejected(const std::string& motivo);                         // BS S01, S03, S08
std::string ackCfe(const std::vector<AckLine>& lines, bool withCount = true);    // ACKCFE
std::string ackRepDiario(const std::string& estado = "AR", const std::string& motivo = "");

// The query service's answers.
std::string estadoCfe(const std::string& estado, const std::string& fechahora = "2026-12-01T10:16:00");
std::string notReceived();  // empty EstadoCFE, Fechahora "0000-00-00T00:00:00"
struct Envelope {
  std::string idReceptor;
  std::string token;
};
std::string enviosCfe(const std::vector<Envelope>& envelopes);

// A scratch working folder for the scope, holding the company's
// certificate as the tests install it: "empresa.pem" and its key file, the
// key's password in the settings, the tax number 219999830019 in the
// subject. The data classes read the repository's metadata table. At its
// end the certificate session is closed and the process's folder is back.
// The company row that names the file (EMPRES.EmprCertif "empresa") is the
// test's to write.
class CompanyFolder {
 public:
  explicit CompanyFolder(Settings& settings);
  ~CompanyFolder();
  CompanyFolder(const CompanyFolder&) = delete;
  CompanyFolder& operator=(const CompanyFolder&) = delete;
  std::string file(const std::string& name) const { return dir_.file(name); }
  const pki::testing::TestCert& certificate() const { return cert_; }
  // Opens the certificate session on the company's certificate.
  bool openSession() const;

 private:
  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  std::string password_;
  pki::testing::TestCert cert_;
};

// A SOAP 1.1 envelope around a Body's content, as the services answer.
std::string soapEnvelope(const std::string& inner);

class FakeDgi {
 public:
  explicit FakeDgi(net::testing::ServerCert cert = net::testing::ServerCert::Trusted);

  // The next answers of an operation ("sobre", "statcfe" ...), in order.
  void queue(const std::string& code, DgiReply reply);
  // The four addresses of the services pointed at this server, the test
  // authority trusted and the schema folder set.
  void pointSettings(Settings& settings) const;

  // What failed the authority's checks, one line per request.
  std::vector<std::string> failures() const;
  // The code of each request received, in order ("?" when unknown).
  std::vector<std::string> codes() const;
  std::vector<net::testing::Request> requests() const { return server_.requests(); }
  const net::testing::TestHttpsServer& server() const { return server_; }

 private:
  net::testing::Reply handle(const net::testing::Request& request);

  mutable std::mutex mutex_;
  std::map<std::string, std::deque<DgiReply>> queues_;
  std::vector<std::string> failures_;
  std::vector<std::string> codes_;
  net::testing::TestHttpsServer server_;
};

}  // namespace nax::cfe::model::testing
