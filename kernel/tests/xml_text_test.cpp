// XML cutting: the rules of each cut, and a CFE cut out of the tax
// authority's example envelope that still verifies with its signature.
#include "kernel/xml_text.h"

#include <gtest/gtest.h>

#include "kernel/process.h"
#include "kernel/tests/test_support.h"

namespace {

using nax::kerneltest::readAll;
using nax::kerneltest::TempFolder;
using nax::kerneltest::writeAll;

// The form with attributes is searched first; the two forms count apart.
TEST(XmlCut, GettokenPrefersTheStartTagWithAttributes) {
  std::string doc = "<r><a>plain</a><a x=\"1\">attr</a></r>";
  EXPECT_EQ(nax::gettoken(doc, "a", 1), "<a x=\"1\">attr</a>");
  EXPECT_EQ(nax::gettoken(doc, "a", 2), "");
  EXPECT_EQ(nax::gettoken("<r><a>1</a><a>2</a></r>", "a", 2), "<a>2</a>");
  EXPECT_EQ(nax::gettoken(doc, "zz", 1), "");
  EXPECT_EQ(nax::gettoken("", "a", 1), "");
}

TEST(XmlCut, GettokenTakesNestedElementsOfTheSameName) {
  struct Case { const char* doc; const char* expect; };
  for (auto c : {Case{"<a><b/><a>in</a>x</a><a>sib</a>", "<a><b/><a>in</a>x</a>"},
                 Case{"<a><a>in</a></a><a>sib</a>", "<a><a>in</a></a>"},
                 Case{"<a><a><a>1</a></a></a>", "<a><a><a>1</a></a></a>"},
                 // A longer name that begins with the searched one never matches.
                 Case{"<ab>no</ab><a>yes</a>", "<a>yes</a>"},
                 // Written without a line break or slash only.
                 Case{"<a/><a\n>x</a>", ""},
                 // The nesting never closes: no element.
                 Case{"<a><a>in</a>", ""}})
    EXPECT_EQ(nax::gettoken(c.doc, "a", 1), c.expect) << c.doc;
}

TEST(XmlCut, GetValueTakesTheInnerText) {
  EXPECT_EQ(nax::getValue("<TipoCFE>101</TipoCFE>"), "101");
  EXPECT_EQ(nax::getValue("<a x=\"1\">t</a>"), "x=\"1\">t");
  EXPECT_EQ(nax::getValue("<CodRta>00</CodRta>"), "00");
  EXPECT_EQ(nax::getValue(nax::gettoken("<r><CodRta>01</CodRta></r>", "CodRta", 1)), "01");
  EXPECT_EQ(nax::getValue(""), "");
}

TEST(XmlCut, EnclosingElementsByLevel) {
  std::string doc = "<L a=\"0\"><L a=\"1\"><L a=\"2\">x</L>KEY</L><L a=\"3\">y</L></L>";
  EXPECT_EQ(nax::getEnvToken(doc, "KEY", "L", 1), "<L a=\"1\"><L a=\"2\">x</L>KEY</L>");
  EXPECT_EQ(nax::getEnvToken(doc, "KEY", "L", 2), doc);
  EXPECT_EQ(nax::getEnvToken(doc, "KEY", "L", 3), "");
  EXPECT_EQ(nax::getEnvToken(doc, "NONE", "L", 1), "");
  // Start tags count only with attributes.
  EXPECT_EQ(nax::getEnvToken("<L>KEY</L>", "KEY", "L", 1), "");

  std::string seq = "<E><D k=\"1\">uno</D><D k=\"2\">dos</D><D k=\"3\">dos</D></E>";
  EXPECT_EQ(nax::getNextToken(seq, "dos", 2, "D"), "<D k=\"3\">dos</D>");
  EXPECT_EQ(nax::getNextToken(seq, "dos", 3, "D"), "");
  EXPECT_EQ(nax::getOutToken("<a><b>KEY</b><c/></a>", "KEY", 1), "<b>KEY</b>");
  EXPECT_EQ(nax::getOutToken("<a><b>KEY</b><c/></a>", "KEY", 2), "<a><b>KEY</b><c/></a>");
  EXPECT_EQ(nax::getOutToken("<b>KEY</b>", "<b>", 1), "");  // clave is the start tag itself
}

TEST(XmlCut, AttributesDepthAndCleaning) {
  EXPECT_EQ(nax::getInToken("<x URI=\"#ref\" a=\"b\">", "URI="), "#ref");
  EXPECT_EQ(nax::getInToken("<x URI=\"#ref>", "URI="), "");
  EXPECT_EQ(nax::getInToken("<x>", "URI="), "");
  EXPECT_EQ(nax::getDepth("<a><a x=\"1\"><a x=\"2\">", "a"), 3);
  EXPECT_EQ(nax::getDepth("<b/>", "a"), 1);

  EXPECT_EQ(nax::xCleanNS("<s:Body><ns:Tag>v</ns:Tag><ns:Tag a=\"1\">w</ns:Tag></s:Body>", "Tag"),
            "<s:Body><Tag>v</Tag><ns:Tag a=\"1\">w</Tag></s:Body>");
  EXPECT_EQ(nax::xCleanPrefixes("<s:E xmlns:s=\"u\"><s:B s:k=\"1\">v</s:B></s:E>"),
            "<E =\"u\"><B s:k=\"1\">v</B></E>");
  EXPECT_EQ(nax::xCleanTags("<a>uno<b>dos</b> </a>tail"), "uno dos   ");
}

TEST(XmlCut, TransformsToADecimalComma) {
  struct Case { const char* n; const char* fmt; const char* expect; };
  for (auto c : {Case{"1234.5", "999,999.99", "  1.234,50"}, Case{"0.5", "999.99", "  0,50"},
                 Case{"-12", "9,999", "  -12"}, Case{"1234567", "9,999", "*****"},
                 Case{"7.25", "", "7,25"}})
    EXPECT_EQ(nax::xtransform(nax::Decimal(c.n), c.fmt), c.expect) << c.n << " " << c.fmt;
}

// The envelope's second CFE, cut by its type, series and number lines, is
// exactly the second CFE element and still verifies with the envelope's
// certificate: not one byte of it changed.
TEST(XmlCut, CutOutCfeKeepsItsSignature) {
  std::string env = readAll(nax::kerneltest::authoritySamplesDir() + "/Sob_219999830019_Ej_Mod_19072016.xml");
  ASSERT_FALSE(env.empty());
  std::string key = "<ns0:TipoCFE>102</ns0:TipoCFE><ns0:Serie>A</ns0:Serie><ns0:Nro>1</ns0:Nro>";
  std::string cfe = nax::getEnvToken(env, key, "ns0:CFE", 1);
  ASSERT_FALSE(cfe.empty());
  EXPECT_EQ(cfe, nax::gettoken(env, "ns0:CFE", 2));
  EXPECT_EQ(cfe.rfind("<ns0:CFE version=", 0), 0u);
  EXPECT_EQ(cfe.substr(cfe.size() - 10), "</ns0:CFE>");
  EXPECT_NE(env.find(cfe), std::string::npos);
  EXPECT_EQ(nax::getValue(nax::gettoken(cfe, "ns0:TipoCFE", 1)), "102");

  std::string b64 = nax::getValue(nax::gettoken(env, "DGICFE:X509Certificate", 1));
  ASSERT_FALSE(b64.empty());
  TempFolder tmp;
  std::string pem = "-----BEGIN CERTIFICATE-----\n";
  std::string clean;
  for (char ch : b64)
    if (!isspace(static_cast<unsigned char>(ch))) clean += ch;
  for (size_t i = 0; i < clean.size(); i += 64) pem += clean.substr(i, 64) + "\n";
  pem += "-----END CERTIFICATE-----\n";
  writeAll(tmp.file("cert.pem"), pem);
  writeAll(tmp.file("cfe.xml"), cfe);
  auto ok = nax::runProgram({"xmlsec1", "--verify", "--pubkey-cert-pem", tmp.file("cert.pem"), tmp.file("cfe.xml")},
                            true, "", true);
  EXPECT_EQ(ok.exitCode, 0) << ok.output;

  // One changed byte breaks it: the check really checks.
  std::string tampered = cfe;
  tampered.replace(tampered.find("Manzanas"), 8, "Manzanaz");
  writeAll(tmp.file("bad.xml"), tampered);
  auto bad = nax::runProgram({"xmlsec1", "--verify", "--pubkey-cert-pem", tmp.file("cert.pem"), tmp.file("bad.xml")},
                             true, "", true);
  EXPECT_NE(bad.exitCode, 0);
}

}  // namespace
