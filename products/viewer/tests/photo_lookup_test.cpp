// The photo lookup on a folder of the test: the product's own photo before
// its master's, bmp before jpg before gif, and "none.bmp" named when there
// is none; the folder from the station, else its branch, else FOTOPRO
// under the working folder.
#include "products/viewer/photo_lookup.h"

#include <filesystem>
#include <fstream>

#include "platform/testing/db_fixture.h"

namespace nax::products::viewer {
namespace {

namespace fs = std::filesystem;

class PhotoLookup : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    root_ = fs::temp_directory_path() /
            ("naxphoto_" + std::to_string(::getpid()) + "_" + std::to_string(static_cast<int>(GetParam())));
    fs::remove_all(root_);
    fs::create_directories(root_ / "FOTOPRO");
    run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkStFProPa) VALUES (?, 1, ?)", nax::testing::kTestStation,
        root_.string());
    session().settings.set("station", nax::testing::kTestStation);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
    DbTest::TearDown();
  }
  void file(const std::string& name) { std::ofstream(root_ / "FOTOPRO" / name) << "x"; }
  std::string folder() const { return root_.string() + "/FOTOPRO/"; }
  fs::path root_;
};

TEST_P(PhotoLookup, OwnPhotoBeforeTheMastersAndBmpBeforeJpgBeforeGif) {
  file("6501001000.bmp");
  file("6501001000.jpg");
  file("6502001000.gif");
  file("6502.bmp");
  file("6503.jpg");
  file("0.bmp");
  file("6504001000.JPG");
  struct Case {
    const char* product;
    const char* found;
    const char* name;
  } cases[] = {
      {"6501001000", "S", "6501001000.bmp"},
      {"6502001000", "S", "6502001000.gif"},  // own gif over the master's bmp
      {"6503007000", "S", "6503.jpg"},        // the master's only
      {"123456", "S", "0.bmp"},               // six digits: master 0
      {"6504001000", "N", "none.bmp"},        // names match exactly
      {"0", "N", "none.bmp"},
  };
  for (const auto& c : cases) {
    std::string found = "?", path = "?";
    PGetFProd(Decimal(c.product), found, path);
    EXPECT_EQ(found, c.found) << c.product;
    EXPECT_EQ(path, folder() + c.name) << c.product;
  }
  fs::remove(root_ / "FOTOPRO" / "0.bmp");
  std::string found, path;
  PGetFProd(Decimal("123456"), found, path);
  EXPECT_EQ(found, "N");
  EXPECT_FALSE(fs::exists(path)) << "none.bmp is named though missing";
}

// The branch's folder when the station has none, with "\" read as "/";
// FOTOPRO under the working folder when neither is set.
TEST_P(PhotoLookup, FolderFromStationBranchOrWorkingFolder) {
  run("INSERT INTO SUCU (SucuCod, SucuNom, SucuFProPa) VALUES (1, 'CENTRAL', 'fotos\\sucursal')");
  EXPECT_EQ(productPhotoFolder(), folder());
  run("UPDATE LOGIN SET WkStFProPa = ''");
  EXPECT_EQ(productPhotoFolder(), "fotos/sucursal/FOTOPRO/");
  run("UPDATE SUCU SET SucuFProPa = ''");
  EXPECT_EQ(productPhotoFolder(), "FOTOPRO/");
}

NAX_DB_TEST_SUITE(PhotoLookup);

}  // namespace
}  // namespace nax::products::viewer
