#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/pki/pki.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"

namespace nax::pki {
namespace {

using testing::CertSpec;
using testing::makeCertificate;
using testing::ScratchDir;

// The first thing every signature needs: this image's library still offers
// SHA-1 signatures with PKCS#1 v1.5 (a stricter security level would refuse
// them and every CFE would go out unsigned).
TEST(Pki, RsaSha1SignsAndVerifiesOnThisImage) {
  ASSERT_TRUE(init());
  auto tc = makeCertificate();
  ASSERT_TRUE(tc.certificate.valid());
  Bytes sig = tc.key.signSha1("<SignedInfo></SignedInfo>");
  ASSERT_EQ(sig.size(), 256u);
  EXPECT_TRUE(tc.certificate.publicKey().verifySha1("<SignedInfo></SignedInfo>", sig));
  EXPECT_FALSE(tc.certificate.publicKey().verifySha1("<SignedInfo> </SignedInfo>", sig));
  // Deterministic: the same text signs to the same bytes.
  EXPECT_EQ(sig, tc.key.signSha1("<SignedInfo></SignedInfo>"));
}

TEST(Pki, ConversionsRoundTripAndRefuseMalformedInput) {
  const Bytes all = [] {
    Bytes b;
    for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
    return b;
  }();
  for (size_t n : {0u, 1u, 2u, 3u, 20u, 256u}) {
    Bytes part = all.substr(0, n);
    EXPECT_EQ(fromBase64(base64(part)), part) << n;
    EXPECT_EQ(fromHex(hex(part)), part) << n;
  }
  EXPECT_EQ(base64("abc"), "YWJj");
  EXPECT_EQ(base64(sha1("abc")), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  struct Bad {
    const char* text;
  };
  for (Bad b : {Bad{"YWJ"}, Bad{"Y*Jj"}}) EXPECT_TRUE(fromBase64(b.text).empty()) << b.text;
  for (Bad b : {Bad{"abc"}, Bad{"zz"}}) EXPECT_TRUE(fromHex(b.text).empty()) << b.text;
  EXPECT_EQ(latin1ToUtf8("Pe\xF1" "a"), "Peña");
  EXPECT_EQ(utf8ToLatin1("Peña"), "Pe\xF1" "a");
  bool ok = true;
  EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC", &ok), "");  // the euro sign has no Latin-1 form
  EXPECT_FALSE(ok);
}

// Names in RFC 4514 order with ", " and UTF-8 values, as the signature's
// X509IssuerName carries them; the serial as the DER integer's unsigned
// decimal, also at 128 bits.
TEST(Pki, IssuerNameAndSerialTexts) {
  CertSpec spec;
  spec.subject = {{"C", "UY"}, {"O", "Cooperativa Peña"}, {"CN", "Emisión"}, {"serialNumber", "RUC219999830019"}};
  spec.issuer = {{"C", "UY"}, {"O", "Autoridad Certificadora"}, {"CN", "Raíz, de prueba"}};
  auto tc = makeCertificate(spec);
  EXPECT_EQ(tc.certificate.subjectName(), "serialNumber=RUC219999830019, CN=Emisión, O=Cooperativa Peña, C=UY");
  EXPECT_EQ(tc.certificate.issuerName(), "CN=Raíz\\, de prueba, O=Autoridad Certificadora, C=UY");
  std::string serial = tc.certificate.serialDecimal();
  EXPECT_GE(serial.size(), 38u);
  EXPECT_EQ(serial.find_first_not_of("0123456789"), std::string::npos);

}

TEST(Pki, ValidityIsReadAsUtcInstants) {
  CertSpec spec;
  spec.notBefore = 1767225600;  // 2026-01-01T00:00:00Z
  spec.notAfter = 1798768800;   // 2027-01-01T02:00:00Z
  auto tc = makeCertificate(spec);
  EXPECT_EQ(tc.certificate.notBefore(), spec.notBefore);
  EXPECT_EQ(tc.certificate.notAfter(), spec.notAfter);
  EXPECT_EQ(isoUtc(tc.certificate.notAfter()), "2027-01-01T02:00:00Z");
}

// Key files: the right password opens the key and the key's own
// certificate, also among several; a wrong one is refused; the old RC2-40
// files open through the legacy provider.
TEST(Pki, KeyFilesOpenOnlyWithTheirPasswordAndGiveTheKeysOwnCertificate) {
  ScratchDir dir;
  auto mine = makeCertificate();
  auto other = makeCertificate();
  const std::string pw = "Zq!9-distinctive-pw";
  struct Case {
    const char* name;
    bool legacy;
    bool withOther;
  };
  for (Case c : {Case{"modern", false, false}, Case{"legacy", true, false}, Case{"two", false, true}}) {
    SCOPED_TRACE(c.name);
    std::string f = dir.file(std::string(c.name) + ".pfx");
    std::vector<Certificate> extra;
    if (c.withOther) extra.push_back(other.certificate);
    if (c.legacy && !legacyAvailable()) GTEST_SKIP() << "no legacy provider on this image";
    ASSERT_TRUE(testing::writePkcs12(f, mine.key, mine.certificate, pw, c.legacy, extra));
    KeyFile k = readPkcs12(f, pw);
    ASSERT_EQ(k.error, KeyFile::Error::None);
    EXPECT_TRUE(k.key.matches(mine.certificate));
    EXPECT_FALSE(k.key.matches(other.certificate));
    EXPECT_EQ(k.certificate.derBase64(), mine.certificate.derBase64());
    KeyFile bad = readPkcs12(f, "wrong");
    EXPECT_EQ(bad.error, KeyFile::Error::BadPassword);
    EXPECT_FALSE(bad.key.valid());
    EXPECT_EQ(lastError().find(pw), std::string::npos);
  }
  EXPECT_EQ(readPkcs12(dir.file("missing.pfx"), pw).error, KeyFile::Error::Unreadable);
}

TEST(Pki, TripleDesAndPkcs1EncryptionRoundTrip) {
  auto tc = makeCertificate();
  Bytes key = randomBytes(24), iv = randomBytes(8);
  Bytes data = "12345678abcdefgh";
  Bytes enc = tripleDesCbc(key, iv, data);
  ASSERT_EQ(enc.size(), 16u);
  EXPECT_NE(enc, data);
  EXPECT_EQ(tripleDesCbc(key, iv, enc, false), data);
  EXPECT_TRUE(tripleDesCbc(key, iv, "1234567").empty());  // not a multiple of 8
  Bytes wrapped = tc.certificate.publicKey().encryptPkcs1(key);
  EXPECT_EQ(wrapped.size(), 256u);
  EXPECT_EQ(tc.key.decryptPkcs1(wrapped), key);
  std::string kv = tc.certificate.publicKey().rsaKeyValueXml();
  EXPECT_EQ(kv.rfind("<RSAKeyValue><Modulus>", 0), 0u);
  EXPECT_NE(kv.find("<Exponent>AQAB</Exponent>"), std::string::npos);
}

// The parser reads no DTD, expands no entity and loads nothing from
// outside: a document that carries a DTD at all is refused, from memory or
// from a file, whether its entities pull in a local file, name a host or
// multiply a text (one 50 kB entity referenced 200,000 times once read as
// a 10 GB text). A schema file of the program's own keeps its DTD.
TEST(PkiXml, RefusesEveryDocumentThatCarriesADtd) {
  EXPECT_TRUE(XmlDocument::parse("<a>x</a>").valid());
  EXPECT_FALSE(XmlDocument::parse("<a>x</b>").valid());
  EXPECT_FALSE(XmlDocument::parse("<a>x</b>").refusedDtd());
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("secret.txt"), "SECRET"));
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"" + std::string(50000, 'a') + "\">]><r>";
  for (int i = 0; i < 200000; ++i) laughs += "&a;";
  laughs += "</r>";
  for (const std::string& hostile :
       {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + dir.file("secret.txt") + "\">]><a>[&e;]</a>",
        std::string("<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a>ok</a>"),
        std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE a><a>ok</a>"),
        std::string("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>"),
        laughs}) {
    SCOPED_TRACE(hostile.substr(0, 60));
    const XmlDocument d = XmlDocument::parse(hostile);
    EXPECT_FALSE(d.valid());
    EXPECT_TRUE(d.refusedDtd());
    ASSERT_TRUE(writeFile(dir.file("hostile.xml"), hostile));
    EXPECT_FALSE(XmlDocument::parseFile(dir.file("hostile.xml")).valid());
  }
  ASSERT_TRUE(writeFile(dir.file("own.xsd"),
                        "<!DOCTYPE schema [<!ENTITY ns 'urn:x'>]><schema targetNamespace='&ns;'/>"));
  const XmlDocument own = XmlDocument::parseSchemaFile(dir.file("own.xsd"));
  ASSERT_TRUE(own.valid());
  EXPECT_EQ(own.root().attribute("targetNamespace"), "urn:x");
}

}  // namespace
}  // namespace nax::pki
