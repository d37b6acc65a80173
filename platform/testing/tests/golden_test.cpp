// Golden files: what varies between runs is masked and nothing else, a
// difference names its first line, a missing file fails, and the refresh
// writes the file from what the code makes.
#include "platform/testing/golden.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nax::testing {
namespace {

namespace fs = std::filesystem;

TEST(Golden, MasksDatesTimesAndTheStationOnly) {
  // Each pair is input and expected result. The last one holds near misses: 2/6 and 10/12 have no
  // year, and 12:3 has one digit where minutes take two.
  const std::pair<const char*, const char*> cases[] = {
      {"Fecha 26/12/2026 Hora 17:05:09", "Fecha DD/MM/YYYY Hora HH:MM:SS"},
      {"emitido 01/03/24 a las 09:30", "emitido DD/MM/YY a las HH:MM"},
      {"2026-12-26 17:05:09", "YYYY-MM-DD HH:MM:SS"},
      {"Puesto CAJA-07 de CAJA-07", "Puesto <station> de <station>"},
      // Amounts, references and counts are what the printout says: kept.
      {"1,234.50  2/6  10/12  123456789  12:3", "1,234.50  2/6  10/12  123456789  12:3"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(maskVarying(text, {"CAJA-07"}), masked) << text;
}

class GoldenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("naxgolden_" + std::to_string(::getpid()));
    // The golden subfolder is left out, so a test starts with its golden file missing until
    // write() makes it.
    fs::create_directories(dir_);
    file_ = (dir_ / "golden" / "report.txt").string();
  }
  // The environment outlives a test: left set, the variable would turn a later comparison into a
  // write.
  void TearDown() override {
    ::unsetenv("NAX_UPDATE_GOLDEN");
    fs::remove_all(dir_);
  }
  void write(const std::string& text) {
    fs::create_directories(fs::path(file_).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // matchesGolden reads it.
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string read() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
  std::string file_;
};

TEST_F(GoldenFile, ADifferenceNamesItsFirstLineAndTheRefresh) {
  // Must come before the first write(), while the file does not exist.
  EXPECT_FALSE(matchesGolden("uno\n", file_)) << "a missing golden file fails";
  write("uno\ndos\ntres\n");
  EXPECT_TRUE(matchesGolden("uno\ndos\ntres\n", file_));
  const ::testing::AssertionResult r = matchesGolden("uno\nDOS\ntres\n", file_);
  ASSERT_FALSE(r);
  const std::string why = r.message();
  EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  EXPECT_NE(why.find("\"dos\""), std::string::npos) << why;
  EXPECT_NE(why.find("\"DOS\""), std::string::npos) << why;
  EXPECT_NE(why.find("NAX_UPDATE_GOLDEN=1"), std::string::npos) << why;
  // Both lines given match the file's first two, so only the missing "tres" can make this fail.
  EXPECT_FALSE(matchesGolden("uno\ndos\n", file_)) << "a line less is a difference";
}

TEST_F(GoldenFile, TheRefreshWritesWhatTheCodeMakes) {
  // The old text differs from what is passed next, so that check can pass only by refreshing.
  write("viejo\n");
  ::setenv("NAX_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(matchesGolden("nuevo\n", file_));
  ::unsetenv("NAX_UPDATE_GOLDEN");
  EXPECT_EQ(read(), "nuevo\n");
  EXPECT_TRUE(matchesGolden("nuevo\n", file_));
}

}  // namespace
}  // namespace nax::testing
