// The tax authority's services against the local test server: each
// request carries the WSDL's SOAP action and verifies with xmlsec1, the
// payload arrives intact, the addresses follow the marker files, and every
// bad answer is an empty result with its reason on the status line.
#include "cfe/model/dgi_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "kernel/text.h"
#include "kernel/basics.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/fake_dgi.h"
#include "platform/net/soap.h"
#include "platform/net/testing/test_https_server.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/headless_session.h"
#include "cfe/model/tests/signing_folder.h"

namespace nax::cfe::model {
namespace {

using net::testing::httpReply;
using net::testing::Reply;
using net::testing::Request;
using net::testing::TestHttpsServer;

const std::string kPassword = "Sv9-Dgi!pw";

std::string answerEnvelope(const std::string& inner) { return testing::soapEnvelope(inner); }

const std::string kAckSobre =
    "<ACKSobre xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\"><Caratula><RUCReceptor>219999830019</RUCReceptor>"
    "</Caratula></ACKSobre>";

class DgiServices : public testing::SigningFolder {
 protected:
  void SetUp() override {
    SigningFolder::SetUp();
    openCompanyCertificate(kPassword);
    if (HasFatalFailure()) return;
    auto& s = hs_.session.settings;
    s.set("net.ca_file", net::testing::testTls().caFile);
    s.set("net.total_timeout_s", "10");
    s.set(kSchemaDirSetting, testing::pinnedXsdDir());
  }
  void pointAt(const TestHttpsServer& server) {
    auto& s = hs_.session.settings;
    s.set(kDgiReceptionSetting, server.url("/efactura/ws_efactura"));
    s.set(kDgiCertificationSetting, server.url("/efactura/ws_certificacion"));
    s.set(kDgiTestSetting, server.url("/ePrueba/ws_eprueba"));
    s.set(kDgiQuerySetting, server.url("/efactura/ws_consultas"));
  }
  // xmlsec1 as the authority's check of the WS-Security signature.
  void expectVerifies(const std::string& request, const std::string& what) {
    std::ofstream(dir_.file("req.xml"), std::ios::binary) << request;
    auto r = pki::testing::runTool({"xmlsec1", "--verify", "--pubkey-cert-pem", "empresa.pem", "--id-attr:Id",
                                    "http://schemas.xmlsoap.org/soap/envelope/:Body", dir_.file("req.xml")});
    EXPECT_EQ(r.status, 0) << what << ": " << r.output;
  }
  // An e-Factura signed in its envelope, as the emission posts it: its
  // customer's name carries "&", "<", ">" and accents, its declaration a CR.
  std::string envelope() const {
    return testing::signedEnvelope(testing::allKinds()[1], 2);
  }
  // The authority's sample daily report.
  static std::string report() {
    return pki::readFile(testing::samplesDir() + "/Rep_219000090011_20120511_01_Ej_Mod_27032014.xml");
  }
  // What each code sends in these tests.
  std::string payloadOf(const std::string& code) const {
    if (toLower(code) == "sobre") return envelope();
    if (toLower(code) == "reporte") return report();
    return "<dgi:Nro>1</dgi:Nro>";
  }
};

// Every code goes with its SOAP action as the WSDL and the query service
// spell it, verifies with xmlsec1, and hands back its answer element.
TEST_F(DgiServices, EachCodeCarriesItsActionAndASignatureThatVerifies) {
  struct Case {
    const char* code;
    const char* action;
    const char* answer;
  } cases[] = {
      {"sobre", "http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONSOBRE", "xmlData"},
      {"reporte", "http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONREPORTE", "xmlData"},
      {"estado", "http://dgi.gub.uyaction/AWS_EFACTURA.EFACCONSULTARESTADOENVIO", "xmlData"},
      {"ruc", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTARRUCEMISORES>", "Rucemisoresmail"},
      {"STATCFE", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE>", "Ackconsultaestadocfe"},
      {"envios", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTARENVIOSCFE>", "Ackconsultaenvioscfe"},
      {"statrep", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTARENVIOSREPORTE>",
       "Ackconsultaenviosreporte"},
      {"resprep", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTARRESPUESTAREPORTE>", "Ackrepdiario"},
      {"diacfe", "http://dgi.gub.uyaction/AWS_eFactura_Consultas.EFACCONSULTARCFERECIBIDOS>",
       "Ackconsultacferecibidos"},
  };
  for (const auto& c : cases) {
    std::string answerElement = std::string(c.answer) == "xmlData"
                                    ? "<xmlData><![CDATA[" + kAckSobre + "]]></xmlData>"
                                    : "<" + std::string(c.answer) + "><Estado>AE</Estado></" + c.answer + ">";
    TestHttpsServer server([&](const Request&) {
      return httpReply(200, answerEnvelope("<Resp xmlns=\"http://dgi.gub.uy\">" + answerElement + "</Resp>"));
    });
    pointAt(server);
    std::string got = xcall(c.code, payloadOf(c.code));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u) << c.code;
    EXPECT_EQ(reqs[0].header("SOAPAction"), std::string("\"") + c.action + "\"") << c.code;
    expectVerifies(reqs[0].body, c.code);
    EXPECT_NE(got.find("<" + std::string(c.answer)), std::string::npos) << c.code << ": " << got;
    if (std::string(c.answer) == "xmlData") {
      EXPECT_NE(got.find("<ACKSobre"), std::string::npos) << got;
    }
  }
}

// "&", "<", ">", a CR and accents in a reception payload arrive as they
// were (the text of xmlData reads back to the payload), the signature still
// verifies, and two posts of one payload are byte-identical.
TEST_F(DgiServices, AReceptionPayloadArrivesIntactAndTwoPostsAreIdentical) {
  TestHttpsServer server([](const Request&) {
    return httpReply(200, answerEnvelope("<xmlData>" + std::string("&lt;ACKSobre/&gt;") + "</xmlData>"));
  });
  pointAt(server);
  // The declaration ends in CR LF, as the envelope goes out.
  std::string payload = envelope();
  ASSERT_NE(payload.find("Peña Núñez &amp; Cía. &lt;Sucursal&gt;"), std::string::npos);
  payload.insert(payload.find("?>") + 2, "\r");
  ASSERT_NE(payload.find("?>\r\n<"), std::string::npos);
  EXPECT_EQ(xcall("sobre", payload), "<xmlData><ACKSobre/></xmlData>");
  EXPECT_EQ(xcall("sobre", payload), "<xmlData><ACKSobre/></xmlData>");
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].raw, reqs[1].raw);
  expectVerifies(reqs[0].body, "payload");
  pki::XmlDocument doc = pki::XmlDocument::parse(reqs[0].body);
  ASSERT_TRUE(doc.valid());
  EXPECT_EQ(net::findElement(doc.root(), "xmlData").text(), payload);
}

// Reception goes to certification under _dgihomologacion.txt (also with
// the test marker), to the test address under _dgiprueba.txt alone, else
// to production; queries always to the query address.
TEST_F(DgiServices, TheMarkerFilesChooseTheReceptionAddress) {
  TestHttpsServer server([](const Request&) { return httpReply(200, answerEnvelope("<xmlData>&lt;a/&gt;</xmlData>")); });
  pointAt(server);
  struct Case {
    bool homologation, test;
    const char* code;
    const char* path;
  } cases[] = {{false, false, "sobre", "/efactura/ws_efactura"},
               {true, false, "reporte", "/efactura/ws_certificacion"},
               {true, true, "estado", "/efactura/ws_certificacion"},
               {false, true, "sobre", "/ePrueba/ws_eprueba"},
               {true, true, "statcfe", "/efactura/ws_consultas"}};
  size_t n = 0;
  for (const auto& c : cases) {
    std::filesystem::remove("_dgihomologacion.txt");
    std::filesystem::remove("_dgiprueba.txt");
    if (c.homologation) std::ofstream("_dgihomologacion.txt") << "";
    if (c.test) std::ofstream("_dgiprueba.txt") << "";
    xcall(c.code, payloadOf(c.code));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), ++n) << c.path;
    EXPECT_EQ(reqs.back().target, c.path);
  }
}

// Faults, error pages, empty and cut answers, an unreadable xmlData and a
// DOCTYPE with entities are empty results with a reason; an unset address
// sends nothing; an expired session sends nothing.
TEST_F(DgiServices, BadAnswersAndMissingSettingsGiveEmptyResults) {
  struct Case {
    const char* what;
    Reply reply;
  } cases[] = {
      {"fault", httpReply(500, answerEnvelope("<SOAP-ENV:Fault><faultstring>Firma</faultstring></SOAP-ENV:Fault>"))},
      {"html 502", httpReply(502, "<html>Bad Gateway</html>", "text/html")},
      {"empty", httpReply(200, "")},
      {"cut", httpReply(200, answerEnvelope("<xmlData>&lt;ACKSobre&gt;</xmlData>").substr(0, 90))},
      {"bad xmlData", httpReply(200, answerEnvelope("<xmlData>&lt;ACKSobre&gt;</xmlData>"))},
      {"no xmlData", httpReply(200, answerEnvelope("<Otro/>"))},
      {"entities", httpReply(200, answerEnvelope("<xmlData><![CDATA[<!DOCTYPE a [<!ENTITY e SYSTEM "
                                                 "\"file:///etc/passwd\">]><a>&e;</a>]]></xmlData>"))},
  };
  for (const auto& c : cases) {
    TestHttpsServer server([&](const Request&) { return c.reply; });
    pointAt(server);
    std::string got = xcall("sobre", envelope());
    if (std::string(c.what) == "entities") {
      EXPECT_EQ(got.find("root:"), std::string::npos) << got;
    } else {
      EXPECT_EQ(got, "") << c.what;
      EXPECT_FALSE(lastStatus().empty()) << c.what;
    }
  }
  TestHttpsServer server([](const Request&) { return httpReply(200, answerEnvelope("<x/>")); });
  pointAt(server);
  EXPECT_EQ(xHayWS(), 1);
  hs_.session.settings.set(kDgiQuerySetting, "");
  EXPECT_EQ(xHayWS(), 0);
  EXPECT_EQ(lastStatus(), "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
  EXPECT_EQ(xStatCFE(111, "A", 1), "");
  EXPECT_TRUE(server.requests().empty());
  Clock::setFixed(DateTime{Date::ymd(2099, 1, 1), 0, 0});
  EXPECT_EQ(xcall("sobre", envelope()), "");
  Clock::reset();
  EXPECT_TRUE(server.requests().empty());
}

// An envelope or a report the authority would refuse is never sent: one
// that fails its schema, a CFE whose content no longer matches its
// signature, and no schema to judge by; the reason is on the status line.
TEST_F(DgiServices, OnlyDocumentsThatPassTheChecksAreSent) {
  TestHttpsServer server([](const Request&) { return httpReply(200, answerEnvelope("<xmlData>&lt;a/&gt;</xmlData>")); });
  pointAt(server);
  std::string env = envelope();
  std::string tampered = env;
  auto at = tampered.find("Arroz");
  ASSERT_NE(at, std::string::npos);
  tampered.replace(at, 5, "Trigo");
  std::string misplaced = env;
  misplaced.replace(misplaced.find("<Caratula"), 9, "<Cubierta");
  struct Case {
    const char* what;
    const char* code;
    std::string payload;
    const char* reason;
  } cases[] = {
      {"not an envelope", "sobre", "<EnvioCFE/>", "EnvioCFE.xsd"},
      {"element out of the schema", "sobre", misplaced, "EnvioCFE.xsd"},
      {"content changed after signing", "sobre", tampered, "la firma del sobre no verifica"},
      {"a report that is an envelope", "reporte", env, "ReporteDiarioCFE.xsd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xcall(c.code, c.payload), "") << c.what;
    EXPECT_NE(lastStatus().find(c.reason), std::string::npos) << c.what << ": " << lastStatus();
  }
  hs_.session.settings.set(kSchemaDirSetting, dir_.file("sin_esquemas"));
  EXPECT_EQ(xcall("sobre", env), "");
  EXPECT_NE(lastStatus().find("No pudo leerse el esquema"), std::string::npos) << lastStatus();
  EXPECT_TRUE(server.requests().empty());
  hs_.session.settings.set(kSchemaDirSetting, testing::pinnedXsdDir());
  EXPECT_NE(xcall("sobre", env), "");
  EXPECT_NE(xcall("reporte", report()), "");
  EXPECT_EQ(server.requests().size(), 2u);
}

// The issuer's mail and start date from the "ruc" answer; a tax number
// that does not start with a digit makes no call.
TEST_F(DgiServices, TheIssuersMailAndStartDate) {
  TestHttpsServer server([](const Request&) {
    return httpReply(200, answerEnvelope("<Rucemisoresmail><RUC>219999830019</RUC><MAIL>a@b.uy</MAIL>"
                                         "<FECHA_INICIO>2015-03-01</FECHA_INICIO></Rucemisoresmail>"));
  });
  pointAt(server);
  EXPECT_EQ(xRutMail(" 219999830019 "), "a@b.uy");
  EXPECT_EQ(xRutFecha("219999830019"), Date::ymd(2015, 3, 1));
  EXPECT_EQ(xRutMail("X219"), "");
  EXPECT_TRUE(xRutFecha("X219").empty());
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_NE(reqs[0].body.find("<dgi:Filtro_eFacDocNro>219999830019</dgi:Filtro_eFacDocNro>"), std::string::npos);
}

}  // namespace
}  // namespace nax::cfe::model
