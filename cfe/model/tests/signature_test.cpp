#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "cfe/model/crypto_session.h"
#include "cfe/model/program_values.h"
#include "cfe/model/sdt.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/money/date.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/golden.h"
#include "platform/testing/headless_session.h"
#include "cfe/model/tests/signing_folder.h"

namespace nax::cfe::model {
namespace {

using pki::testing::CertSpec;
using pki::testing::makeCertificate;
using pki::testing::xmlsecVerify;
using testing::allKinds;
using testing::Kind;
using testing::makeCfe;
using testing::makeEnvelope;
using testing::signedEnvelope;

// A distinctive password: it must show in no message, file or text.
const std::string kPassword = "Xq7-Vurak!pw";

CertSpec companySpec() {
  CertSpec s;
  s.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma Electrónica"},
               {"serialNumber", "RUC219999830019"}};
  s.issuer = {{"C", "UY"}, {"O", "Autoridad de Prueba"}, {"CN", "CA de Prueba"}};
  return s;
}

// Each case works in its own scratch folder, the working folder of the
// certificate files, with headless messages and no session left behind.
class Signing : public testing::SigningFolder {
 protected:
  void TearDown() override {
    SigningFolder::TearDown();
    Clock::reset();
  }
  // Writes base.pem and base.pfx, the key sealed with the scrambled password.
  pki::testing::TestCert install(const std::string& base, CertSpec spec = companySpec(),
                                 const std::string& password = kPassword, bool legacy = false) {
    auto tc = makeCertificate(spec);
    EXPECT_TRUE(pki::testing::writeCertificatePem(base + ".pem", tc.certificate));
    EXPECT_TRUE(pki::testing::writePkcs12(base + ".pfx", tc.key, tc.certificate,
                                          password.empty() ? base : xencripta(password), legacy));
    return tc;
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (auto& e : hs_.messages.entries()) out.push_back(e.text);
    return out;
  }

};

TEST_F(Signing, SessionOpensReusesAndTellsTheTaxNumber) {
  auto tc = install("empresa");
  std::string cert = xCrypCreate("empresa.pem", kPassword);
  ASSERT_EQ(cert, tc.certificate.derBase64());
  auto* s = cryptoSession();
  EXPECT_EQ(s->_rut, "RUC219999830019");
  EXPECT_EQ(s->_base, "empresa");
  EXPECT_EQ(s->issuername, "CN=CA de Prueba, O=Autoridad de Prueba, C=UY");
  EXPECT_EQ(s->issuerserial, tc.certificate.serialDecimal());
  // The same base again is the open session: no file read, no password looked at.
  std::filesystem::remove("empresa.pfx");
  EXPECT_EQ(xCrypCreate(" EMPRESA ", "wrong"), cert);
  EXPECT_EQ(xCrypCreate("empresa", "wrong"), cert);
  EXPECT_TRUE(shown().empty());
  // Another base replaces the session; when it fails there is none.
  EXPECT_EQ(xCrypCreate("empresa7.pem", kPassword), "");
  EXPECT_EQ(cryptoSession(), nullptr);
  // No "=RUC" in the subject: the tax-number text is "RUC".
  CertSpec plain;
  install("otra", plain);
  ASSERT_NE(xCrypCreate("otra.pem", kPassword), "");
  EXPECT_EQ(cryptoSession()->_rut, "RUC");
  // The session is a program-wide value that xBye releases.
  xBye();
  EXPECT_EQ(cryptoSession(), nullptr);
}

TEST_F(Signing, EveryFailureHasItsMessageAndLeavesNoSession) {
  int64_t now = nowUtc();
  install("vieja", [&] {
    auto s = companySpec();
    s.notBefore = now - 7200;
    s.notAfter = now - 3600;
    return s;
  }());
  install("futura", [&] {
    auto s = companySpec();
    s.notBefore = now + 3600;
    s.notAfter = now + 7200;
    return s;
  }());
  install("buena");
  install("sinclave");
  std::filesystem::remove("sinclave.pfx");
  pki::writeFile("rota.pem", "not a certificate");
  // A key file holding a foreign key for the certificate.
  auto mine = install("ajena");
  auto foreign = makeCertificate(companySpec());
  pki::testing::writePkcs12("ajena.pfx", foreign.key, foreign.certificate, xencripta(kPassword));
  struct Case {
    const char* file;
    const char* password;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"nada.pem", "x", "No pudo leerse el Archivo de Certificado 'nada.pem'"},
           {"rota.pem", "x", "No pudo leerse el Archivo de Certificado 'rota.pem'"},
           {"vieja.pem", kPassword.c_str(), "Este Certificado caducó en " + pki::isoUtc(now - 3600)},
           {"futura.pem", kPassword.c_str(), "Este Certificado recién será válido a partir de " + pki::isoUtc(now + 3600)},
           {"sinclave.pem", kPassword.c_str(), "No se encuentra Archivo de Clave Privada 'sinclave.pfx'"},
           {"buena.pem", "otra", "No es válida la contraseña"},
           {"ajena.pem", kPassword.c_str(), "La Clave Privada de 'ajena.pfx' no corresponde al Certificado 'ajena.pem'"},
       }) {
    SCOPED_TRACE(c.file);
    hs_.messages.clear();
    EXPECT_EQ(xCrypCreate(c.file, c.password), "");
    EXPECT_EQ(cryptoSession(), nullptr);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], c.message);
  }
  // An empty password opens the key file sealed with the base name.
  install("simple", companySpec(), "");
  EXPECT_NE(xCrypCreate("simple.pem", ""), "");
}

// Validity is compared as instants: a certificate ending 02:00Z is expired
// at 23:30 the evening before at UTC-03:00 (02:30Z), though the local
// clock's text reads earlier.
TEST_F(Signing, ExpiryIsAnInstantNotALocalClockText) {
  auto spec = companySpec();
  spec.notBefore = 1767225600;  // 2026-01-01T00:00:00Z
  spec.notAfter = 1798768800;   // 2027-01-01T02:00:00Z
  install("empresa", spec);
  DateTime local{Date::ymd(2026, 12, 31), 22, 30, 0, 0, -180};  // 01:30Z
  Clock::setFixed(local);
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  std::string envelope = makeEnvelope(makeCfe(allKinds()[1], 1), cryptoSession()->x509certificate)->toXml();
  EXPECT_NE(xCryptoSign(1, envelope, "CFE", 0), "");
  Clock::setFixed(DateTime{Date::ymd(2026, 12, 31), 23, 30, 0, 0, -180});  // 02:30Z
  EXPECT_EQ(xCryptoSign(1, envelope, "CFE", 0), "");
  EXPECT_EQ(cryptoSession(), nullptr);
  EXPECT_EQ(shown().back(), "Este Certificado caducó en 2027-01-01T02:00:00Z");
  EXPECT_EQ(xCrypCreate("empresa.pem", kPassword), "");
}

TEST_F(Signing, OldRc2KeyFilesOpenThroughTheLegacyProvider) {
  if (!pki::legacyAvailable()) GTEST_SKIP() << "no legacy provider on this image";
  install("antigua", companySpec(), kPassword, true);
  EXPECT_NE(xCrypCreate("antigua.pem", kPassword), "");
}

// A CFE of each kind, signed in its envelope: the envelope validates against
// the pinned schemas, the CFE cut out byte for byte verifies with xmlsec1
// and the cover's certificate, and our own check agrees. The whole envelope
// does not verify: the reference is the document the CFE stands in.
TEST_F(Signing, SignedCfeOfEveryKindValidatesAndVerifiesCutOut) {
  auto tc = install("empresa");
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE.xsd");
  ASSERT_TRUE(schema.loaded());
  for (const auto& kind : allKinds()) {
    SCOPED_TRACE(kind.member);
    std::string env = signedEnvelope(kind, 3);
    ASSERT_FALSE(env.empty());
    auto errors = schema.validate(env);
    EXPECT_TRUE(errors.empty()) << pki::describe(errors);
    std::string cfe = gettoken(env, "CFE");
    auto v = xmlsecVerify(cfe, tc.certificate);
    EXPECT_EQ(v.status, 0) << v.output;
    std::string why;
    EXPECT_TRUE(xCheckSigned(env, &why)) << why;
    EXPECT_NE(xmlsecVerify(env, tc.certificate).status, 0);
  }
}

// The schema check refuses what the authority would, naming the element
// and its line: a 201st e-Factura line, an 81-character item name, an
// element out of its place.
TEST_F(Signing, SchemaCheckRefusesNamingElementAndLine) {
  install("empresa");
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE.xsd");
  EXPECT_TRUE(schema.validate(signedEnvelope(allKinds()[1], 200)).empty());
  auto many = schema.validate(signedEnvelope(allKinds()[1], 201));
  ASSERT_FALSE(many.empty());
  EXPECT_EQ(many[0].element, "Item");
  EXPECT_GT(many[0].line, 0);
  testing::DocumentText longName;
  longName.item = std::string(81, 'x');
  auto name = schema.validate(signedEnvelope(allKinds()[1], 1, longName));
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name[0].element, "NomItem");
  std::string env = signedEnvelope(allKinds()[1], 1);
  std::string serie = "<Serie>A</Serie>\n";
  auto at = env.find(serie);
  env.erase(at, serie.size());
  env.insert(env.find("<Nro>"), "<Nro>1</Nro>\n");
  env.insert(env.find("<FchEmis>"), serie);
  // The authority's own test certificates carry 47- and 48-digit serials:
  // excused as digits, never when anything else stands there.
  for (const char* f : {"DGI_RUC219999830019.pem", "RUC219999830019.pem"}) {
    std::string serial = pki::Certificate::fromFile(testing::samplesDir() + "/../certs/" + f).serialDecimal();
    ASSERT_GE(serial.size(), 47u) << f;
    std::string wide = signedEnvelope(allKinds()[0], 1);
    auto s0 = wide.find("<X509SerialNumber>") + 18;
    wide.replace(s0, wide.find('<', s0) - s0, serial);
    EXPECT_TRUE(schema.validate(wide).empty()) << f;
    wide.insert(s0, "-");
    EXPECT_FALSE(schema.validate(wide).empty()) << f;
  }
  auto misplaced = schema.validate(env);
  ASSERT_FALSE(misplaced.empty());
  EXPECT_NE(misplaced[0].message.find("Serie"), std::string::npos) << misplaced[0].message;
  EXPECT_GT(misplaced[0].line, 10);
}

// No reduction to ASCII: the names, the ampersand and the less-than sign
// are signed as they stand and verify.
TEST_F(Signing, TextsAreSignedAsTheyStand) {
  auto tc = install("empresa");
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  testing::DocumentText t;
  t.customer = "Peña Núñez & Müller <ÜBER>";
  std::string env = signedEnvelope(allKinds()[1], 1, t);
  EXPECT_NE(env.find("<RznSocRecep>Peña Núñez &amp; Müller &lt;ÜBER&gt;</RznSocRecep>"), std::string::npos);
  EXPECT_EQ(xmlsecVerify(gettoken(env, "CFE"), tc.certificate).status, 0);
  // Carriage returns go; the signed text has line feeds only.
  EXPECT_EQ(env.find('\r'), std::string::npos);
  EXPECT_EQ(env.find(kPassword), std::string::npos);
}

// Our check never accepts what xmlsec1 rejects: copies changed in the
// document, its digest, its signed info or its signature value.
TEST_F(Signing, SelfCheckRejectsWhatXmlsecRejects) {
  auto tc = install("empresa");
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  std::string env = signedEnvelope(allKinds()[0], 2);
  ASSERT_TRUE(xCheckSigned(env));
  struct Mutation {
    const char* name;
    const char* find;
    const char* replace;
  };
  for (Mutation m : {Mutation{"amount", "<MntTotal>", "<MntTotal>1"},
                     Mutation{"name", "Arroz", "Arroy"},
                     Mutation{"blank", "<Detalle>\n", "<Detalle>\n "},
                     Mutation{"digest", "<DigestValue>", "<DigestValue>A"},
                     Mutation{"method", "rsa-sha1", "rsa-sha256"},
                     Mutation{"value", "<SignatureValue>", "<SignatureValue>AAAA"}}) {
    SCOPED_TRACE(m.name);
    std::string bad = env;
    auto at = bad.find(m.find);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, std::strlen(m.find), m.replace);
    EXPECT_NE(xmlsecVerify(gettoken(bad, "CFE"), tc.certificate).status, 0);
    EXPECT_FALSE(xCheckSigned(bad));
  }
  // Signed with another certificate than the cover's.
  auto other = makeCertificate(companySpec());
  std::string swapped = env;
  std::string cover = "<X509Certificate>" + tc.certificate.derBase64() + "</X509Certificate>";
  swapped.replace(swapped.find(cover), cover.size(), "<X509Certificate>" + other.certificate.derBase64() + "</X509Certificate>");
  EXPECT_FALSE(xCheckSigned(swapped));
}

// The signature's bytes with the committed test key: only the key data
// varies (certificates are made at test time) and is masked.
TEST_F(Signing, SignatureBytesAreTheGoldenOnes) {
  auto spec = companySpec();
  spec.key = pki::readPrivateKeyPem(nax::testing::sourceDir() + "/cfe/model/tests/data/test_signing_key.pem");
  ASSERT_TRUE(spec.key.valid());
  install("empresa", spec);
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  auto env = makeEnvelope(makeCfe(allKinds()[1], 2), "CERT");
  std::string once = xCryptoSign(1, env->toXml(), "CFE", 0);
  EXPECT_EQ(once, xCryptoSign(1, env->toXml(), "CFE", 0));  // deterministic
  std::string masked = once;
  auto a = masked.find("<KeyInfo>"), b = masked.find("</KeyInfo>");
  ASSERT_NE(a, std::string::npos);
  masked.replace(a, b + 10 - a, "<KeyInfo>(masked)</KeyInfo>");
  EXPECT_TRUE(nax::testing::matchesGolden(masked, "cfe/model/tests/golden/signed_efact.txt"));
  // Without a version attribute the rewritten start tag has none.
  std::string bare = xCryptoSign(2, "<CFE><eTck>\n</eTck>\n</CFE>", "CFE");
  EXPECT_EQ(bare.rfind("<CFE xmlns=\"http://cfe.dgi.gub.uy\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><eTck>", 0), 0u);
}

TEST_F(Signing, DigestIsTheFirstCfesAndEmptyWithoutSession) {
  install("empresa");
  ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  auto env = makeEnvelope(makeCfe(allKinds()[1], 1), cryptoSession()->x509certificate);
  env->list("cfes").add(makeCfe(allKinds()[0], 2));
  std::string two = xCryptoSign(1, env->toXml(), "CFE", 0);
  ASSERT_TRUE(xCheckSigned(two));
  std::string d1 = getValue(gettoken(gettoken(two, "CFE", 1), "DigestValue"));
  std::string d2 = getValue(gettoken(gettoken(two, "CFE", 2), "DigestValue"));
  EXPECT_EQ(d1.size(), 28u);
  EXPECT_NE(d1, d2);
  EXPECT_EQ(xGetDigest(two), d1);
  EXPECT_EQ(xGetDigest("<a></a>"), "");
  xCrypClose();
  EXPECT_EQ(xCryptoSign(1, env->toXml(), "CFE", 0), "");
}

// The authority's samples verify with xmlsec1: each CFE of the example
// envelope and of each envelope issued on another's account cut out, with
// the cover's certificate; the report and both CAE files with their own.
TEST(SigningSamples, AuthoritysSamplesVerifyWithXmlsec) {
  struct Case {
    const char* file;
    const char* cut;
  };
  for (Case c : {Case{"Sob_219999830019_Ej_Mod_19072016.xml", "CFE"},
                 Case{"Sob_219999830019_fac-Cta_Ajena-no-enc.xml", "CFE"},
                 Case{"Sob_219999830019_fac-Cta_Ajena-enc.xml", "CFE"},
                 Case{"Rep_219000090011_20120511_01_Ej_Mod_27032014.xml", ""},
                 Case{"CAE_219999830019_90120000194_e-Ticket.xml", ""},
                 Case{"CAE_219999830019_90120000208_e-Factura.xml", ""}}) {
    SCOPED_TRACE(c.file);
    std::string text = pki::readFile(testing::samplesDir() + "/" + c.file);
    ASSERT_FALSE(text.empty());
    std::string certTag = "X509Certificate>";
    auto p = text.find(certTag);
    ASSERT_NE(p, std::string::npos);
    std::string b64 = text.substr(p + certTag.size(), text.find('<', p) - p - certTag.size());
    auto cert = pki::Certificate::fromPemOrDer(pki::fromBase64(b64));
    ASSERT_TRUE(cert.valid());
    if (std::string(c.cut).empty()) {
      EXPECT_EQ(xmlsecVerify(text, cert).status, 0);
      continue;
    }
    int n = 0;
    for (size_t at = 0;;) {
      // The CFEs stand with a namespace prefix; each is cut byte for byte.
      auto a = text.find("<ns0:CFE", at);
      std::string open = "<ns0:CFE", close = "</ns0:CFE>";
      if (a == std::string::npos) {
        a = text.find("<CFE", at);
        open = "<CFE";
        close = "</CFE>";
      }
      if (a == std::string::npos) break;
      auto b = text.find(close, a);
      ASSERT_NE(b, std::string::npos);
      std::string cfe = text.substr(a, b + close.size() - a);
      at = b + close.size();
      ++n;
      auto v = xmlsecVerify(cfe, cert);
      EXPECT_EQ(v.status, 0) << "CFE " << n << ": " << v.output;
    }
    EXPECT_GT(n, 0);
  }
}

}  // namespace
}  // namespace nax::cfe::model

namespace nax::cfe::model {
namespace {

// The wrappers: conversions, and the certificate files made from a key
// file; a certificate that does not read says so.
TEST_F(Signing, WrappersAndCertificateFilesFromAKeyFile) {
  EXPECT_EQ(cnvB64StrFromBytes("abc"), "YWJj");
  EXPECT_EQ(cnvBytesFromB64Str("YWJj"), "abc");
  EXPECT_EQ(cnvHexStrFromBytes("\x01\xAB"), "01AB");
  EXPECT_EQ(cnvBytesFromHexStr("01AB"), "\x01\xAB");
  EXPECT_EQ(cnvB64StrFromHexStr("616263"), "YWJj");
  EXPECT_EQ(cnvHexStrFromB64Str("YWJj"), "616263");
  EXPECT_EQ(ConvertUTF8("Pe\xF1" "a"), "Peña");
  EXPECT_EQ(ConvertLatin1("Peña"), "Pe\xF1" "a");
  EXPECT_EQ(ConvertLatin1(""), "");
  auto tc = install("clave");
  EXPECT_EQ(xmakecert("nada.pfx", kPassword), -1);
  std::filesystem::remove("clave.pem");
  EXPECT_EQ(xmakecert("CLAVE.PFX", xencripta(kPassword)), 1);
  EXPECT_EQ(pki::Certificate::fromFile("clave.pem").derBase64(), tc.certificate.derBase64());
  EXPECT_EQ(pki::Certificate::fromFile("clave.cer").derBase64(), tc.certificate.derBase64());
  EXPECT_NE(GetRSAKeyValueFromCert("clave.pem").find("<Modulus>"), std::string::npos);
  EXPECT_EQ(GetRSAKeyValueFromCert("nada.pem"), "");
  EXPECT_EQ(shown().back(), "Cannot read certificate file 'nada.pem'");
  // The distinctive password is in no file the session or these steps wrote.
  for (auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(pki::readFile(e.path().string()).find(kPassword), std::string::npos) << e.path();
  for (const auto& m : shown()) EXPECT_EQ(m.find(kPassword), std::string::npos) << m;
}

}  // namespace
}  // namespace nax::cfe::model
