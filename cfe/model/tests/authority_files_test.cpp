#include <gtest/gtest.h>

#include <string>

#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/pki/pki.h"
#include "platform/pki/xml.h"

// The tax authority's own files, pinned in the repository: its certificates
// read as its signatures name them, and its samples pass the pinned
// schemas.
namespace nax::pki {
namespace {

namespace testing = nax::cfe::model::testing;

// The content of the first element `tag` of a text, with or without a prefix.
std::string firstValue(const std::string& text, const std::string& tag) {
  auto a = text.find(tag + ">");
  if (a == std::string::npos) return {};
  a += tag.size() + 1;
  return text.substr(a, text.find("</", a) - a);
}

TEST(AuthorityFiles, CertificatesGiveTheIssuerAndSerialTheSignaturesCarry) {
  // The authority's own sample: the Caratula certificate of its example
  // envelope gives exactly the issuer and serial its signatures carry.
  Bytes env = readFile(testing::samplesDir() + "/Sob_219999830019_Ej_Mod_19072016.xml");
  ASSERT_FALSE(env.empty());
  Certificate sample = Certificate::fromPemOrDer(fromBase64(firstValue(env, "X509Certificate")));
  ASSERT_TRUE(sample.valid());
  EXPECT_EQ(sample.serialDecimal(), "155761856642617054135126896023459966393");
  EXPECT_EQ(sample.issuerName(), firstValue(env, "X509IssuerName"));
  // The authority's current test certificates read and give digits only.
  for (const char* f : {"DGI_RUC219999830019.pem", "RUC219999830019.pem"}) {
    Certificate c = Certificate::fromFile(testing::samplesDir() + "/../certs/" + f);
    ASSERT_TRUE(c.valid()) << f;
    EXPECT_EQ(c.serialDecimal().find_first_not_of("0123456789"), std::string::npos) << f;
    EXPECT_EQ(c.issuerName().find("\\C3"), std::string::npos) << f;
  }
}

// The authority's samples pass the pinned schemas, with the one allowance
// for certificate serials wider than 64 bits; without the allowance the
// same documents fail on exactly those elements.
TEST(PkiXml, SamplesValidateWithTheSerialAllowanceOnly) {
  std::string xsd = testing::pinnedXsdDir() + "/";
  SchemaSet envelope(xsd + "EnvioCFE.xsd");
  SchemaSet report(xsd + "ReporteDiarioCFE.xsd");
  ASSERT_TRUE(envelope.loaded());
  ASSERT_TRUE(report.loaded());
  struct Case {
    const char* file;
    const SchemaSet* schema;
  };
  for (Case c : {Case{"Sob_219999830019_Ej_Mod_19072016.xml", &envelope},
                 Case{"Sob_219999830019_fac-Cta_Ajena-no-enc.xml", &envelope},
                 Case{"Sob_219999830019_fac-Cta_Ajena-enc.xml", &envelope},
                 Case{"Rep_219000090011_20120511_01_Ej_Mod_27032014.xml", &report}}) {
    SCOPED_TRACE(c.file);
    Bytes text = readFile(testing::samplesDir() + "/" + c.file);
    ASSERT_FALSE(text.empty());
    auto errors = c.schema->validate(text);
    EXPECT_TRUE(errors.empty()) << describe(errors);
    auto strict = c.schema->validate(text, {});
    ASSERT_FALSE(strict.empty());
    for (const auto& e : strict) EXPECT_EQ(e.element, "X509SerialNumber") << e.message;
  }
  // A serial holding anything but digits is not excused.
  Bytes text = readFile(testing::samplesDir() + "/Sob_219999830019_Ej_Mod_19072016.xml");
  auto pos = text.find("<X509SerialNumber>") + 18;
  text.insert(pos, "x");
  auto errors = envelope.validate(text);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].element, "X509SerialNumber");
  EXPECT_GT(errors[0].line, 0);
}

}  // namespace
}  // namespace nax::pki
