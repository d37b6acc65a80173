/*
 * Signs envelopes with plain or encrypted complements, writes the addenda copy and the QR bitmap,
 * and looks up digests, working on real files. The fixture moves the process into a scratch
 * directory, writes a company certificate and key there and opens the signing session that the
 * signing tests rely on. Apart from the QR test, each test builds CFEs, puts them in an envelope,
 * signs it and examines the resulting text. xmlsec1 and zbarimg judge signatures, decryption and
 * the image, so an error shared by the code's own writer and reader would still show.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/cfe_files.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/sdt.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model {
namespace {

using pki::testing::makeCertificate;
using pki::testing::runTool;
using pki::testing::xmlsecDecrypt;
using pki::testing::xmlsecVerify;
using testing::allKinds;

// SetUp protects the PKCS#12 file with xencripta of this value but hands xCrypCreate the plain
// value; the two calls have to change together.
const std::string kPassword = "Files-pw-31";

// The current directory belongs to the whole process, so these tests must not run beside threads
// that use relative paths.
class CfeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useRepositoryTable();
    // Saved before the move, since TearDown needs it to find the way back.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    company_ = makeCertificate();
    pki::testing::writeCertificatePem("empresa.pem", company_.certificate);
    pki::testing::writePkcs12("empresa.pfx", company_.key, company_.certificate, xencripta(kPassword));
    // A fatal failure here skips the test body, but TearDown still runs and restores the
    // directory.
    ASSERT_NE(xCrypCreate("empresa.pem", kPassword), "");
  }
  // Members are destroyed after TearDown, so the process has already left the scratch directory
  // when dir_ goes.
  void TearDown() override {
    xCrypClose();
    std::filesystem::current_path(old_);
  }
  // An e-Factura issued on another's account with its fiscal complement;
  // `info` starts its InfoAdicionalDoc as the builder writes it.
  std::string signedWithComplement(const std::string& info) {
    auto cfe = testing::makeCfe(allKinds()[1], 2);
    auto& fact = cfe->obj("efact");
    // This text decides whether the complement is encrypted, which is why it is the helper's one
    // parameter.
    fact.obj("encabezado").obj("iddoc").set("infoadicionaldoc", info);
    auto& data = fact.obj("compl_fiscal").obj("compl_fiscal_data");
    data.set("rucemisor", "219999830019");
    data.set("tipodocmdte", 2);
    data.set("pais", "UY");
    data.set("docmdte", "214844360018");
    // The ampersand makes the name need escaping, and the decrypted text is later searched for its
    // escaped form.
    data.set("nombremdte", "Mandante & Hijos");
    auto env = testing::makeEnvelope(cfe, cryptoSession()->x509certificate);
    return xCryptoSign(1, env->toXml(), "CFE", 0);
  }

  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  nax::testing::HeadlessSession hs_;
  pki::testing::TestCert company_;
};

// The complement of the four certification documents goes encrypted while
// the authority's test certificate is present: the envelope validates, the
// CFE verifies, xmlsec1 decrypts the complement with the recipient's key,
// and each call encrypts afresh. Other documents never are.
TEST_F(CfeFiles, CertificationComplementIsEncryptedForTheAuthority) {
  // A key pair apart from the company's, so decrypting with it proves the complement was meant for
  // the recipient and not for the signer.
  auto authority = makeCertificate();
  pki::testing::writeCertificatePem("dgiprueba.pem", authority.certificate);
  pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE.xsd");
  std::string first = signedWithComplement("FCREJ A       1 ref");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.find("<Compl_Fiscal_Data>"), std::string::npos);
  EXPECT_NE(first.find("<xenc:EncryptedKey Recipient=\"name:CERT_DGI_EFACTURA\">"), std::string::npos);
  auto errors = schema.validate(first);
  EXPECT_TRUE(errors.empty()) << pki::describe(errors);
  // The CFE is cut out of the envelope with its complement still encrypted, so the signature has
  // to hold over the encrypted form and without the envelope around it.
  std::string cfe = gettoken(first, "CFE");
  auto v = xmlsecVerify(cfe, company_.certificate);
  EXPECT_EQ(v.status, 0) << v.output;
  auto d = xmlsecDecrypt(cfe, authority.key, "CERT_DGI_EFACTURA");
  ASSERT_EQ(d.status, 0) << d.output;
  EXPECT_NE(d.output.find("<NombreMdte>Mandante &amp; Hijos</NombreMdte>"), std::string::npos) << d.output;
  std::string second = signedWithComplement("FCREJ A       1 ref");
  // The first CipherValue holds the wrapped key and the second the complement itself; the second
  // is compared to show that equal input gives different output.
  std::string c1 = getValue(gettoken(first, "xenc:CipherValue", 2));
  // An empty value here would differ from any real one and let the next check pass for nothing.
  ASSERT_FALSE(c1.empty());
  EXPECT_NE(c1, getValue(gettoken(second, "xenc:CipherValue", 2)));
  // The wrapped key is the key's length: 256 bytes for RSA-2048.
  EXPECT_EQ(pki::fromBase64(getValue(gettoken(first, "xenc:CipherValue", 1))).size(), 256u);
  struct Case {
    const char* info;
    bool encrypted;
  };
  // Type and number must match together: FCREJ with 1 or 3 and FCDOJ with 2 or 4 encrypt, while
  // FCREJ with 2 stays plain although both parts occur in encrypted cases.
  for (Case c : {Case{"FCDOJ A       2", true}, Case{"FCREJ A       3", true}, Case{"FCDOJ A       4", true},
                 Case{"FCREJ A       2", false}, Case{"FCREX A       1", false}, Case{"", false}}) {
    SCOPED_TRACE(c.info);
    std::string s = signedWithComplement(c.info);
    EXPECT_EQ(s.find("<Compl_Fiscal_Data>") == std::string::npos, c.encrypted);
    EXPECT_TRUE(xCheckSigned(s));
  }
  // The session stays open while the file goes, so its presence has to be looked up at each
  // signing and not remembered from the start.
  std::filesystem::remove("dgiprueba.pem");
  EXPECT_NE(signedWithComplement("FCREJ A       1").find("<Compl_Fiscal_Data>"), std::string::npos);
}

TEST_F(CfeFiles, AddendaFileValidatesAndItsCfeVerifies) {
  struct Name {
    const char* in;
    const char* out;
  };
  // The suffix goes before the extension of the last path part: the dot in data.old is not taken
  // for one, and a name without an extension gains .xml.
  for (Name n : {Name{"/cfe/factura.xml", "/cfe/facturaAD.xml"}, Name{"/data.old/factura.xml", "/data.old/facturaAD.xml"},
                 Name{"factura", "facturaAD.xml"}})
    EXPECT_EQ(adendaFileName(n.in), n.out) << n.in;
  std::string env = signedWithComplement("");
  ASSERT_TRUE(pki::writeFile("factura.xml", env));
  ASSERT_TRUE(xAdenda("factura.xml", "Entrega <urgente> & sin cargo", "Pagá en 30 días"));
  std::string ad = pki::readFile("facturaAD.xml");
  ASSERT_FALSE(ad.empty());
  EXPECT_NE(ad.find("<Observaciones>Entrega &lt;urgente&gt; &amp; sin cargo</Observaciones>"), std::string::npos);
  EXPECT_NE(ad.find("<Notas>Pagá en 30 días</Notas>"), std::string::npos);
  pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE_entreEmpresas.xsd");
  ASSERT_TRUE(schema.loaded());
  auto errors = schema.validate(ad);
  EXPECT_TRUE(errors.empty()) << pki::describe(errors);
  // The signature still verifies after the CFE is carried into the other envelope, so the copy
  // must not alter the signed content.
  EXPECT_EQ(xmlsecVerify(gettoken(ad, "CFE"), company_.certificate).status, 0);
  // A missing source answers true and writes nothing, so true alone does not tell that an addenda
  // file exists.
  EXPECT_TRUE(xAdenda("nada.xml", "", ""));
  EXPECT_FALSE(std::filesystem::exists("nadaAD.xml"));
}

// The QR image reads back as its text; a destination left from before is
// removed first, so 1 means this call wrote it.
TEST_F(CfeFiles, QrImageReadsBackAndAnswersOnlyForWhatItWrote) {
  std::string text = "https://www.efactura.dgi.gub.uy/consultaQR/cfe?219999830019,111,A,1234,490.44,26/12/2026,abc+/=";
  // Content that is no bitmap, so a leftover file could not pass the checks below.
  pki::writeFile("qr.bmp", "old");
  ASSERT_EQ(xQRBitMap(text, "qr.bmp"), 1);
  std::string bmp = pki::readFile("qr.bmp");
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto z = runTool({"zbarimg", "--quiet", "--raw", "qr.bmp"});
  EXPECT_EQ(z.status, 0) << z.output;
  // The text is the tool's last line (it may say other things on the way).
  ASSERT_GE(z.output.size(), text.size() + 1);
  // The extra 1 is the tool's closing newline. The size check above keeps this unsigned
  // subtraction from wrapping when the output is short.
  EXPECT_EQ(z.output.substr(z.output.size() - text.size() - 1), text + "\n") << z.output;
  EXPECT_EQ(xQRBitMap(text, "missing-dir/qr.bmp"), 0);
}

TEST_F(CfeFiles, HashIsFoundByTypeSeriesAndNumber) {
  auto env = testing::makeEnvelope(testing::makeCfe(allKinds()[1], 1), cryptoSession()->x509certificate);
  auto second = testing::makeCfe(allKinds()[0], 1);
  // Both CFEs share the series, so a different number leaves type and number to tell them apart.
  second->obj("etck").obj("encabezado").obj("iddoc").set("nro", 1235);
  env->list("cfes").add(second);
  std::string text = xCryptoSign(1, env->toXml(), "CFE", 0);
  std::string d2 = getValue(gettoken(gettoken(text, "CFE", 2), "DigestValue"));
  EXPECT_EQ(xGetHash(text, 101, " A ", 1235), d2);
  // The first CFE in the envelope is the 111, and xGetDigest answers with that one's digest.
  EXPECT_EQ(xGetHash(text, 111, "A", 1234), xGetDigest(text));
  // Type 101 and number 1234 both occur, but in different CFEs, so a lookup matching them
  // separately would wrongly find something.
  EXPECT_EQ(xGetHash(text, 101, "A", 1234), "");
}

}  // namespace
}  // namespace nax::cfe::model
