#include "cfe/emission/testing/emission_world.h"

#include <stdexcept>
#include <vector>

#include "kernel/basics.h"

namespace nax::cfe::emission::testing {
namespace {

template <class... A>
void put(db::Connection& db, const std::string& sql, const A&... args) {
  auto& st = db.stmt(sql, sql);
  if (st.tryExec(args...) != db::kOk) throw std::runtime_error(sql + ": " + st.lastError());
}

pki::testing::TestCert install(const std::string& base, std::vector<std::pair<std::string, std::string>> subject,
                               const std::string& password) {
  pki::testing::CertSpec spec;
  spec.subject = std::move(subject);
  spec.notBefore = 1577836800;  // 2020-01-01
  spec.notAfter = 2208988800;   // 2040-01-01
  auto tc = pki::testing::makeCertificate(spec);
  if (!pki::testing::writeCertificatePem(base + ".pem", tc.certificate) ||
      !pki::testing::writePkcs12(base + ".pfx", tc.key, tc.certificate, xencripta(password)))
    throw std::runtime_error("the certificate " + base + " could not be written");
  return tc;
}

}  // namespace

pki::testing::TestCert installCompanyCertificate(const std::string& ruc) {
  return install("empresa", {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC" + ruc}},
                 kCompanyPassword);
}

pki::testing::TestCert installGatewayCertificate(const std::string& password) {
  return install("vurak7", {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Pasarela"}}, password);
}

void writeWorld(db::Connection& db) {
  put(db, "INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Ruc_empres, Cod_pais, Cod_loc, Cod_dep, EmprCertif) "
          "VALUES (0, ?, ?, ?, 1, 1, 1, ?)",
      "Cooperativa de Prueba", "Av. 18 de Julio 1234", kCompanyRuc, "empresa");
  put(db, "INSERT INTO SUCU (SucuCod, SucuNom, SucuCDGI) VALUES (1, ?, 2)", "Central");
  put(db, "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (1, ?)", "MONTEVIDEO");
  put(db, "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (1, ?)", "MONTEVIDEO");
  put(db, "INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (1, ?, ?)", "URUGUAY", "UY");
  put(db, "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (1, ?, ?)", "PESOS", "UYU");
  put(db, "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (2, ?, ?)", "DOLARES", "USD");
  put(db, "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MonEquDGI) VALUES (97, ?, ?)", "UI", "UYI");
  put(db, "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, 0, 0)",
      Date::ymd(2026, 12, 20), Decimal("40.1257"));
  put(db, "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (97, ?, 0, 0, ?)",
      Date::ymd(2026, 12, 1), Decimal(6));
  int code = 0;
  for (const char* name : {"BASICA", "MINIMA", "EXENTO"}) {
    ++code;
    put(db, "INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", code, name);
    put(db, "INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (?, ?, ?)", code, Date::ymd(2000, 1, 1),
        Decimal(code == 1 ? 22 : code == 2 ? 10 : 0));
  }
  for (auto [type, cfe] : std::vector<std::pair<const char*, int>>{{"FCTCK", 101}, {"FCFAC", 111}}) {
    put(db, "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", type, type, cfe);
    put(db, "INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
            "VALUES (?, ?, ?, ?, 1, 9999999, ?)",
        type, Date::ymd(2026, 1, 1), Date::ymd(2027, 12, 31), "A", Decimal(90120000208LL));
  }
  put(db, "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_loc, Cod_dep, "
          "Cod_pais) VALUES (?, ?, ?, ?, ?, ?, 1, 1, 1)",
      kConsumer, "Consumidor Final", "", "", 3, "");
  put(db, "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_loc, Cod_dep, "
          "Cod_pais) VALUES (?, ?, ?, ?, ?, ?, 1, 1, 1)",
      kCompanyCustomer, "Comercial Del Sur", "Comercial \"Del Sur\" & Cía S.A.", "211234560018", 1, "Colonia 1500");
  put(db, "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, ?)", "KILOS");
  put(db, "INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (1, 1, 1)");
  put(db, "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdDetAbr) "
          "VALUES (?, ?, ?, 1, 1, ?)",
      Decimal(1000001), "Arroz Blue 1kg", "7790001234567", "");
  if (db.commit() != db::kOk) throw std::runtime_error("the world was not committed");
}

void writeDocument(db::Connection& db, const std::string& type, int number, int customer, int lines,
                   const Decimal& price) {
  Decimal qty(2);
  Decimal net = (price * qty).round(2);
  put(db, "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuMoneda, Nro_deudor, SucuCod, DocuMerca, DocuStatDG, "
          "DocuFirmaT, DocuDto1, DocuDto2, DocuPorIva, DocuCotiza, DocuProvee) "
          "VALUES (?, ?, ?, 1, ?, 1, ?, 0, ?, 0, 0, 0, 0, 0)",
      type, number, Date::ymd(2026, 12, 26), customer, net * Decimal(lines), kStamp);
  for (int n = 1; n <= lines; ++n)
    put(db, "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, Por_iva, "
            "DLinIndFac, DocuDescLi, DocuBoniLi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
        type, number, n, Decimal(1000001), qty, price, net, Decimal(22));
  if (db.commit() != db::kOk) throw std::runtime_error("the document was not committed");
}

}  // namespace nax::cfe::emission::testing
