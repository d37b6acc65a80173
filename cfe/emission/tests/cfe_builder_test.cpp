// The CFE builder: the document of each kind the system issues becomes a
// CFE that, signed in its envelope, validates against the authority's
// schemas and verifies with xmlsec1; the amounts follow the worked tables;
// the builder refuses what cannot become a valid CFE with its status.
#include "cfe/emission/cfe_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cfe/emission/cfe_stages.h"
#include "cfe/emission/testing/cfe_documents.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/cfe_totals_rules.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/sdt.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/golden.h"

namespace nax::cfe::emission {
namespace {

using model::xsdt;

using Doc = testing::FixtureDocument;
using Line = testing::FixtureLine;
const std::string kStamp = testing::kFixtureStamp;

class CfeBuilder : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    model::testing::useRepositoryTable();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    moved_ = true;
    Clock::setFixed(DateTime{Date::ymd(2026, 12, 26), 10, 15, 0, 0, -180});
    model::decpki();
    company_ = testing::installCompanyCertificate(testing::kCompanyRuc, testing::goldenSigningKey());
    testing::seedCfeWorld();
  }
  void TearDown() override {
    model::xCrypClose();
    Clock::reset();
    if (moved_) std::filesystem::current_path(old_);
    DbTest::TearDown();
  }

  void document(const Doc& d, const std::vector<Line>& lines = {}) { testing::insertDocument(d, lines); }

  struct Built {
    int status = -1;
    std::shared_ptr<xsdt> cfe;
    std::string timestamp;
    std::string xml() const { return cfe ? cfe->toString() : ""; }
    bool has(const std::string& text) const { return xml().find(text) != std::string::npos; }
  };
  Built build(const std::string& tip, int nro) {
    Built b;
    PCargaCFE(tip, nro, b.cfe, b.timestamp, b.status);
    return b;
  }
  std::string shown() {
    std::string out;
    for (const auto& e : messages().entries()) out += e.kind + ": " + e.text + "\n";
    return out;
  }
  std::string docuXml(const std::string& tip, int nro) {
    auto& q = db().stmt("T:docuxml", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    return q.exec(tip, nro) == db::kOk ? q.text(0) : "";
  }

  void storeCfe(const std::string& tip, int nro, const std::string& envelope) {
    auto& up = db().stmt("T:storecfe", "UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?");
    ASSERT_EQ(up.exec(db::Text{envelope}, tip, nro), db::kOk);
  }

  std::string signedEnvelope(const std::shared_ptr<xsdt>& cfe) {
    auto env = model::testing::makeEnvelope(cfe, model::cryptoSession()->x509certificate);
    return model::xCryptoSign(1, env->toXml(), "CFE", 0);
  }
  static const pki::SchemaSet& schema() {
    static pki::SchemaSet set(model::testing::pinnedXsdDir() + "/EnvioCFE.xsd");
    return set;
  }
  // The CFE signed in its envelope as the emission signs it, checked against
  // the schemas, by xmlsec1 cut out of the envelope, and by the authority's
  // totals rules.
  std::string signAndCheck(const std::shared_ptr<xsdt>& cfe) {
    std::string text = signedEnvelope(cfe);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(model::describe(model::cfeTotalsBreaches(text)), "") << text;
    EXPECT_TRUE(schema().loaded());
    auto errors = schema().validate(text);
    EXPECT_TRUE(errors.empty()) << pki::describe(errors) << "\n" << text;
    auto v = pki::testing::xmlsecVerify(gettoken(text, "CFE"), company_.certificate);
    EXPECT_EQ(v.status, 0) << v.output;
    std::string why;
    EXPECT_TRUE(model::xCheckSigned(text, &why)) << why;
    return text;
  }

  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  bool moved_ = false;
  pki::testing::TestCert company_;
};

// What varies between runs: the certificates made at test time and the
// program's name and version in the document's information text; with
// `random`, what a fresh encryption key changes too.
std::string masked(std::string text, bool random = false) {
  auto cut = [&](const std::string& open, const std::string& close, const std::string& with) {
    for (size_t at = 0; (at = text.find(open, at)) != std::string::npos;) {
      size_t b = text.find(close, at);
      if (b == std::string::npos) return;
      text.replace(at, b + close.size() - at, open + with + close);
      at += open.size() + with.size() + close.size();
    }
  };
  cut("<KeyInfo>", "</KeyInfo>", "(masked)");
  cut("<X509Certificate>", "</X509Certificate>", "(masked)");
  cut(" [ ", " ] Nax Consultores", "(program)");
  if (random) {
    cut("<Compl_Fiscal>", "</Compl_Fiscal>", "(encrypted)");
    cut("<DigestValue>", "</DigestValue>", "(masked)");
    cut("<SignatureValue>", "</SignatureValue>", "(masked)");
  }
  return text;
}

// One document per row of the authority's certification that the system
// issues: built, signed, valid, verified, and the golden text.
TEST_P(CfeBuilder, EveryKindIssuedIsSignedValidAndVerifies) {
  Line rice{1000001, Decimal(2), Decimal("100"), Decimal(22)};
  Line oil{1000002, Decimal("1.5"), Decimal("80.40"), Decimal(10)};
  document({.tip = "FCTCKA", .nro = 11, .merca = Decimal("361.8")}, {rice, oil});
  document({.tip = "FCTCKA", .nro = 12, .deudor = 2, .merca = Decimal(40000)},
           {{1000001, Decimal(400), Decimal(100), Decimal(22)}});
  document({.tip = "NCTCKA", .nro = 13, .merca = Decimal(200), .afcTip = "FCTCKA", .afcNro = 11}, {rice});
  document({.tip = "DCTCKA", .nro = 14, .merca = Decimal(50), .porIva = Decimal(22)});
  document({.tip = "FCFACA", .nro = 21, .deudor = 3, .merca = Decimal("361.8"), .dto1 = Decimal(10)}, {rice, oil});
  document({.tip = "NCFACA", .nro = 22, .deudor = 3, .merca = Decimal(200), .afcTip = "FCFACA", .afcNro = 21,
            .coment = "Devolucion parcial"},
           {rice});
  document({.tip = "DCFACA", .nro = 23, .deudor = 3, .merca = Decimal(30), .porIva = Decimal(22),
            .afcTip = "FCFACA", .afcNro = 21});
  document({.tip = "FCFACA", .nro = 24, .deudor = 3, .moneda = 2, .merca = Decimal(200)}, {rice});
  document({.tip = "FCCONA", .nro = 25, .deudor = 3, .merca = Decimal(200)}, {rice});
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes2, CarpNro4, CarpViaTra) VALUES ('CEXP', 1, 'OC-2026-77', "
      "'FOB', 1)");
  document({.tip = "FCEXPA", .nro = 31, .deudor = 4, .moneda = 2, .cotiza = Decimal("40.1"), .merca = Decimal(200),
            .carpTipo = "CEXP", .carpNro = 1},
           {{1000001, Decimal(2), Decimal(100), Decimal(0)}});
  document({.tip = "REMITA", .nro = 41, .deudor = 3}, {rice, {1000005, Decimal(3), Decimal(0), Decimal(22)}});
  document({.tip = "REMIEA", .nro = 42, .deudor = 4, .moneda = 2, .cotiza = Decimal("40.1")},
           {{1000001, Decimal(3), Decimal("10.004"), Decimal(0)}});
  document({.tip = "ERESGA", .nro = 51, .deudor = 3},
           {{2000003, Decimal(1), Decimal("1000"), Decimal(12)},
            {2000003, Decimal(1), Decimal("333.33"), Decimal(12)},
            {2000004, Decimal(1), Decimal("500"), Decimal(22)}});
  document({.tip = "FCREJ A", .nro = 1, .deudor = 3, .merca = Decimal(200), .provee = 7}, {rice});
  document({.tip = "EBOLEA", .nro = 61, .deudor = 5, .merca = Decimal(200)}, {rice});
  // The complement of the certification's documents on another party's
  // account goes encrypted for the authority.
  auto authority = pki::testing::makeCertificate();
  pki::testing::writeCertificatePem("dgiprueba.pem", authority.certificate);

  struct Case {
    const char* tip;
    int nro;
    const char* golden;
    const char* member;
  };
  for (const Case& c : {Case{"FCTCKA", 11, "eticket", "eTck"}, Case{"FCTCKA", 12, "eticket_receiver", "eTck"},
                        Case{"NCTCKA", 13, "eticket_credit", "eTck"}, Case{"DCTCKA", 14, "eticket_debit", "eTck"},
                        Case{"FCFACA", 21, "efactura", "eFact"}, Case{"NCFACA", 22, "efactura_credit", "eFact"},
                        Case{"DCFACA", 23, "efactura_debit", "eFact"}, Case{"FCFACA", 24, "efactura_usd", "eFact"},
                        Case{"FCCONA", 25, "efactura_contingency", "eFact"},
                        Case{"FCEXPA", 31, "efactura_export", "eFact_Exp"}, Case{"REMITA", 41, "eremito", "eRem"},
                        Case{"REMIEA", 42, "eremito_export", "eRem_Exp"}, Case{"ERESGA", 51, "eresguardo", "eResg"},
                        Case{"FCREJ A", 1, "efactura_other_party", "eFact"},
                        Case{"EBOLEA", 61, "eboleta", "eBoleta"}}) {
    SCOPED_TRACE(c.golden);
    Built b = build(c.tip, c.nro);
    ASSERT_EQ(b.status, kCfeBuilt) << shown();
    EXPECT_EQ(b.timestamp, kStamp);
    EXPECT_TRUE(b.has(std::string("<") + c.member + ">")) << b.xml();
    std::string text = signAndCheck(b.cfe);
    bool encrypted = std::string(c.tip) == "FCREJ A";
    if (encrypted) {
      EXPECT_EQ(text.find("<Compl_Fiscal_Data>"), std::string::npos);
      auto d = pki::testing::xmlsecDecrypt(gettoken(text, "CFE"), authority.key, "CERT_DGI_EFACTURA");
      ASSERT_EQ(d.status, 0) << d.output;
      EXPECT_NE(d.output.find("<NombreMdte>Mandante &amp; Hijos S.A.</NombreMdte>"), std::string::npos) << d.output;
    }
    EXPECT_TRUE(nax::testing::matchesGolden(masked(text, encrypted),
                                            std::string("cfe/emission/tests/golden/") + c.golden + ".txt"));
    // Stored as the emission stores it: the notes built after it name it.
    storeCfe(c.tip, c.nro, text);
  }
}


// The worked amounts: header discounts of 10 and 5 leave 855.00 of 1000 at
// the basic rate. The items carry the discount (DescuentoMonto) and no
// global line takes it off again: the format's nets per rate (A-C116,
// A-C117) take every global line off the items' amounts, so a line would
// count the discount twice. An item of q 2 and p 100 with a discount factor
// of 0.9 is 180.00 on an e-Factura and 219.60 with VAT on an e-Ticket.
TEST_P(CfeBuilder, WorkedAmountsAndDiscounts) {
  document({.tip = "FCFACA", .nro = 101, .deudor = 3, .merca = Decimal(1100), .dto1 = Decimal(10), .dto2 = Decimal(5)},
           {{1000001, Decimal(1), Decimal(1000), Decimal(22)}, {1000002, Decimal(1), Decimal(100), Decimal(0)}});
  Built b = build("FCFACA", 101);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<MntNoGrv>85.5</MntNoGrv>\n<MntNetoIVATasaBasica>855</MntNetoIVATasaBasica>")) << b.xml();
  EXPECT_TRUE(b.has("<MntIVATasaBasica>188.1</MntIVATasaBasica>\n<MntTotal>1128.6</MntTotal>")) << b.xml();
  EXPECT_TRUE(b.has("<DescuentoMonto>145</DescuentoMonto>\n<MontoItem>855</MontoItem>")) << b.xml();
  EXPECT_FALSE(b.has("DscRcgGlobal")) << b.xml();
  signAndCheck(b.cfe);

  Line line{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "FCFACA", .nro = 102, .deudor = 3, .merca = Decimal(200), .dto1 = Decimal(10)}, {line});
  document({.tip = "FCTCKA", .nro = 102, .merca = Decimal(200), .dto1 = Decimal(10)}, {line});
  b = build("FCFACA", 102);
  EXPECT_TRUE(b.has("<PrecioUnitario>100</PrecioUnitario>\n<DescuentoMonto>20</DescuentoMonto>\n"
                    "<MontoItem>180</MontoItem>")) << b.xml();
  signAndCheck(b.cfe);
  b = build("FCTCKA", 102);
  EXPECT_TRUE(b.has("<PrecioUnitario>122</PrecioUnitario>\n<DescuentoMonto>24.4</DescuentoMonto>\n"
                    "<MontoItem>219.6</MontoItem>")) << b.xml();
  signAndCheck(b.cfe);
}

// Unit prices keep 4 decimals: 10.004 at 22 % is 12.2049, and 1000 of them
// 12204.90, where a price cut to cents would say 12200.00. The export
// e-Remito's unit price is the net price itself: 10.004 × 3 is 30.01.
TEST_P(CfeBuilder, UnitPricesKeepFourDecimals) {
  document({.tip = "FCTCKA", .nro = 103, .merca = Decimal("10004")}, {{1000001, Decimal(1000), Decimal("10.004"), Decimal(22)}});
  document({.tip = "REMIEA", .nro = 103, .deudor = 4}, {{1000001, Decimal(3), Decimal("10.004"), Decimal(0)}});
  Built b = build("FCTCKA", 103);
  EXPECT_TRUE(b.has("<PrecioUnitario>12.2049</PrecioUnitario>\n<MontoItem>12204.9</MontoItem>")) << b.xml();
  b = build("REMIEA", 103);
  EXPECT_TRUE(b.has("<PrecioUnitario>10.004</PrecioUnitario>\n<MontoItem>30.01</MontoItem>")) << b.xml();
  EXPECT_TRUE(b.has("<MntExpoyAsim>30.01</MntExpoyAsim>")) << b.xml();
}

// An e-Ticket carries its receiver only above 5000 indexed units (at 6,
// 30000.00): exactly the threshold has none, one cent more has it. The
// threshold is 10000 units up to 31/10/2022, by the day of the build.
TEST_P(CfeBuilder, TicketReceiverFromTheThresholdOn) {
  document({.tip = "FCTCKA", .nro = 104, .deudor = 2, .merca = Decimal(30000)},
           {{1000001, Decimal(300), Decimal(100), Decimal(22)}});
  document({.tip = "FCTCKA", .nro = 105, .deudor = 2, .merca = Decimal("30000.01")},
           {{1000001, Decimal(300), Decimal("100.0001"), Decimal(22)}});
  Built at = build("FCTCKA", 104);
  ASSERT_EQ(at.status, kCfeBuilt);
  EXPECT_FALSE(at.has("<Receptor>")) << at.xml();
  Built above = build("FCTCKA", 105);
  ASSERT_EQ(above.status, kCfeBuilt);
  EXPECT_TRUE(above.has("<Receptor>\n<TipoDocRecep>3</TipoDocRecep>\n<CodPaisRecep>UY</CodPaisRecep>\n"
                        "<DocRecep>12345672</DocRecep>\n</Receptor>")) << above.xml();
  signAndCheck(above.cfe);
  for (auto [day, units] : {std::pair{Date::ymd(2022, 10, 31), 10000}, {Date::ymd(2022, 11, 1), 5000}}) {
    Clock::setFixed(DateTime{day, 12, 0, 0, 0, -180});
    CfeSourceData src;
    gatherCfeSource("FCTCKA", 104, src);
    EXPECT_EQ(src.thresholdUnits, Decimal(units)) << day.dmy();
  }
}

// References: a credit note of an invoice it carries items of names the
// invoice, and its amount is what the note pays (MntPagar, which already
// holds the non-billable amount); a debit note with no comment is
// "Recargo Financiero", one whose affected document holds a CFE names that
// CFE; a credit note of no affected number "Devolucion";
// one without lines names the invoice without an amount; a return whose
// affected type is not electronic only numbers its reference.
TEST_P(CfeBuilder, ReferencesOfNotesAndReturns) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  Line fee{1000002, Decimal(1), Decimal(10), Decimal("99.99")};
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('REMNO', 'REMNO', 0)");
  document({.tip = "NCTCKA", .nro = 201, .moneda = 2, .cotiza = Decimal("40.1234"), .merca = Decimal(210),
            .afcTip = "FCTCKA", .afcNro = 11},
           {rice, fee});
  document({.tip = "DCTCKA", .nro = 202, .merca = Decimal(50), .porIva = Decimal(22), .afcTip = "FCTCKA", .afcNro = 11});
  document({.tip = "NCTCKA", .nro = 203, .merca = Decimal(200)}, {rice});
  document({.tip = "NCTCKA", .nro = 204, .merca = Decimal(200), .porIva = Decimal(22), .afcTip = "FCTCKA", .afcNro = 11});
  document({.tip = "NDREMA", .nro = 205, .deudor = 3, .afcTip = "REMNOA", .afcNro = 9}, {rice});
  Built b = build("NCTCKA", 201);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<MontoNF>10</MontoNF>\n<MntPagar>254</MntPagar>")) << b.xml();
  EXPECT_TRUE(b.has("<Referencia>\n<NroLinRef>1</NroLinRef>\n<TpoDocRef>101</TpoDocRef>\n<Serie>A</Serie>\n"
                    "<NroCFERef>11</NroCFERef>\n<MntCFEref>254</MntCFEref>\n<TpoMonedaRef>USD</TpoMonedaRef>\n"
                    "<TpoCambioRef>40.123</TpoCambioRef>\n</Referencia>")) << b.xml();
  signAndCheck(b.cfe);
  b = build("DCTCKA", 202);
  EXPECT_TRUE(b.has("<NroLinRef>1</NroLinRef>\n<IndGlobal>1</IndGlobal>\n<RazonRef>Recargo Financiero</RazonRef>\n"))
      << b.xml();
  EXPECT_TRUE(b.has("<NomItem>Rec.TB</NomItem>\n<Cantidad>1</Cantidad>\n<UniMed>N/A</UniMed>\n"
                    "<PrecioUnitario>61</PrecioUnitario>\n<MontoItem>61</MontoItem>")) << b.xml();
  signAndCheck(b.cfe);
  // A debit note names the CFE its affected document holds; the global
  // reference is left for a document of no CFE (absent, or not signed yet).
  document({.tip = "FCTCKA", .nro = 15, .merca = Decimal(200)}, {rice});
  document({.tip = "FCTCKA", .nro = 16, .merca = Decimal(200)}, {rice});
  Built invoice = build("FCTCKA", 16);
  ASSERT_EQ(invoice.status, kCfeBuilt);
  storeCfe("FCTCKA", 16, signedEnvelope(invoice.cfe));
  for (int nro : {206, 207})
    document({.tip = "DCTCKA", .nro = nro, .merca = Decimal(50), .porIva = Decimal(22), .afcTip = "FCTCKA",
              .afcNro = nro == 206 ? 15 : 16});
  b = build("DCTCKA", 206);
  EXPECT_TRUE(b.has("<NroLinRef>1</NroLinRef>\n<IndGlobal>1</IndGlobal>\n<RazonRef>Recargo Financiero</RazonRef>\n"))
      << b.xml();
  b = build("DCTCKA", 207);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<Referencia>\n<NroLinRef>1</NroLinRef>\n<TpoDocRef>101</TpoDocRef>\n<Serie>A</Serie>\n"
                    "<NroCFERef>16</NroCFERef>\n<TpoMonedaRef>UYU</TpoMonedaRef>\n</Referencia>")) << b.xml();
  EXPECT_FALSE(b.has("<IndGlobal>")) << b.xml();
  signAndCheck(b.cfe);
  b = build("NCTCKA", 203);
  EXPECT_TRUE(b.has("<IndGlobal>1</IndGlobal>\n<RazonRef>Devolucion</RazonRef>")) << b.xml();
  b = build("NCTCKA", 204);
  EXPECT_TRUE(b.has("<NroLinRef>1</NroLinRef>\n<TpoDocRef>101</TpoDocRef>\n<Serie>A</Serie>\n"
                    "<NroCFERef>11</NroCFERef>\n<TpoMonedaRef>UYU</TpoMonedaRef>\n</Referencia>")) << b.xml();
  b = build("NDREMA", 205);
  EXPECT_TRUE(b.has("<Referencia>\n<NroLinRef>1</NroLinRef>\n</Referencia>")) << b.xml();
  EXPECT_TRUE(b.has("<IndFact>8</IndFact>")) << b.xml();
}

// The total withheld is the sum of the withholdings as the entries carry
// them, each rounded: two lines of 1.255 are 2.52, not the 2.51 of their
// unrounded sum. A return of withholdings ("ERDE") gives them back with a
// negative sign in the totals, positive in its items.
TEST_P(CfeBuilder, WithheldTotalIsTheSumOfTheRoundedWithholdings) {
  Line l{2000003, Decimal(1), Decimal("10.04"), Decimal("12.5")};
  document({.tip = "ERESGA", .nro = 301, .deudor = 3}, {l, l});
  document({.tip = "ERDEVA", .nro = 302, .deudor = 3, .afcTip = "ERESGA", .afcNro = 301}, {l, l});
  Built b = build("ERESGA", 301);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<MntTotRetenido>2.52</MntTotRetenido>\n<CantLinDet>2</CantLinDet>\n<RetencPercep>\n"
                    "<CodRet>1146171</CodRet>\n<ValRetPerc>2.52</ValRetPerc>")) << b.xml();
  EXPECT_TRUE(b.has("<Tasa>12.5</Tasa>\n<MntSujetoaRet>10.04</MntSujetoaRet>\n<ValRetPerc>1.26</ValRetPerc>"));
  signAndCheck(b.cfe);
  b = build("ERDEVA", 302);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<MntTotRetenido>-2.52</MntTotRetenido>")) << b.xml();
  EXPECT_TRUE(b.has("<ValRetPerc>-2.52</ValRetPerc>")) << b.xml();
  EXPECT_TRUE(b.has("<IndFact>9</IndFact>\n<RetencPercep>\n<CodRet>1146171</CodRet>\n<Tasa>12.5</Tasa>\n"
                    "<MntSujetoaRet>10.04</MntSujetoaRet>\n<ValRetPerc>1.26</ValRetPerc>")) << b.xml();
  EXPECT_TRUE(b.has("<TpoDocRef>182</TpoDocRef>\n<Serie>A</Serie>\n<NroCFERef>301</NroCFERef>")) << b.xml();
  signAndCheck(b.cfe);
}

// What a build refuses, with the status each refusal gives, the CFE left
// empty and no timestamp handed back.
TEST_P(CfeBuilder, RefusalsAndTheirStatus) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "FCVIEA", .nro = 100, .merca = Decimal(200)}, {rice});
  document({.tip = "FCVIEA", .nro = 101, .merca = Decimal(200)}, {rice});
  document({.tip = "FCVIEA", .nro = 99, .merca = Decimal(200), .firmaT = "2026-12-29T08:00:00-03:00",
            .emitida = Date::ymd(2026, 12, 28)},
           {rice});
  document({.tip = "FCVIEA", .nro = 98, .merca = Decimal(200), .firmaT = "2026-12-28T23:59:59-03:00",
            .emitida = Date::ymd(2026, 12, 28)},
           {rice});
  document({.tip = "FCVIEA", .nro = 97, .merca = Decimal(200), .firmaT = "", .emitida = Date::ymd(2026, 12, 29)},
           {rice});
  document({.tip = "FCVIEB", .nro = 50, .merca = Decimal(200)}, {rice});
  document({.tip = "NDNOTA", .nro = 1, .merca = Decimal(200)}, {rice});
  document({.tip = "FCAJEA", .nro = 1, .deudor = 3, .merca = Decimal(200)}, {rice});
  document({.tip = "FCAJEA", .nro = 2, .deudor = 3, .merca = Decimal(200), .provee = 99}, {rice});
  run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES ('FCVIE', ?, ?, 'C', 1, 100, 0)", Date::ymd(2026, 1, 2), Date::ymd(2027, 12, 31));
  document({.tip = "FCVIEC", .nro = 5, .merca = Decimal(200)}, {rice});
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    const char* tip;
    int nro;
    int status;
  };
  for (const Case& c : {Case{"FCVIEA", 100, kCfeBuilt}, Case{"FCVIEA", 101, kCfeNoCae},  // last number, one past
                        Case{"FCVIEA", 98, kCfeBuilt}, Case{"FCVIEA", 99, kCfeNoCae},    // signed on, after the expiry day
                        Case{"FCVIEA", 97, kCfeNoCae},                                  // issued after it
                        Case{"FCVIEB", 50, kCfeNoCae}, Case{"FCVIEC", 5, kCfeNoCae},    // other series, CAE 0
                        Case{"FCTCKA", 999, kCfeNoCae},                                 // no such document
                        Case{"NDNOTA", 1, kCfeNothingBuilt},                            // no kind
                        Case{"FCAJEA", 1, kCfePrincipalMissing}, Case{"FCAJEA", 2, kCfePrincipalMissing}}) {
    SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
    Built b = build(c.tip, c.nro);
    EXPECT_EQ(b.status, c.status);
    if (c.status != kCfeBuilt) {
      EXPECT_TRUE(b.cfe->esNulo()) << b.xml();
      EXPECT_EQ(b.timestamp, "");
    }
  }

  // A certificate of another company signs nothing of this one; without a
  // certificate nothing is read at all.
  model::xCrypClose();
  testing::installCompanyCertificate("210000000012");
  EXPECT_EQ(build("FCVIEA", 100).status, kCfeNoCertificate);
  model::xCrypClose();
  std::filesystem::remove("empresa.pem");
  EXPECT_EQ(build("FCTCKA", 999).status, kCfeNoCertificate);
}

// A stored CFE is never built again; a mark without one is no CFE and
// blocks nothing. The customer mark of status 11 (a buyer of category 4
// without country code; an e-Ticket above the threshold without the
// customer's document; a national e-Factura for a customer abroad) goes
// into DocuXML with its date, and once the customer is mended the build
// goes through.
TEST_P(CfeBuilder, StoredCfeBlocksAndMarksDoNot) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "FCFACA", .nro = 401, .deudor = 6, .merca = Decimal(200)}, {rice});
  document({.tip = "FCTCKA", .nro = 402, .deudor = 1, .merca = Decimal(40000)}, {rice});
  document({.tip = "FCFACA", .nro = 403, .deudor = 4, .merca = Decimal(200)}, {rice});
  document({.tip = "FCTCKA", .nro = 404, .deudor = 1, .merca = Decimal(200)}, {rice});
  run("UPDATE DEUDOR SET Dir_deudor = '' WHERE Nro_deudor = 1");
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = 'FCTCKA' AND DocuNro = 404",
      db::Text{"<?xml version=\"1.0\"?>\n<EnvioCFE><CFE><eTck/></CFE></EnvioCFE>"});
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string mark = "<Motivos>Faltan Datos del Cliente</Motivos>\r\n(26/12/2026 10:15:00)";
  for (int nro : {401, 403}) {
    SCOPED_TRACE(nro);
    Built b = build("FCFACA", nro);
    EXPECT_EQ(b.status, kCfeCustomerDataMissing);
    EXPECT_TRUE(b.cfe->esNulo());
    EXPECT_EQ(docuXml("FCFACA", nro), mark);
  }
  EXPECT_EQ(build("FCTCKA", 402).status, kCfeCustomerDataMissing);
  EXPECT_EQ(docuXml("FCTCKA", 402), mark);
  EXPECT_EQ(build("FCTCKA", 404).status, kCfeNothingBuilt);
  EXPECT_NE(docuXml("FCTCKA", 404).find("<CFE>"), std::string::npos);
  EXPECT_TRUE(holdsCfe(docuXml("FCTCKA", 404)));
  EXPECT_FALSE(holdsCfe(mark));
  EXPECT_FALSE(holdsCfe(""));

  run("UPDATE DEUDOR SET Cod_pais = 1 WHERE Nro_deudor = 6");
  run("UPDATE DOCUME SET Nro_deudor = 3 WHERE DocuTip = 'FCFACA' AND DocuNro = 403");
  run("UPDATE DOCUME SET DocuMerca = 200 WHERE DocuTip = 'FCTCKA' AND DocuNro = 402");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(build("FCFACA", 401).status, kCfeBuilt);
  EXPECT_EQ(build("FCFACA", 403).status, kCfeBuilt);
  Built b = build("FCTCKA", 402);
  EXPECT_EQ(b.status, kCfeBuilt);
  signAndCheck(b.cfe);
  // The mark stays until the emission stores the signed envelope over it.
  EXPECT_EQ(docuXml("FCTCKA", 402), mark);
}

// The principal of a CFE issued on another party's account: a tax number
// is document type 2, an identity number of up to 8 digits type 3; a
// supplier named on a type of the company's own account adds no
// complement, which could not carry the principal's document.
TEST_P(CfeBuilder, PrincipalOfAnotherPartysAccount) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "FCAJEA", .nro = 3, .merca = Decimal(200), .provee = 7}, {rice});
  document({.tip = "FCAJEA", .nro = 4, .merca = Decimal(200), .provee = 8}, {rice});
  document({.tip = "FCFACA", .nro = 501, .deudor = 3, .merca = Decimal(200), .provee = 7}, {rice});
  Built b = build("FCAJEA", 3);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<Compl_Fiscal>\n<Compl_Fiscal_Data>\n<RUCEmisor>219999830019</RUCEmisor>\n"
                    "<TipoDocMdte>2</TipoDocMdte>\n<Pais>UY</Pais>\n<DocMdte>214844360018</DocMdte>\n"
                    "<NombreMdte>Mandante &amp; Hijos S.A.</NombreMdte>")) << b.xml();
  signAndCheck(b.cfe);
  b = build("FCAJEA", 4);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<eTck>")) << b.xml();
  EXPECT_TRUE(b.has("<TipoDocMdte>3</TipoDocMdte>\n<Pais>UY</Pais>\n<DocMdte>3456789</DocMdte>\n"
                    "<NombreMdte>Rosa Gómez</NombreMdte>")) << b.xml();
  signAndCheck(b.cfe);
  b = build("FCFACA", 501);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_FALSE(b.has("<Compl_Fiscal>")) << b.xml();
}

// The rules keyed on the document number are the authority's
// certification run's: they hold under its marker file only. Elsewhere the
// payment form is the document's own and the export terms the general ones.
TEST_P(CfeBuilder, NumberKeyedRulesOnlyUnderTheCertificationMarker) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  Line free{1000001, Decimal(2), Decimal(100), Decimal(0)};
  document({.tip = "FCTCKA", .nro = 2, .merca = Decimal(200)}, {rice});
  document({.tip = "FCEXPA", .nro = 2, .deudor = 4, .merca = Decimal(200)}, {free});
  document({.tip = "NCEXPA", .nro = 2, .deudor = 4, .merca = Decimal(200)}, {free});
  document({.tip = "REMIEA", .nro = 1, .deudor = 4}, {free});
  struct Expect {
    const char* tip;
    int nro;
    const char* plain;
    const char* certification;
  };
  const std::vector<Expect> cases{
      {"FCTCKA", 2, "<FmaPago>1</FmaPago>", "<FmaPago>2</FmaPago>"},
      {"FCEXPA", 2, "<FmaPago>1</FmaPago>\n<ModVenta>1</ModVenta>\n<ViaTransp>1</ViaTransp>",
       "<FmaPago>2</FmaPago>\n<ClauVenta>FOB</ClauVenta>\n<ModVenta>1</ModVenta>\n<ViaTransp>2</ViaTransp>"},
      {"NCEXPA", 2, "<NomItem>arroz blue 1kg</NomItem>", "<NomItem>Dto.pago adelantado</NomItem>"},
      {"NCEXPA", 2, "<ClauVenta>N/A</ClauVenta>\n<ViaTransp>8</ViaTransp>",
       "<ClauVenta>FOB</ClauVenta>\n<ViaTransp>8</ViaTransp>"},
      {"REMIEA", 1, "<ClauVenta>CIF</ClauVenta>\n<ModVenta>2</ModVenta>\n<ViaTransp>1</ViaTransp>",
       "<ClauVenta>FOB</ClauVenta>\n<ModVenta>1</ModVenta>\n<ViaTransp>2</ViaTransp>"}};
  for (bool certification : {false, true}) {
    if (certification) std::ofstream(kHomologationMarker) << "";
    for (const Expect& c : cases) {
      SCOPED_TRACE(std::string(c.tip) + (certification ? " certification" : " plain"));
      Built b = build(c.tip, c.nro);
      ASSERT_EQ(b.status, kCfeBuilt);
      EXPECT_TRUE(b.has(certification ? c.certification : c.plain)) << b.xml();
      // An export invoice outside a "CE" folder has no sale clause, which
      // the schema requires: the emission's schema check refuses it.
      auto errors = schema().validate(signedEnvelope(b.cfe));
      if (!certification && std::string(c.tip) == "FCEXPA") {
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].message.find("ClauVenta"), std::string::npos) << errors[0].message;
      } else {
        EXPECT_TRUE(errors.empty()) << pki::describe(errors);
      }
    }
  }
}

// The kind: an NCRF credit note catalogued as 112 for a final consumer is
// an e-Ticket credit note, 102; an e-Factura customer's category 2 makes an
// e-Ticket; a note's rates are those of its affected document's date.
TEST_P(CfeBuilder, KindAndRateDate) {
  EXPECT_EQ(chooseCfeKind("FCFACA", "211234560018", 1), CfeKind::Factura);
  EXPECT_EQ(chooseCfeKind("FCFACA", "211234560018", 2), CfeKind::Ticket);
  EXPECT_EQ(chooseCfeKind("FCFACA", "", 1), CfeKind::Ticket);
  EXPECT_EQ(chooseCfeKind("NDREMA", "", 1), CfeKind::Remito);
  EXPECT_EQ(chooseCfeKind("NDNOTA", "", 1), CfeKind::None);
  EXPECT_EQ(chooseCfeKind("ERDEVA", "", 1), CfeKind::Resguardo);
  EXPECT_EQ(chooseCfeKind("EBOLEA", "", 1), CfeKind::Boleta);
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "NCRFTA", .nro = 1, .merca = Decimal(200)}, {rice});
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, 40, 0, 0)",
      Date::ymd(2026, 12, 5));
  document({.tip = "NCFACA", .nro = 601, .deudor = 3, .moneda = 2, .merca = Decimal(200),
            .afcTip = "FCFACA", .afcNro = 24, .afcFch = Date::ymd(2026, 12, 10)},
           {rice});
  Built b = build("NCRFTA", 1);
  ASSERT_EQ(b.status, kCfeBuilt);
  EXPECT_TRUE(b.has("<eTck>")) << b.xml();
  EXPECT_TRUE(b.has("<TipoCFE>102</TipoCFE>")) << b.xml();
  b = build("NCFACA", 601);
  EXPECT_TRUE(b.has("<TpoCambio>40</TpoCambio>")) << b.xml();
}

// The build reads a document's lines once per stage, whatever their
// number: a 20-line e-Factura costs the statements of a 1-line one.
TEST_P(CfeBuilder, StatementsDoNotGrowWithTheLines) {
  Line rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  document({.tip = "FCFACA", .nro = 701, .deudor = 3, .merca = Decimal(200)}, {rice});
  document({.tip = "FCFACA", .nro = 720, .deudor = 3, .merca = Decimal(4000)}, std::vector<Line>(20, rice));
  build("FCFACA", 701);
  auto count = [&](int nro) {
    long long before = db().statementCount();
    Built b = build("FCFACA", nro);
    EXPECT_EQ(b.status, kCfeBuilt);
    return db().statementCount() - before;
  };
  long long one = count(701), twenty = count(720);
  EXPECT_EQ(one, twenty);
  EXPECT_LT(twenty, 25);
}

// The number of detail lines is the items' (A-C126), also where a line
// counts in no amount: an e-Remito line of quantity 0 and an e-Resguardo
// line without a price are items all the same.
TEST_P(CfeBuilder, TheLineCountIsTheItems) {
  document({.tip = "REMITA", .nro = 141, .deudor = 3},
           {{1000001, Decimal(2), Decimal(100), Decimal(22)}, {1000002, Decimal(0), Decimal(10), Decimal(22)}});
  document({.tip = "ERESGA", .nro = 151, .deudor = 3},
           {{2000003, Decimal(1), Decimal(1000), Decimal(12)}, {2000004, Decimal(1), Decimal(0), Decimal(22)}});
  for (auto [tip, nro] : {std::pair{"REMITA", 141}, {"ERESGA", 151}}) {
    SCOPED_TRACE(tip);
    Built b = build(tip, nro);
    ASSERT_EQ(b.status, kCfeBuilt) << shown();
    EXPECT_TRUE(b.has("<CantLinDet>2</CantLinDet>")) << b.xml();
    signAndCheck(b.cfe);
  }
}

// Every golden CFE of the tests, the builder's and the data classes', keeps
// the authority's totals rules: a golden text accepted with a wrong total
// would hold the fault in place.
TEST(CfeGoldens, EveryGoldenCfeKeepsTheTotalsRules) {
  int read = 0;
  for (const char* folder : {"cfe/emission/tests/golden", "cfe/model/tests/golden"}) {
    for (const auto& entry : std::filesystem::directory_iterator(nax::testing::sourceDir() + "/" + folder)) {
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string cfe = gettoken(text, "CFE");
      if (cfe.empty()) continue;
      SCOPED_TRACE(entry.path().string());
      ++read;
      EXPECT_EQ(model::describe(model::cfeTotalsBreaches(cfe)), "");
    }
  }
  EXPECT_GT(read, 0);
}

NAX_DB_TEST_SUITE(CfeBuilder);

}  // namespace
}  // namespace nax::cfe::emission
