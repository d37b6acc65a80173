// The largest demo the README promises is the largest nax-admin loads: one
// figure (the program once took ten times the README's, past the six
// digits an account number shows in).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "apps/nax-admin/tests/admin_run.h"

namespace {

namespace fs = std::filesystem;
using nax::admin::testing::readFile;
using nax::admin::testing::runAdmin;

TEST(AdminDemoMembers, TheReadmesLargestDemoIsTheProgramsLimit) {
  const std::string readme = readFile(fs::path(NAX_SOURCE_TREE) / "README.md");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(readme, m, std::regex(R"(up to ([0-9,]+) members)"))) << "the README names a figure";
  std::string figure = m[1];
  std::string digits;
  for (char c : figure)
    if (c != ',') digits += c;
  const long largest = std::stol(digits);

  const fs::path dir = fs::temp_directory_path() / ("nax_admin_members_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // One past the figure and none at all are refused before anything is
  // opened, naming the range; no database file is made.
  for (const long members : {largest + 1, 0L}) {
    SCOPED_TRACE(members);
    std::string out;
    EXPECT_EQ(runAdmin(dir, "demo --db sqlite:nax2.db --members " + std::to_string(members), out), 2);
    EXPECT_NE(out.find("--members es un número entero de 1 a " + figure), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "nax2.db"));
  }
  fs::remove_all(dir);
}

}  // namespace
