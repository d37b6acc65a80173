// Thousands of mutated answers through the tax authority's services, the
// CFE gateway's post and the central bank's rate query: whatever comes back,
// the call returns, nothing crashes, no entity is fetched (from the server
// itself or from a file) and nothing of a local file reaches the result.
// An answer that carries a DTD is refused before any entity grows, and the
// authority's signed samples still read.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/dgi_services.h"
#include "cfe/model/exchange_rate.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/fake_dgi.h"
#include "cfe/model/testing/gateway_fixtures.h"
#include "kernel/xml_text.h"
#include "platform/net/soap.h"
#include "platform/net/testing/test_https_server.h"
#include "platform/pki/xml.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model {
namespace {

using net::testing::httpReply;
using net::testing::Reply;
using net::testing::Request;
using net::testing::TestHttpsServer;

using testing::soapEnvelope;

// Mutates a valid answer a few times over: bytes changed to markup
// characters or anything at all, ranges cut, repeated or dropped, and
// snippets a hostile answer would carry put in at random places.
class Mutator {
 public:
  Mutator(unsigned seed, std::string entityUrl) : rng_(seed), url_(std::move(entityUrl)) {}
  std::string operator()(std::string s) {
    int steps = 1 + pick(4);
    for (int i = 0; i < steps && !s.empty(); ++i) {
      size_t at = pick(s.size());
      switch (pick(6)) {
        case 0: s[at] = "<>&;\"'/![]-?=#x\r\n\0"[pick(19)]; break;
        case 1: s[at] = static_cast<char>(pick(256)); break;
        case 2: s.erase(at, pick(40)); break;
        case 3: s.insert(at, s.substr(pick(s.size()), pick(60))); break;
        case 4: s.insert(at, snippet()); break;
        case 5: s.resize(at); break;
      }
    }
    return s;
  }

 private:
  size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  std::string snippet() {
    const std::string nested = [] {
      std::string n;
      for (int i = 0; i < 300; ++i) n += "<a>";
      return n;
    }();
    const std::string list[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + url_ + "\">]>",
        "<!DOCTYPE r [<!ENTITY f SYSTEM \"file:///etc/passwd\">]>",
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>",
        "&e;", "&f;", "&c;", "<![CDATA[", "]]>", "&#0;", "&#xD800;", "&lt;", "\xff\xfe", "\xc3",
        "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + url_ + "\"/>",
        nested,
    };
    return list[pick(std::size(list))];
  }
  std::mt19937 rng_;
  std::string url_;
};

class AnswerFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.openSession());
    hs_.session.settings.set("net.ca_file", net::testing::testTls().caFile);
    hs_.session.settings.set("net.total_timeout_s", "5");
    hs_.session.settings.set(kSchemaDirSetting, testing::pinnedXsdDir());
  }
  // The gateway's answer of a code, without its HTTP head.
  static std::string gatewayAnswerBodyOf(const char* code) {
    const std::string raw = testing::gatewayAnswer(code).raw;
    return raw.substr(raw.find("\r\n\r\n") + 4);
  }
  // A gateway request carrying a signed CFE, which is always posted; empty
  // when the CFE could not be signed.
  static std::string signedGatewayRequest() {
    const std::string cfe = gettoken(testing::signedEnvelope(testing::allKinds()[1], 2), "CFE");
    return cfe.empty() ? "" : testing::gatewayRequest(cfe);
  }
  nax::testing::HeadlessSession hs_;
  testing::CompanyFolder folder_{hs_.session.settings};
};

TEST_F(AnswerFuzz, MutatedAnswersNeverCrashHangOrFetch) {
  const std::string statusAnswer =
      soapEnvelope("<WS_eFactura_Consultas.EFACCONSULTARESTADOCFEResponse xmlns=\"http://dgi.gub.uy\">" +
           testing::estadoCfe("AE") + "</WS_eFactura_Consultas.EFACCONSULTARESTADOCFEResponse>");
  const std::string ackAnswer =
      soapEnvelope("<WS_eFactura.EFACCONSULTARESTADOENVIOResponse xmlns=\"http://dgi.gub.uy\"><Dataout><xmlData><![CDATA[" +
           testing::ackCfe({testing::AckLine{}}) + "]]></xmlData></Dataout></WS_eFactura.EFACCONSULTARESTADOENVIOResponse>");
  const std::string escapedAnswer =
      soapEnvelope("<R xmlns=\"http://dgi.gub.uy\"><xmlData>&lt;ACKCFE&gt;&lt;CantenSobre&gt;1&lt;/CantenSobre&gt;"
           "&lt;/ACKCFE&gt;</xmlData></R>");
  const std::string rateAnswer =
      soapEnvelope("<wsbcucotizaciones.ExecuteResponse xmlns=\"Cotiza\"><Salida><datoscotizaciones><TCC>38,512</TCC>"
           "</datoscotizaciones></Salida></wsbcucotizaciones.ExecuteResponse>");

  // The gateway's answer, around a request that carries a signed CFE (so
  // every round is posted).
  const std::string gatewayAnswerBody = gatewayAnswerBodyOf("00");
  const std::string gatewayRequest = signedGatewayRequest();
  ASSERT_FALSE(gatewayRequest.empty());

  std::string current;
  TestHttpsServer server([&](const Request& r) {
    if (r.target == "/entidad") return httpReply(200, "FETCHED");
    return httpReply(200, current);
  }, net::testing::ServerCert::Trusted, 900);
  auto& s = hs_.session.settings;
  s.set(kDgiQuerySetting, server.url("/efactura/ws_consultas"));
  s.set(kDgiReceptionSetting, server.url("/efactura/ws_efactura"));
  s.set(kCentralBankHostSetting, "127.0.0.1:" + std::to_string(server.port()));
  testing::pointGatewayAt(s, server);
  Mutator mutate(20261226, server.url("/entidad"));
  const std::string base[] = {statusAnswer, ackAnswer, escapedAnswer, rateAnswer, gatewayAnswerBody};
  const int rounds = 2000;
  int answered = 0;
  for (int i = 0; i < rounds; ++i) {
    int which = i % 5;
    current = mutate(base[which]);
    std::string got;
    if (which == 0) {
      got = xcall("statcfe", "<dgi:TipoCFE>111</dgi:TipoCFE>");
    } else if (which == 3) {
      got = xgetCot("2026-12-01", "").str();
    } else if (which == 4) {
      // The code or -1; "0" is an answer here, so only a number counts.
      Decimal code = xEnvioUCFE(gatewayRequest);
      got = code == Decimal(-1) ? "" : code.str();
    } else {
      got = xcall("estado", "<ConsultaCFE><IdReceptor>1</IdReceptor><Token>x</Token></ConsultaCFE>");
    }
    if (!got.empty() && got != "0") ++answered;
    ASSERT_EQ(got.find("FETCHED"), std::string::npos) << current;
    ASSERT_EQ(got.find("root:"), std::string::npos) << current;
  }
  // Some mutations leave a readable answer; many do not.
  EXPECT_GT(answered, 0);
  EXPECT_LT(answered, rounds);
  auto reqs = server.requests();
  EXPECT_EQ(reqs.size(), static_cast<size_t>(rounds));
  for (const auto& r : reqs) ASSERT_NE(r.target, "/entidad");
}

// The peak of this process's memory, in kilobytes.
long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// One 50 kB entity referenced 200,000 times in a 1.1 MB answer (well under
// the answer limit): read, its text would be 10 GB. The authority's status
// answer, an acknowledgement whose xmlData carries the bomb and the
// gateway's answer are each refused, told on the status line, in a small
// part of that memory.
TEST_F(AnswerFuzz, AnAnswerCarryingADtdIsRefusedBeforeItGrows) {
  std::string refs;
  for (int i = 0; i < 200000; ++i) refs += "&a;";
  const std::string dtd = "<!DOCTYPE r [<!ENTITY a \"" + std::string(50000, 'a') + "\">]>";
  // The DTD after the XML declaration, where a document carries it.
  const auto bomb = [&](const std::string& doc) {
    const size_t at = doc.rfind("<?xml", 0) == 0 ? doc.find("?>") + 2 : 0;
    return doc.substr(0, at) + dtd + doc.substr(at);
  };
  const std::string statusAnswer = bomb(soapEnvelope(
      "<WS_eFactura_Consultas.EFACCONSULTARESTADOCFEResponse xmlns=\"http://dgi.gub.uy\"><Dataout><xmlData>" + refs +
      "</xmlData></Dataout></WS_eFactura_Consultas.EFACCONSULTARESTADOCFEResponse>"));
  const std::string ackAnswer = soapEnvelope(
      "<WS_eFactura.EFACCONSULTARESTADOENVIOResponse xmlns=\"http://dgi.gub.uy\"><Dataout><xmlData><![CDATA[" + dtd +
      "<ACKCFE>" + refs + "</ACKCFE>]]></xmlData></Dataout></WS_eFactura.EFACCONSULTARESTADOENVIOResponse>");
  std::string gateway = gatewayAnswerBodyOf("00");
  gateway.insert(gateway.find("</CodRta>"), refs);
  gateway = bomb(gateway);

  std::string current;
  TestHttpsServer server([&](const Request&) { return httpReply(200, current); });
  auto& s = hs_.session.settings;
  s.set(kDgiQuerySetting, server.url("/efactura/ws_consultas"));
  s.set(kDgiReceptionSetting, server.url("/efactura/ws_efactura"));
  testing::pointGatewayAt(s, server);
  const long before = peakKb();
  current = statusAnswer;
  EXPECT_EQ(xcall("statcfe", "<dgi:TipoCFE>111</dgi:TipoCFE>"), "");
  EXPECT_EQ(hs_.messages.lastStatus(), "La respuesta del servicio trae una DTD y no se lee");
  hs_.messages.status("");
  current = ackAnswer;
  EXPECT_EQ(xcall("estado", "<ConsultaCFE><IdReceptor>1</IdReceptor><Token>x</Token></ConsultaCFE>"), "");
  EXPECT_EQ(hs_.messages.lastStatus(), "La respuesta del servicio trae una DTD y no se lee");
  const std::string request = signedGatewayRequest();
  ASSERT_FALSE(request.empty());
  current = gateway;
  EXPECT_EQ(xEnvioUCFE(request), Decimal(-1));
  EXPECT_EQ(server.requests().size(), 3u) << "each answer came";
  EXPECT_LT(peakKb() - before, 64 * 1024) << "no entity grew";
}

// The authority's signed samples (envelopes, CFEs, a daily report) carry no
// DTD and still read, from memory and from their files.
TEST(SignedSamples, StillRead) {
  int read = 0;
  for (const auto& e : std::filesystem::directory_iterator(testing::samplesDir())) {
    if (e.path().extension() != ".xml") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const pki::XmlDocument doc = pki::XmlDocument::parse(text);
    ASSERT_TRUE(doc.valid());
    EXPECT_FALSE(doc.root().localName().empty());
    EXPECT_TRUE(pki::XmlDocument::parseFile(e.path().string()).valid());
    ++read;
  }
  EXPECT_GE(read, 6);
}

}  // namespace
}  // namespace nax::cfe::model
