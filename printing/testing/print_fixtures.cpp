#include "printing/testing/print_fixtures.h"

#include <unistd.h>

#include <QProcess>

namespace nax::printing::testing {

void PrintTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped() || HasFailure()) return;
  folder_ = std::filesystem::temp_directory_path() /
            ("naxprt_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  world();
}

void PrintTest::TearDown() {
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
  DbTest::TearDown();
}

void PrintTest::world() {
  run("INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (1, 'URUGUAY', 'UY')");
  run("INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (10, 'MONTEVIDEO')");
  run("INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (100, 'CENTRO')");
  run("INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Tel_empres, Ruc_empres, EmprResolD, Cod_pais, "
      "Cod_dep, Cod_loc) VALUES (0, 'COOPERATIVA MODELO', 'AV. 18 DE JULIO 1234', '2900 0000', "
      "'210000000012', 'Res. 1234/2024', 1, 10, 100)");
  run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkstDGIPat, WkStFProPa) VALUES (?, 1, ?, ?)",
      nax::testing::kTestStation, folder_.string(), folder_.string());
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICA')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'MINIMA')");
  run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (3, 'EXENTO')");
  const Date from = Date::ymd(2020, 1, 1);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (1, ?, 22)", from);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, 10)", from);
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (3, ?, 0)", from);
  run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_pais, "
      "Cod_dep, Cod_loc) VALUES (50, 'PEREZ JUAN', '', '12345678', 2, 'RIVERA 2020', 1, 10, 100)");
  run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom) VALUES (50, 3, 'SUCURSAL CENTRO')");
  run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDADES')");
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (10, 1, 1)");
  product(1001, "ARROZ 1KG", "ALT-1001");
  product(1002, "ACEITE", "");
  product(1003, "LIBRO", "");
  run("INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (50, 1002, 'ACEITE DE GIRASOL CLIENTE')");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRE', 'e-Ticket', 101)");
  run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES ('FCCRE', ?, ?, 'A', 1, 5000, 90110002386)", Date::ymd(2024, 1, 1), Date::ymd(2026, 12, 31));
}

void PrintTest::product(int code, const std::string& name, const std::string& alt) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod) VALUES (?, ?, ?, 10, 1)",
      Decimal(code), name, alt);
}

void PrintTest::document(const std::string& tip, int nro, const Decimal& dto1, const Decimal& dto2, int subClient) {
  run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuMoneda, SucuCod, DocuAdenda, "
      "DocuComent, DocuNeto, DocuMerca, DocuDto1, DocuDto2, DocuTotal, DocuIva, DocuCodIva, DocuCotiza, "
      "DocuFirmaF, DocuDigest, DocuSCli, DocuAfcTip, DocuAfcNro) "
      "VALUES (?, ?, 50, ?, 1, 1, 'Gracias por su compra', 'Comentario de prueba', 600, 513, ?, ?, ?, "
      "22, 1, 0, ?, ?, ?, '', 0)",
      tip, nro, Date::ymd(2024, 3, 3), dto1, dto2, Decimal("1220.50"), Date::ymd(2024, 3, 3), kDigest, subClient);
}

void PrintTest::line(const std::string& tip, int nro, int lin, int prod, const Decimal& qty, const Decimal& price,
                   const Decimal& net, const Decimal& iva) {
  run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuDescLi, DocuBoniLi, "
      "DocuNetoLi, Por_iva) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
      tip, nro, lin, Decimal(prod), qty, price, net, iva);
}

void PrintTest::text(const std::string& tip, int nro, int lin, int t, const std::string& s) {
  run("INSERT INTO LINT (DocuTip, DocuNro, DocuNroLin, LinTNro, LinTexto) VALUES (?, ?, ?, ?, ?)", tip, nro, lin,
      t, s);
}

void PrintTest::eTicket(const std::string& tip, int nro, const Decimal& dto1, const Decimal& dto2, int subClient) {
  document(tip, nro, dto1, dto2, subClient);
  line(tip, nro, 1, 1001, 2, 50, 100, 22);
  line(tip, nro, 2, 1002, 1, 200, 200, 10);
  line(tip, nro, 3, 1003, 1, 300, 300, 0);
  text(tip, nro, 3, 1, "[OFERTA");
  text(tip, nro, 3, 2, "Texto comun");
}

std::string runTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

std::string pdfText(const std::string& pdf) {
  return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

std::string pageQr(const std::string& pdf, int page, const std::string& folder) {
  const QString base = QString::fromStdString(folder + "/page");
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"),
                                       QString::fromStdString(pdf), base});
  std::string out = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                         QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"),
                                                         base + QStringLiteral(".png")});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace nax::printing::testing
