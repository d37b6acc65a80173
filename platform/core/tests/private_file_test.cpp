// Files holding a secret come out private (0600) whatever the umask and
// whatever the file they replace allowed; a settings file holding a
// password that others may read is warned about.
#include "platform/core/private_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/settings.h"

namespace nax {
namespace {

namespace fs = std::filesystem;

class PrivateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nax_private_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The most open umask: the mode must come from the creation itself.
    old_ = ::umask(0);
  }
  void TearDown() override {
    ::umask(old_);
    fs::remove_all(dir_);
  }
  static unsigned mode(const fs::path& p) {
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  }
  static std::string content(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  mode_t old_ = 0;
};

// New, replacing a file others could read, and appended to: 0600 each
// time, with the bytes asked for and no scratch file left beside.
TEST_F(PrivateFile, IsMadeReadableByItsOwnerOnly) {
  const fs::path key = dir_ / "key.pfx", conf = dir_ / "nax.conf";
  ASSERT_TRUE(writePrivateFile(key.string(), std::string("\0key\n", 5)));
  EXPECT_EQ(mode(key), 0600u);
  EXPECT_EQ(content(key), std::string("\0key\n", 5));

  std::ofstream(conf) << "station = CAJA01\n";
  fs::permissions(conf, fs::perms(0644));
  ASSERT_TRUE(readableByOthers(conf.string()));
  ASSERT_TRUE(appendPrivateFile(conf.string(), "db.password = s3cr3t\n"));
  EXPECT_EQ(mode(conf), 0600u);
  EXPECT_FALSE(readableByOthers(conf.string()));
  EXPECT_EQ(content(conf), "station = CAJA01\ndb.password = s3cr3t\n");
  ASSERT_TRUE(appendPrivateFile((dir_ / "fresh.conf").string(), "a = 1\n"));
  EXPECT_EQ(mode(dir_ / "fresh.conf"), 0600u);

  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 3u);
  EXPECT_FALSE(writePrivateFile((dir_ / "no" / "such" / "folder").string(), "x"));
}

// A password in a file its group or others may read is warned about,
// naming the setting and never its value; a private file, one without a
// password and a missing one are not.
TEST_F(PrivateFile, ASettingsFileWithAPasswordOthersCanReadIsWarnedAbout) {
  struct Case {
    const char* text;
    unsigned mode;
    bool warned;
  };
  const fs::path conf = dir_ / "nax.conf";
  for (const Case& c : {Case{"db.password = s3cr3t\n", 0644, true}, Case{"cfe.certificate.password = s3cr3t\n", 0640, true},
                        Case{"cfe.ucfe.certificate_password = s3cr3t\n", 0604, true},
                        Case{"db.password = s3cr3t\n", 0600, false}, Case{"db.password = s3cr3t\n", 0400, false},
                        Case{"db = sqlite:nax2.db\nstation = CAJA01\n", 0644, false},
                        Case{"db.password =\n", 0644, false}, Case{"# db.password = s3cr3t\n", 0644, false}}) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mode));
    fs::remove(conf);
    std::ofstream(conf) << c.text;
    fs::permissions(conf, fs::perms(c.mode));
    Settings read;
    ASSERT_TRUE(read.loadFile(conf.string()));
    const std::string warning = read.exposedPasswordWarning();
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
    EXPECT_EQ(warning.find("s3cr3t"), std::string::npos);
  }
  Settings missing;
  ASSERT_FALSE(missing.loadFile((dir_ / "missing.conf").string()));
  EXPECT_EQ(missing.exposedPasswordWarning(), "");
}

}  // namespace
}  // namespace nax
