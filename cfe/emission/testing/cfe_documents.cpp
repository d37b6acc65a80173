/*
 * Fills a test database and the working folder with what the CFE builder reads. Rows go through
 * put, which throws on the first failed write, so a broken fixture stops the test at its cause.
 * Call seedCfeWorld before insertDocument, whose rows refer to the seeded types, customers and
 * products; each of the two commits at its end. installCompanyCertificate writes no rows, only
 * files in the current folder and a session setting, so the folder must be chosen first.
 */
#include "cfe/emission/testing/cfe_documents.h"

#include <stdexcept>
#include <tuple>
#include <utility>

#include "cfe/model/company_certificate.h"
#include "kernel/basics.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/testing/golden.h"

namespace nax::cfe::emission::testing {
namespace {

// The fixture's certificate password: made for tests, never a real one.
const std::string kPassword = "Builder-Cert-41";
// Seconds since 1970. The two limits lie 7305 days apart, 20 years with 5 leap days, and the
// fixture's dates of 2026 fall between them.
constexpr int64_t k2020 = 1577836800;  // 2020-01-01T00:00:00Z
constexpr int64_t k2040 = 2208988800;  // 2040-01-01T00:00:00Z

// Arguments bind to the placeholders in order. An id stands for one SQL text: where one recurs
// below, its text is the same, and a different statement needs its own id.
template <class... A>
void put(const std::string& id, const std::string& sql, const A&... args) {
  if (db::Default().stmt(id, sql).exec(args...) != db::kOk) throw std::runtime_error("fixture write failed: " + id);
}

// The values bind in column order, not parameter order: `ruc` goes before `cat`. DeuRazSoc stays
// blank, so the name is found in Nom_deudor alone.
void customer(int nro, int cat, const std::string& ruc, const std::string& name, const std::string& dir, int pais) {
  put("CfeFixture:customer",
      "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_loc, Cod_dep, "
      "Cod_pais) VALUES (?, ?, '', ?, ?, ?, 1, 1, ?)",
      nro, name, ruc, cat, dir, pais);
}

// Every product falls in family 1, subfamily 1, which seedCfeWorld ties to the unit KILOS.
void product(long long code, const std::string& des, const std::string& alt, const std::string& abr) {
  put("CfeFixture:product",
      "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdDetAbr) VALUES (?, ?, ?, 1, 1, ?)",
      Decimal(code), des, alt, abr);
}

}  // namespace

pki::testing::TestCert installCompanyCertificate(const std::string& ruc, const pki::PrivateKey& key) {
  pki::testing::CertSpec s;
  // The subject's serialNumber carries the tax number. The builder's test passes another company's
  // number here to get kCfeNoCertificate.
  s.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC" + ruc}};
  s.notBefore = k2020;
  s.notAfter = k2040;
  s.key = key;
  auto tc = pki::testing::makeCertificate(s);
  // The .pfx is locked with xencripta(kPassword), while the setting below keeps kPassword itself;
  // change one and the other must follow. The setting is written only once both files exist.
  if (!pki::testing::writeCertificatePem("empresa.pem", tc.certificate) ||
      !pki::testing::writePkcs12("empresa.pfx", tc.key, tc.certificate, xencripta(kPassword)))
    throw std::runtime_error("the fixture's certificate files could not be written");
  session().settings.set(model::kCertificatePasswordSetting, kPassword);
  return tc;
}

pki::PrivateKey goldenSigningKey() {
  // Found from the source folder, since the tests move the current folder to a scratch one.
  return pki::readPrivateKeyPem(nax::testing::sourceDir() + "/cfe/model/tests/data/test_signing_key.pem");
}

void seedCfeWorld() {
  // 'empresa' is the base name of the files installCompanyCertificate writes; the two must stay
  // equal.
  put("CfeFixture:1",
      "INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Ruc_empres, Cod_loc, Cod_dep, EmprCertif) "
      "VALUES (0, 'Cooperativa de Prueba', 'Av. 18 de Julio 1234', ?, 1, 1, 'empresa')",
      std::string(kCompanyRuc));
  // The branch's own code (1) and its SucuCDGI (2) differ, so a mix-up of the two shows in a test.
  put("CfeFixture:2", "INSERT INTO SUCU (SucuCod, SucuNom, SucuCDGI) VALUES (1, 'Central', 2)");
  for (auto [code, name] : {std::pair{1, "MONTEVIDEO"}, {2, "CANELONES"}})
    put("CfeFixture:3", "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (?, ?)", code, name);
  for (auto [code, name] : {std::pair{1, "MONTEVIDEO"}, {2, "LAS PIEDRAS"}})
    put("CfeFixture:4", "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (?, ?)", code, name);
  put("CfeFixture:5", "INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (1, 'URUGUAY', 'UY')");
  put("CfeFixture:6", "INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (2, 'ARGENTINA', 'AR')");
  for (auto [code, name, dgi] : {std::tuple{1, "PESOS", "UYU"}, {2, "DOLARES", "USD"}, {97, "UI", "UYI"}})
    put("CfeFixture:7", "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (?, ?, ?)", code, name, dgi);
  // Dated six days before the fixture's documents: a dollar document without its own rate depends
  // on the last earlier one.
  put("CfeFixture:8",
      "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (?, ?, ?, 0, ?)", 2,
      Date::ymd(2026, 12, 20), Decimal("40.1257"), Decimal(0));
  // The indexed unit has its value in MoneIndice, not Imp_cotiz. At 6, the e-Ticket threshold of
  // 5000 units is 30000.00, the amount the builder's test works around.
  put("CfeFixture:8",
      "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (?, ?, ?, 0, ?)", 97,
      Date::ymd(2026, 12, 1), Decimal(0), Decimal(6));
  for (auto [code, name, rate] : {std::tuple{1, "BASICA", "22"}, {2, "MINIMA", "10"}, {3, "EXENTO", "0"}}) {
    put("CfeFixture:9", "INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", code, name);
    put("CfeFixture:10", "INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (?, ?, ?)", code,
        Date::ymd(2000, 1, 1), Decimal(rate));
  }
  // The first number is fixed at 1; the placeholders take type, first day, last day, series, last
  // number and CAE number.
  const std::string rangeSql =
      "INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES (?, ?, ?, ?, 1, ?, ?)";
  for (auto [tip, code] : std::vector<std::pair<const char*, int>>{
           {"FCTCK", 101}, {"NCTCK", 102}, {"DCTCK", 103}, {"FCFAC", 111}, {"NCFAC", 112}, {"DCFAC", 113},
           {"FCCON", 211}, {"FCEXP", 121}, {"NCEXP", 122}, {"DCEXP", 123}, {"REMIT", 181}, {"NDREM", 181},
           {"REMIE", 124}, {"ERESG", 182}, {"ERDEV", 182}, {"FCREJ", 141}, {"FCAJE", 131}, {"EBOLE", 151},
           {"NCRFT", 112}, {"NDNOT", 111}, {"FCVIE", 111}}) {
    put("CfeFixture:11", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", tip, tip, code);
    // FCVIE gets its own short range after the loop. With this one as well, its number 101 would
    // be covered and the refusal past the last number could not be tested.
    if (std::string(tip) == "FCVIE") continue;
    // The certification's documents on another party's account carry the
    // series in the type's last character.
    put("CfeFixture:12", rangeSql, tip, Date::ymd(2026, 1, 1), Date::ymd(2027, 12, 31),
        std::string(tip) == "FCREJ" ? " A" : "A", 9999999, Decimal(90120000208LL));
  }
  put("CfeFixture:12", rangeSql, "FCVIE", Date::ymd(2026, 1, 1), Date::ymd(2026, 12, 28), "A", 100,
      Decimal(90120000300LL));
  customer(1, 3, "", "Consumidor Final", "", 1);
  customer(2, 2, "1234567", "Juan Pérez", "Rivera 2020", 1);
  // The quotes and the ampersand in the name make the tests pass through XML escaping.
  customer(3, 1, "211234560018", "Comercial \"Del Sur\" & Cía S.A.", "Colonia 1500", 1);
  customer(4, 1, "30-71234567-9", "Importadora Andina SA", "Corrientes 345", 2);
  customer(5, 5, "217654320011", "Almacén La Esquina", "Artigas 10", 1);
  // Country 0 has no row in PAISES, which gives the builder a buyer without a country code.
  customer(6, 4, "215556660017", "Sin País SRL", "Mercedes 99", 0);
  put("CfeFixture:13", "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILOS')");
  put("CfeFixture:14", "INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (1, 1, 1)");
  product(1000001, "Arroz Blue 1kg", "7790001234567", "");
  product(1000002, "Aceite de girasol", "", "");
  product(2000003, "IRPF arrendamientos", "", "1146171");
  product(2000004, "IVA retenido", "", "2184116");
  product(1000005, "", "", "");
  const std::string supplierSql =
      "INSERT INTO ACREED (Nro_acreed, Nom_acreed, AcreRzSoc, Ruc_acreed, Cod_pais) VALUES (?, ?, ?, ?, 1)";
  // Supplier 7 has both names and the CFE shows the second, "Mandante & Hijos S.A."; supplier 8
  // has a blank AcreRzSoc, so "Rosa Gómez" is shown.
  put("CfeFixture:15", supplierSql, 7, "Mandante", "Mandante & Hijos S.A.", "214844360018");
  put("CfeFixture:15", supplierSql, 8, "Rosa Gómez", "", "3456789");
  if (db::Default().commit() != db::kOk) throw std::runtime_error("the fixture's world was not committed");
}

void insertDocument(const FixtureDocument& d, const std::vector<FixtureLine>& lines) {
  // Branch 1 and DGI status 0 are literals in the SQL. DocuMerca is stored as given, not added up
  // from the lines, so the caller must keep it in step with them.
  put("CfeFixture:16",
      "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
      "Nro_deudor, DocuComent, SucuCod, DocuMerca, DocuDto1, DocuDto2, CarpTipo, CarpNro, DocuStatDG, DocuFirmaT, "
      "DocuPorIva, DocuCotiza, DocuProvee, DocuTotal, DocuIva) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
      d.tip, d.nro, d.emitida, d.afcTip, d.afcNro, d.afcFch, d.moneda, d.deudor, d.coment, d.merca, d.dto1, d.dto2,
      d.carpTipo, d.carpNro, d.firmaT, d.porIva, d.cotiza, d.provee, d.total, d.iva);
  int n = 0;
  for (const FixtureLine& l : lines) {
    // A net of zero means "work it out": 3 × 10.004 = 30.012 is stored as 30.01. Any other net is
    // kept even where it differs from quantity times price.
    Decimal neto = l.neto.isZero() ? (l.q * l.p).round(2) : l.neto;
    put("CfeFixture:17",
        "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, Por_iva, "
        "DLinIndFac, DocuDescLi, DocuBoniLi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        d.tip, d.nro, ++n, Decimal(l.prod), l.q, l.p, neto, l.r, l.ind, l.desc, l.boni);
  }
  if (db::Default().commit() != db::kOk) throw std::runtime_error("the fixture's document was not committed");
}

}  // namespace nax::cfe::emission::testing
