// The fake authority the other tests talk to: its acknowledgements are
// valid against the authority's schemas where they are meant to be, and
// each programmed outcome reaches the services as the authority's would:
// acceptances and rejections as they came, every malformed answer an
// empty result with its reason, a silent server an unknown outcome.
#include "cfe/model/testing/fake_dgi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/dgi_services.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/net/soap.h"
#include "platform/pki/xml.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model {
namespace {

using testing::AckLine;
using testing::DgiReply;

TEST(FakeDgiAnswers, AcknowledgementsValidateWhereMeantValid) {
  std::string xsd = testing::pinnedXsdDir() + "/";
  pki::SchemaSet sobre(xsd + "ACKSobre.xsd"), cfe(xsd + "ACKCFE_DGI.xsd"), rep(xsd + "ACKRepDiario.xsd");
  ASSERT_TRUE(sobre.loaded() && cfe.loaded() && rep.loaded());
  AckLine rejected{111, "A", "0000012", "BE", "2026-12-01T10:15:30-03:00", "E02"};
  struct Case {
    const char* what;
    const pki::SchemaSet* schema;
    std::string text;
    bool valid;
  } cases[] = {
      {"AS", &sobre, testing::ackSobreAccepted(), true},
      {"BS S01", &sobre, testing::ackSobreRejected("S01"), true},
      {"BS S03", &sobre, testing::ackSobreRejected("S03"), true},
      {"BS S08", &sobre, testing::ackSobreRejected("S08"), true},
      {"BS X99", &sobre, testing::ackSobreRejected("X99"), false},
      {"AE", &cfe, testing::ackCfe({AckLine{}}), true},
      {"BE E02, E04, E05", &cfe,
       testing::ackCfe({rejected, AckLine{112, "B", "3", "BE", "2026-12-01T10:15:30-03:00", "E04"},
                        AckLine{111, "", "4", "BE", "2026-12-01T10:15:30-03:00", "E05"}}),
       true},
      {"no CantenSobre", &cfe, testing::ackCfe({AckLine{}}, false), false},
      {"AR", &rep, testing::ackRepDiario(), true},
      {"BR R01", &rep, testing::ackRepDiario("BR", "R01"), true},
  };
  for (const auto& c : cases) {
    auto errors = c.schema->validate(c.text);
    EXPECT_EQ(errors.empty(), c.valid) << c.what << ": " << pki::describe(errors);
  }
}

class FakeDgiOutcomes : public ::testing::Test {
 protected:
  void SetUp() override {
    hs_.session.settings.set("net.total_timeout_s", "2");
    ASSERT_TRUE(folder_.openSession());
  }
  std::string envelope() const {
    return testing::signedEnvelope(testing::allKinds()[0], 1);
  }
  nax::testing::HeadlessSession hs_;
  testing::CompanyFolder folder_{hs_.session.settings};
};

TEST_F(FakeDgiOutcomes, EachOutcomeReachesTheServicesAsTheAuthoritysWould) {
  testing::FakeDgi dgi;
  dgi.pointSettings(hs_.session.settings);
  std::string env = envelope();
  // An acceptance with its Token, and the rejections, come back as they are.
  dgi.queue("sobre", testing::answer(testing::ackSobreAccepted("VG9rZW4=")));
  std::string got = xcall("sobre", env);
  EXPECT_NE(got.find("<Estado>AS</Estado>"), std::string::npos) << got;
  EXPECT_NE(got.find("<Token>VG9rZW4=</Token>"), std::string::npos) << got;
  dgi.queue("sobre", testing::answer(testing::ackSobreRejected("S08")));
  got = xcall("sobre", env);
  EXPECT_NE(got.find("<Estado>BS</Estado><MotivosRechazo><Motivo>S08</Motivo>"), std::string::npos) << got;
  dgi.queue("estado", testing::answer(testing::ackCfe({AckLine{111, "A", "1", "BE", "2026-12-01T10:15:30-03:00",
                                                               "E02"}})));
  got = xcall("estado", "<ConsultaCFE xmlns=\"http://dgi.gub.uy\"><IdReceptor>1</IdReceptor><Token>x</Token>"
                        "</ConsultaCFE>");
  EXPECT_NE(got.find("<Estado>BE</Estado><MotivosRechazoCF><Motivo>E02</Motivo>"), std::string::npos) << got;
  dgi.queue("statcfe", testing::answer(testing::notReceived()));
  EXPECT_NE(xStatCFE(111, "A", 1).find("<EstadoCFE/>"), std::string::npos);

  // Every malformed answer, and a silent server, is an empty result with
  // its reason; a late answer inside the time-out is an answer.
  using K = DgiReply::Kind;
  for (K kind : {K::Cut, K::Html502, K::Fault, K::Http500, K::Empty200, K::BadXmlData, K::Entities, K::Silent}) {
    dgi.queue("sobre", DgiReply{kind, "", 0});
    hs_.messages.clear();
    EXPECT_EQ(xcall("sobre", env), "") << static_cast<int>(kind);
    EXPECT_FALSE(hs_.messages.lastStatus().empty()) << static_cast<int>(kind);
  }
  dgi.queue("statcfe", DgiReply{K::Late, testing::estadoCfe("AE"), 300});
  EXPECT_NE(xStatCFE(111, "A", 1).find("<EstadoCFE>AE</EstadoCFE>"), std::string::npos);
  EXPECT_TRUE(dgi.failures().empty()) << dgi.failures().front();
  for (const auto& r : dgi.requests()) EXPECT_NE(r.target, "/entidad");
}

// A request the authority would refuse gets a Fault and is listed: a
// tampered signature here.
TEST_F(FakeDgiOutcomes, ARequestFailingTheChecksIsListed) {
  testing::FakeDgi dgi;
  dgi.pointSettings(hs_.session.settings);
  std::string request = SignSoap("<dgi:TipoCFE>111</dgi:TipoCFE>", "statcfe");
  auto at = request.find("<dgi:TipoCFE>111");
  request.replace(at + 13, 3, "112");
  auto answer = net::soapCall(hs_.session.settings.get(kDgiQuerySetting),
                              dgiServiceNamespace() + "action/AWS_eFactura_Consultas.EFACCONSULTAESTADOCFE>", request,
                              net::httpsOptionsFromSettings());
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.faultString, "Solicitud rechazada");
  ASSERT_EQ(dgi.failures().size(), 1u);
  EXPECT_NE(dgi.failures()[0].find("el resumen del Body no coincide"), std::string::npos) << dgi.failures()[0];
}

}  // namespace
}  // namespace nax::cfe::model
