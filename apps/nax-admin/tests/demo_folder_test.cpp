// nax-admin in a working folder: "init" refuses an address that names no
// database file (it once said "69 schema files applied" to a temporary
// database that went with the program, and left nothing), and a demo
// loaded again from the same folder leaves one line per setting in
// nax.conf, the certificate's password the new certificate's (a second
// run once appended a second password beside the first), never on the
// program's output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/nax-admin/tests/admin_run.h"

namespace {

namespace fs = std::filesystem;
using nax::admin::testing::readFile;

class AdminFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nax_admin_folder_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int admin(const std::string& args, std::string& said) { return nax::admin::testing::runAdmin(dir_, args, said); }
  // The values nax.conf gives `key`, in the order of its lines.
  std::vector<std::string> settingLines(const std::string& key) {
    std::vector<std::string> values;
    std::istringstream in(readFile(dir_ / "nax.conf"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " = ", 0) == 0) values.push_back(line.substr(key.size() + 3));
    return values;
  }

  fs::path dir_;
};

TEST_F(AdminFolder, InitRefusesAnAddressThatNamesNoFile) {
  for (const char* url : {"sqlite:", "sqlite://"}) {
    SCOPED_TRACE(url);
    std::string said;
    EXPECT_EQ(admin(std::string("init --db ") + url, said), 2);
    EXPECT_EQ(said, std::string("nax-admin: la dirección \"") + url +
                        "\" de --db no nombra ningún archivo (se escribe sqlite:ARCHIVO)\n"
                        "uso: nax-admin init --db DIRECCION\n");
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

TEST_F(AdminFolder, ADemoLoadedAgainSetsEachSettingOnce) {
  // A setting of the folder's own stays where it is.
  std::ofstream(dir_ / "nax.conf") << "station = DEMO03\n";
  std::vector<std::string> passwords;
  std::string said;
  for (const char* db : {"sqlite:a.db", "sqlite:b.db"}) {
    SCOPED_TRACE(db);
    ASSERT_EQ(admin(std::string("init --db ") + db, said), 0) << said;
    ASSERT_EQ(admin(std::string("demo --members 1 --db ") + db, said), 0) << said;
    const std::vector<std::string> password = settingLines("cfe.certificate.password");
    ASSERT_EQ(password.size(), 1u) << readFile(dir_ / "nax.conf");
    EXPECT_EQ(said.find(password[0]), std::string::npos) << "the password is shown";
    passwords.push_back(password[0]);
  }
  EXPECT_NE(passwords[0], passwords[1]) << "the second certificate's password";
  for (const char* key : {"cfe.ucfe.post", "repairs.folder", "station"})
    EXPECT_EQ(settingLines(key).size(), 1u) << key;
  EXPECT_EQ(readFile(dir_ / "nax.conf").rfind("station = DEMO03\n", 0), 0u);
  EXPECT_EQ(fs::status(dir_ / "nax.conf").permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

}  // namespace
