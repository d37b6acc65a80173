// The CFE builder: the document of each kind the system issues becomes a
// CFE that, signed in its envelope, validates against the authority's
// schemas and verifies with xmlsec1; the amounts follow the worked tables;
// the builder refuses what cannot become a valid CFE with its status.
#include "cfe/emission/cfe_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cfe/emission/cfe_stages.h"
#include "cfe/model/company_certificate.h"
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

const std::string kPassword = "Builder-Cert-41";
const std::string kStamp = "2026-12-26T10:15:00-03:00";
constexpr int64_t k2020 = 1577836800;  // 2020-01-01T00:00:00Z
constexpr int64_t k2040 = 2208988800;  // 2040-01-01T00:00:00Z

pki::testing::CertSpec companySpec(const std::string& ruc = "219999830019") {
  pki::testing::CertSpec s;
  s.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC" + ruc}};
  s.notBefore = k2020;
  s.notAfter = k2040;
  return s;
}

// A document row: what a test does not name takes the values of a sale in
// national currency at branch 1, issued and stamped on 26/12/2026.
struct Doc {
  std::string tip;
  int nro = 1;
  int deudor = 1;
  int moneda = 1;
  Decimal cotiza, merca, porIva, dto1, dto2;
  std::string afcTip;
  int afcNro = 0;
  Date afcFch;
  std::string coment;
  std::string carpTipo;
  int carpNro = 0;
  int provee = 0;
  std::string firmaT = kStamp;
  Date emitida = Date::ymd(2026, 12, 26);
};

struct Line {
  long long prod;
  Decimal q, p, r;
  Decimal neto;  // 0: q × p
  int ind = 0;
  Decimal desc, boni;
};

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
    auto spec = companySpec();
    spec.key = pki::readPrivateKeyPem(nax::testing::sourceDir() + "/cfe/model/tests/data/test_signing_key.pem");
    company_ = installCertificate("empresa", spec);
    session().settings.set(model::kCertificatePasswordSetting, kPassword);
    world();
  }
  void TearDown() override {
    model::xCrypClose();
    Clock::reset();
    if (moved_) std::filesystem::current_path(old_);
    DbTest::TearDown();
  }

  pki::testing::TestCert installCertificate(const std::string& base, const pki::testing::CertSpec& spec) {
    auto tc = pki::testing::makeCertificate(spec);
    EXPECT_TRUE(pki::testing::writeCertificatePem(base + ".pem", tc.certificate));
    EXPECT_TRUE(pki::testing::writePkcs12(base + ".pfx", tc.key, tc.certificate, xencripta(kPassword)));
    return tc;
  }

  // The company, its branch, places, currencies and rates, VAT, the sales
  // types with their CAE ranges, the customers, products and a supplier.
  void world() {
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Ruc_empres, Cod_loc, Cod_dep, EmprCertif) "
        "VALUES (0, 'Cooperativa de Prueba', 'Av. 18 de Julio 1234', '219999830019', 1, 1, 'empresa')");
    run("INSERT INTO SUCU (SucuCod, SucuNom, SucuCDGI) VALUES (1, 'Central', 2)");
    run("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (1, 'MONTEVIDEO')");
    run("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (2, 'CANELONES')");
    run("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (1, 'MONTEVIDEO')");
    run("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (2, 'LAS PIEDRAS')");
    run("INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (1, 'URUGUAY', 'UY')");
    run("INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (2, 'ARGENTINA', 'AR')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (1, 'PESOS', 'UYU')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (2, 'DOLARES', 'USD')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (97, 'UI', 'UYI')");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, 0, 0)",
        Date::ymd(2026, 12, 20), Decimal("40.1257"));
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (97, ?, 0, 0, ?)",
        Date::ymd(2026, 12, 1), Decimal("6"));
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICA')");
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'MINIMA')");
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (3, 'EXENTO')");
    for (auto [code, rate] : {std::pair{1, "22"}, {2, "10"}, {3, "0"}})
      run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (?, ?, ?)", code, Date::ymd(2000, 1, 1),
          Decimal(rate));
    for (auto [tip, code] : std::vector<std::pair<const char*, int>>{
             {"FCTCK", 101}, {"NCTCK", 102}, {"DCTCK", 103}, {"FCFAC", 111}, {"NCFAC", 112}, {"DCFAC", 113},
             {"FCCON", 211}, {"FCEXP", 121}, {"NCEXP", 122}, {"DCEXP", 123}, {"REMIT", 181}, {"NDREM", 181},
             {"REMIE", 124}, {"ERESG", 182}, {"ERDEV", 182}, {"FCREJ", 141}, {"FCAJE", 131}, {"EBOLE", 151},
             {"NCRFT", 112}, {"NDNOT", 111}, {"FCVIE", 111}}) {
      run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", tip, tip, code);
      if (std::string(tip) != "FCVIE")
        // The certification's documents on another party's account carry
        // the series in the type's last character.
        run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
            "VALUES (?, ?, ?, ?, 1, 9999999, 90120000208)",
            tip, Date::ymd(2026, 1, 1), Date::ymd(2027, 12, 31), std::string(tip) == "FCREJ" ? " A" : "A");
    }
    // A range of its own: numbers 1 to 100, expiring on 28/12/2026.
    run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
        "VALUES ('FCVIE', ?, ?, 'A', 1, 100, 90120000300)",
        Date::ymd(2026, 1, 1), Date::ymd(2026, 12, 28));
    customer(1, 3, "", "Consumidor Final", "", 1);
    customer(2, 2, "1234567", "Juan Pérez", "Rivera 2020", 1);
    customer(3, 1, "211234560018", "Comercial \"Del Sur\" & Cía S.A.", "Colonia 1500", 1);
    customer(4, 1, "30-71234567-9", "Importadora Andina SA", "Corrientes 345", 2);
    customer(5, 5, "217654320011", "Almacén La Esquina", "Artigas 10", 1);
    customer(6, 4, "215556660017", "Sin País SRL", "Mercedes 99", 0);
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILOS')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (1, 1, 1)");
    product(1000001, "Arroz Blue 1kg", "7790001234567", "");
    product(1000002, "Aceite de girasol", "", "");
    product(2000003, "IRPF arrendamientos", "", "2183114");
    product(2000004, "IVA retenido", "", "2184116");
    product(1000005, "", "", "");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreRzSoc, Ruc_acreed, Cod_pais) "
        "VALUES (7, 'Mandante', 'Mandante & Hijos S.A.', '214844360018', 1)");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreRzSoc, Ruc_acreed, Cod_pais) "
        "VALUES (8, 'Rosa Gómez', '', '3456789', 1)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void customer(int nro, int cat, const std::string& ruc, const std::string& name, const std::string& dir, int pais) {
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_loc, Cod_dep, "
        "Cod_pais) VALUES (?, ?, '', ?, ?, ?, 1, 1, ?)",
        nro, name, ruc, cat, dir, pais);
  }
  void product(long long code, const std::string& des, const std::string& alt, const std::string& abr) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdDetAbr) VALUES (?, ?, ?, 1, 1, ?)",
        Decimal(code), des, alt, abr);
  }

  void document(const Doc& d, const std::vector<Line>& lines = {}) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
        "Nro_deudor, DocuComent, SucuCod, DocuMerca, DocuDto1, DocuDto2, CarpTipo, CarpNro, DocuStatDG, DocuFirmaT, "
        "DocuPorIva, DocuCotiza, DocuProvee) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
        d.tip, d.nro, d.emitida, d.afcTip, d.afcNro, d.afcFch, d.moneda, d.deudor, d.coment, d.merca, d.dto1, d.dto2,
        d.carpTipo, d.carpNro, d.firmaT, d.porIva, d.cotiza, d.provee);
    int n = 0;
    for (const Line& l : lines) {
      Decimal neto = l.neto.isZero() ? (l.q * l.p).round(2) : l.neto;
      run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, Por_iva, "
          "DLinIndFac, DocuDescLi, DocuBoniLi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          d.tip, d.nro, ++n, Decimal(l.prod), l.q, l.p, neto, l.r, l.ind, l.desc, l.boni);
    }
    ASSERT_EQ(db().commit(), db::kOk);
  }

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

  // The CFE signed in its envelope as the emission signs it, checked against
  // the schemas and by xmlsec1 cut out of the envelope.
  std::string signAndCheck(const std::shared_ptr<xsdt>& cfe) {
    auto env = model::testing::makeEnvelope(cfe, model::cryptoSession()->x509certificate);
    std::string text = model::xCryptoSign(1, env->toXml(), "CFE", 0);
    EXPECT_FALSE(text.empty());
    static pki::SchemaSet schema(model::testing::pinnedXsdDir() + "/EnvioCFE.xsd");
    EXPECT_TRUE(schema.loaded());
    auto errors = schema.validate(text);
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
  auto authority = pki::testing::makeCertificate(companySpec("219999830019"));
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
  }
}

NAX_DB_TEST_SUITE(CfeBuilder);

}  // namespace
}  // namespace nax::cfe::emission
