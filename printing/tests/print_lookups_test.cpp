// The print lookups on both engines: folders station first then branch,
// logos by extension order, expense products, delivery addresses and
// sub-client names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/db_fixture.h"
#include "printing/print_lookups.h"

namespace nax::printing {
namespace {

namespace fs = std::filesystem;

class PrintLookups : public testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_ = fs::temp_directory_path() / ("naxprint_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
    DbTest::TearDown();
  }
  void station(const std::string& person, const std::string& product, const std::string& invoice, int branch) {
    run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkStFPerPa, WkStFProPa, WkstDGIPat) VALUES (?, ?, ?, ?, ?)",
        testing::kTestStation, branch, person, product, invoice);
  }
  void branch(int code, const std::string& person, const std::string& product, const std::string& invoice) {
    run("INSERT INTO SUCU (SucuCod, SucuNom, SucuFPerPa, SucuFProPa, SucuDGIPat) VALUES (?, 'SUC', ?, ?, ?)", code,
        person, product, invoice);
  }
  static std::string path(const std::string& kind) {
    std::string p = "unchanged";
    Ppathimag(kind, p);
    return p;
  }
  fs::path folder_;
};

// Without any setting the folder lies under the working folder; a setting
// ending in "/" or "\" keeps that one separator; blanks around a setting go.
TEST_P(PrintLookups, FolderOfAKindIsTheStationsThenTheBranchs) {
  EXPECT_EQ(path(kInvoiceFiles), "EFACTUR/");
  station("", "", "", 4);
  branch(4, "/srv/fotos", "  /srv/prod/  ", "C:\\DGI\\");
  EXPECT_EQ(path(kPersonPhotos), "/srv/fotos/FOTOPER/");
  EXPECT_EQ(path(kProductPhotos), "/srv/prod/FOTOPRO/");
  EXPECT_EQ(path(kInvoiceFiles), "C:\\DGI\\EFACTUR/");
  EXPECT_EQ(path("OTRO"), "OTRO/");
  run("UPDATE LOGIN SET WkstDGIPat = ' /st/dgi ' WHERE LogiWkSt = ?", testing::kTestStation);
  // The station's own setting never consults its branch.
  EXPECT_EQ(path(kInvoiceFiles), "/st/dgi/EFACTUR/");
  EXPECT_EQ(path(kProductPhotos), "/srv/prod/FOTOPRO/");
}

// bmp before jpg before gif; branch 0 and a branch without a logo give
// none.bmp of the folder with "N".
TEST_P(PrintLookups, BranchLogoIsTheFirstExtensionThatExists) {
  station("", folder_.string(), "", 1);
  const std::string dir = folder_.string() + "/FOTOPRO/";
  fs::create_directories(dir);
  std::ofstream(dir + "logo3.jpg") << "x";
  std::ofstream(dir + "logo3.gif") << "x";
  std::ofstream(dir + "logo0.bmp") << "x";
  struct Case { int branch; const char* flag; std::string file; } cases[] = {
      {3, "S", dir + "logo3.jpg"}, {5, "N", dir + "none.bmp"}, {0, "N", dir + "none.bmp"}};
  for (const Case& c : cases) {
    std::string flag = "?", logo;
    PBscoFS(c.branch, flag, logo);
    EXPECT_EQ(flag, c.flag) << c.branch;
    EXPECT_EQ(logo, c.file) << c.branch;
  }
  std::ofstream(dir + "logo3.bmp") << "x";
  std::string flag, logo;
  PBscoFS(3, flag, logo);
  EXPECT_EQ(logo, dir + "logo3.bmp");
}

// Only the type's first five characters count; without a row the text
// passed in stays.
TEST_P(PrintLookups, TypeDescriptionByTheFirstFiveCharacters) {
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRE', 'e-Factura Credito', 111)");
  std::string a(20, ' '), b(20, ' '), none(20, ' ');
  PGetVDes("FCCREA ", a);
  PGetVDes("FCCREBX", b);
  PGetVDes("NCXXX  ", none);
  EXPECT_EQ(a, "e-Factura Credito");
  EXPECT_EQ(b, a);
  EXPECT_EQ(none, std::string(20, ' '));
}

// One row per expense product of the folder's items; an item without
// product gives none; the list passed in is replaced.
TEST_P(PrintLookups, ExpenseProductsOfAFolder) {
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (10, 9001)");
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (11, 9002)");
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 7, 10)");
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 7, 11)");
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 7, 12)");
  array list = xarray(3, 5);
  xassign(list, 1, 1, 2, 3);
  int count = 99;
  PgetGtoP("CEXP", 7, list, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list.columns(), 2);
  EXPECT_EQ(list.rows(), 20);
  EXPECT_GT(xfind(list, Decimal(9002), 1, count), 0);
  EXPECT_EQ(xfind(list, Decimal(9003), 1, count), 0);
  PgetGtoP("CEXP", 8, list, count);
  EXPECT_EQ(count, 0);
}

// An order takes its delivery record alone (30 blanks without one); any
// other document its own address, else its delivery record's, else its
// customer's; a missing document leaves the text passed.
TEST_P(PrintLookups, DeliveryAddressOfADocument) {
  run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Dir_deudor) VALUES (50, 'CLIENTE', 'CALLE DEL CLIENTE 1')");
  const char* ins =
      "INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, SucuCod, DocuEntrDi, PediFch, PediNro) "
      "VALUES (?, ?, 50, 1, ?, ?, ?)";
  const Date d = Date::ymd(2026, 3, 2);
  run(ins, "PEDI   ", 1, "DIRECCION PROPIA", d, 1);
  run(ins, "PEDI   ", 2, "", d, 2);
  run(ins, "REMIA  ", 3, "ENTREGA PROPIA", d, 1);
  run(ins, "REMIA  ", 4, "", d, 1);
  run(ins, "REMIA  ", 5, "", d, 9);
  run("INSERT INTO SPED (SucuCod, PediFch, PediNro, EntrDir, PediAsoTip, PediAsoNro) VALUES (1, ?, 1, "
      "'DEPOSITO NORTE', 'PEDI', 1)", d);
  struct Case { const char* tip; int nro; std::string address; } cases[] = {
      {"PEDI   ", 1, "DEPOSITO NORTE"},        {"PEDI   ", 2, std::string(30, ' ')},
      {"REMIA  ", 3, "ENTREGA PROPIA"},         {"REMIA  ", 4, "DEPOSITO NORTE"},
      {"REMIA  ", 5, "CALLE DEL CLIENTE 1"},    {"REMIA  ", 6, "passed"}};
  for (const Case& c : cases) {
    std::string a = "passed";
    PgetDirEntr(c.tip, c.nro, a);
    EXPECT_EQ(a, c.address) << c.tip << c.nro;
  }
  std::string other = "kept";
  PgetDirPedi("REMIA  ", 3, other);
  EXPECT_EQ(other, "kept");
}

TEST_P(PrintLookups, SubClientNameOnlyForAPositiveNumber) {
  run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom) VALUES (50, 3, 'SUCURSAL CENTRO')");
  run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom) VALUES (50, 0, 'NO SE LEE')");
  std::string name = "x";
  PGetSuCl(50, 3, name);
  EXPECT_EQ(name, "SUCURSAL CENTRO");
  PGetSuCl(50, 0, name);
  EXPECT_EQ(name, "");
  name = "x";
  PGetSuCl(50, 4, name);
  EXPECT_EQ(name, "");
}

NAX_DB_TEST_SUITE(PrintLookups);

}  // namespace
}  // namespace nax::printing
