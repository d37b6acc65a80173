// The gateway request: its text at a fixed moment against the golden file
// (the client certificate and the CFE's key data masked), every value
// escaped, and the CFE inside the CDATA section byte for byte.
#include "cfe/emission/gateway_request.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/crypto_session.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/net/soap.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/golden.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::emission {
namespace {

namespace m = nax::cfe::model;

const std::string kClientPassword = "Cl-9#uCFE";

class GatewayRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    m::testing::useRepositoryTable();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    m::decpki();
    pki::testing::CertSpec spec;
    spec.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC219999830019"}};
    spec.key = pki::readPrivateKeyPem(nax::testing::sourceDir() + "/cfe/model/tests/data/test_signing_key.pem");
    auto company = pki::testing::makeCertificate(spec);
    ASSERT_TRUE(pki::testing::writeCertificatePem("empresa.pem", company.certificate));
    ASSERT_TRUE(pki::testing::writePkcs12("empresa.pfx", company.key, company.certificate, xencripta("Em-1!pw")));
    pki::testing::CertSpec client;
    client.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Pasarela"}};
    client.notBefore = 1640995200;  // valid on the request's day, 2022-10-31
    client.notAfter = 1893456000;
    client_ = pki::testing::makeCertificate(client);
    ASSERT_TRUE(pki::testing::writeCertificatePem("vurak7.pem", client_.certificate));
    ASSERT_TRUE(pki::testing::writePkcs12("vurak7.pfx", client_.key, client_.certificate, xencripta(kClientPassword)));
    ASSERT_NE(m::xCrypCreate("empresa.pem", "Em-1!pw"), "");
    auto& s = hs_.session.settings;
    s.set(kGatewayCertificatePasswordSetting, kClientPassword);
    s.set(m::kGatewayNamespaceSetting, "http://gateway.test/ucfe/inbox/webservice");
    auto env = m::testing::makeEnvelope(m::testing::makeCfe(m::testing::allKinds()[1], 2), m::cryptoSession()->x509certificate);
    envelope_ = m::xCryptoSign(1, env->toXml(), "CFE", 0);
    ASSERT_FALSE(envelope_.empty());
    Clock::setFixed(DateTime{Date::ymd(2022, 10, 31), 9, 15, 0, 250, -180});
  }
  void TearDown() override {
    Clock::reset();
    m::xCrypClose();
    std::filesystem::current_path(old_);
  }
  static void mask(std::string& text, const std::string& open, const std::string& close) {
    auto a = text.find(open);
    auto b = text.find(close, a);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    text.replace(a + open.size(), b - a - open.size(), "(masked)");
  }

  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  nax::testing::HeadlessSession hs_;
  pki::testing::TestCert client_;
  std::string envelope_;
};

// At 09:15:00.250 on 31 October 2022: date and time of the request, the
// request id with the milliseconds since midnight, the CFE's type, series
// and number, the QR data with the four-digit year and the digest, and the
// merchant and terminal codes twice.
TEST_F(GatewayRequest, TheRequestIsTheGoldenOne) {
  std::string req = xucfe(envelope_);
  EXPECT_NE(req.find("<web:Uuid>2022103109150033300250</web:Uuid>"), std::string::npos);
  EXPECT_NE(req.find("<web:FechaReq>20221031</web:FechaReq><web:HoraReq>091500</web:HoraReq>"), std::string::npos);
  EXPECT_NE(req.find("<web:RequestDate>20221031</web:RequestDate>"), std::string::npos);
  EXPECT_NE(req.find("<web:NumeroCfe>1234</web:NumeroCfe><web:Serie>A</web:Serie><web:TipoCfe>111</web:TipoCfe>"),
            std::string::npos);
  EXPECT_NE(req.find("<web:DatosQr>https://www.efactura.dgi.gub.uy/consultaQR/cfe?219999830019,111,A,1234,26/12/2026," +
                     m::xGetDigest(envelope_) + "</web:DatosQr>"),
            std::string::npos);
  // The client certificate is the gateway's, not the company's.
  EXPECT_NE(req.find("<web:Certificado>" + pki::base64(client_.certificate.der()) + "</web:Certificado>"),
            std::string::npos);
  std::string masked = req;
  mask(masked, "<web:Certificado>", "</web:Certificado>");
  mask(masked, "<KeyInfo>", "</KeyInfo>");
  EXPECT_TRUE(nax::testing::matchesGolden(masked, "cfe/emission/tests/golden/xucfe.txt"));
}

// The CFE reaches the gateway as the very bytes signed: read back from the
// request's CDATA section it verifies with xmlsec1, and the request parses.
TEST_F(GatewayRequest, TheCfeTravelsByteForByte) {
  std::string req = xucfe(envelope_);
  std::string cfe = gettoken(envelope_, "CFE");
  EXPECT_EQ(m::gatewayRequestCfe(req), cfe);
  auto doc = pki::XmlDocument::parse(req);
  ASSERT_TRUE(doc.valid());
  pki::XmlNode field = net::findElement(doc.root(), "CfeXmlOTexto");
  ASSERT_TRUE(field.valid());
  EXPECT_EQ(field.text(), " " + cfe + " ");
  auto r = pki::testing::xmlsecVerify(cfe, pki::Certificate::fromPemOrDer(pki::fromBase64(getValue(gettoken(cfe, "X509Certificate")))));
  EXPECT_EQ(r.status, 0) << r.output;
}

// Every value the request writes is escaped; a CFE that could end the
// CDATA section early gives no request at all.
TEST_F(GatewayRequest, ValuesAreEscapedAndNoSectionEndsEarly) {
  auto& s = hs_.session.settings;
  s.set(kGatewayMerchantSetting, "A&B<C>");
  s.set(kGatewayTerminalSetting, "T\"1\"");
  std::string req = xucfe(envelope_);
  EXPECT_NE(req.find("<web:CodComercio>A&amp;B&lt;C&gt;</web:CodComercio>"), std::string::npos);
  EXPECT_EQ(req.find("A&B<C>"), std::string::npos);
  EXPECT_TRUE(pki::XmlDocument::parse(req).valid());
  std::string bad = envelope_;
  bad.insert(bad.find("</CFE>"), "]]>");
  EXPECT_EQ(xucfe(bad), "");
  EXPECT_EQ(xucfe("<EnvioCFE></EnvioCFE>"), "");
}

// Without its password the client certificate is not opened: the request
// goes with an empty certificate and the reason is shown.
TEST_F(GatewayRequest, TheClientPasswordHasNoDefault) {
  hs_.session.settings.set(kGatewayCertificatePasswordSetting, "");
  std::string req = xucfe(envelope_);
  EXPECT_NE(req.find("<web:Certificado></web:Certificado>"), std::string::npos);
  ASSERT_FALSE(hs_.messages.entries().empty());
  EXPECT_NE(hs_.messages.entries().back().text.find("cfe.ucfe.certificate_password"), std::string::npos);
}

}  // namespace
}  // namespace nax::cfe::emission
