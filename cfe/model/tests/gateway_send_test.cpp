// The gateway post against the local test server: the answer code read as
// a number, anything else -1, and nothing posted to a plain-http address,
// nor a CFE that fails the schema or its signature.
#include "cfe/model/gateway_send.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/cfe_checks.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/gateway_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/headless_session.h"
#include "cfe/model/tests/signing_folder.h"

namespace nax::cfe::model {
namespace {

using net::testing::httpReply;
using net::testing::Reply;
using net::testing::Request;
using net::testing::TestHttpsServer;

class GatewaySend : public testing::SigningFolder {
 protected:
  void SetUp() override {
    SigningFolder::SetUp();
    openCompanyCertificate("Gw-7!pw");
    if (HasFatalFailure()) return;
    auto& s = hs_.session.settings;
    s.set(kSchemaDirSetting, testing::pinnedXsdDir());
    s.set("net.total_timeout_s", "3");
    cfe_ = gettoken(testing::signedEnvelope(testing::allKinds()[1], 2), "CFE");
    ASSERT_FALSE(cfe_.empty());
  }

  std::string cfe_;
};

// The answer's CodRta as a number, a comma as the decimal point; a code
// that is not a number, or none, is -1 and never reads as accepted.
TEST_F(GatewaySend, TheAnswerCodeIsANumberOrMinusOne) {
  struct Case {
    const char* code;
    const char* expected;
  } cases[] = {{"00", "0"}, {"11", "11"}, {"1,5", "1.5"}, {" 7 ", "7"}, {"abc", "-1"},
               {"", "-1"},  {"12x", "-1"}, {"1,", "-1"},  {nullptr, "-1"}};
  for (const auto& c : cases) {
    TestHttpsServer server([&](const Request&) { return testing::gatewayAnswer(c.code); });
    testing::pointGatewayAt(hs_.session.settings, server);
    std::string req = testing::gatewayRequest(cfe_);
    EXPECT_EQ(xEnvioUCFE(req), Decimal(std::string_view(c.expected))) << (c.code ? c.code : "(none)");
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].body, req) << "the request goes byte for byte";
    EXPECT_EQ(reqs[0].header("SOAPAction"), std::string("\"") + testing::kGatewayNamespace + "/ICfeService/Invoke\"");
    EXPECT_EQ(reqs[0].target, "/Inbox/CfeService.svc?singleWsdl");
  }
}

// Whatever the gateway sends that is not a SOAP answer, and no answer at
// all, is -1 with its reason shown.
TEST_F(GatewaySend, ABadAnswerOrNoneIsMinusOne) {
  std::vector<Reply> replies = {
      httpReply(500, "<html>error</html>", "text/html"),
      httpReply(200, ""),
      httpReply(200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CodRta>00"),
      httpReply(500, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                     "<faultcode>s:Server</faultcode><faultstring>caido</faultstring></s:Fault></s:Body></s:Envelope>"),
      Reply{"", 0, true},
  };
  for (size_t i = 0; i < replies.size(); ++i) {
    TestHttpsServer server([&](const Request&) { return replies[i]; });
    testing::pointGatewayAt(hs_.session.settings, server);
    EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(cfe_)), Decimal(-1)) << i;
    EXPECT_FALSE(lastStatus().empty()) << i;
  }
}

// Plain http is refused unless the installation allows it; no address,
// no namespace: nothing leaves the station.
TEST_F(GatewaySend, NothingGoesToAPlainOrMissingAddress) {
  TestHttpsServer server([&](const Request&) { return testing::gatewayAnswer("00"); });
  auto& s = hs_.session.settings;
  testing::pointGatewayAt(s, server);
  s.set(kGatewaySetting, "http://127.0.0.1:" + std::to_string(server.port()) + "/Inbox/CfeService.svc");
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(cfe_)), Decimal(-1));
  EXPECT_EQ(lastStatus(), "La dirección del servicio uCFE debe comenzar con https://");
  s.set(kGatewaySetting, "");
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(cfe_)), Decimal(-1));
  EXPECT_EQ(lastStatus(), "No está configurada la dirección del servicio uCFE");
  testing::pointGatewayAt(s, server);
  s.set(kGatewayNamespaceSetting, "");
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(cfe_)), Decimal(-1));
  EXPECT_EQ(server.handshakes(), 0);
  EXPECT_TRUE(server.requests().empty());
}

// A CFE that the schema refuses, or whose signature no longer holds, is
// not handed on.
TEST_F(GatewaySend, ACfeThatFailsACheckIsNotPosted) {
  TestHttpsServer server([&](const Request&) { return testing::gatewayAnswer("00"); });
  testing::pointGatewayAt(hs_.session.settings, server);
  std::string altered = cfe_;
  altered.replace(altered.find("<Nro>1234</Nro>"), 15, "<Nro>1235</Nro>");
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(altered)), Decimal(-1));
  EXPECT_NE(lastStatus().find("firma"), std::string::npos) << lastStatus();
  std::string invalid = xCryptoSign(2, "<CFE version=\"1.0\"><eFact><Nada>1</Nada></eFact></CFE>", "CFE");
  ASSERT_FALSE(invalid.empty());
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(invalid)), Decimal(-1));
  EXPECT_NE(lastStatus().find("esquema"), std::string::npos) << lastStatus();
  EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest("")), Decimal(-1));
  EXPECT_TRUE(server.requests().empty());
}

// A working folder whose path holds "consolid" or "data008" posts to the
// first gateway, any other to the second.
TEST_F(GatewaySend, TheWorkingFolderPicksTheGateway) {
  TestHttpsServer server([&](const Request&) { return testing::gatewayAnswer("00"); });
  testing::pointGatewayAt(hs_.session.settings, server);
  for (const char* sub : {"D/CONSOLID/VENTAS", "d/data008", "d/ventas"}) {
    std::filesystem::create_directories(dir_.file(sub));
    std::filesystem::current_path(dir_.file(sub));
    EXPECT_EQ(xEnvioUCFE(testing::gatewayRequest(cfe_)), Decimal(0)) << sub;
  }
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].target, "/consolidado/Inbox/CfeService.svc?singleWsdl");
  EXPECT_EQ(reqs[1].target, "/consolidado/Inbox/CfeService.svc?singleWsdl");
  EXPECT_EQ(reqs[2].target, "/Inbox/CfeService.svc?singleWsdl");
}

}  // namespace
}  // namespace nax::cfe::model
