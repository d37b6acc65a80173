// nax-admin, run in a working folder whose nax.conf holds a password, warns
// when others than the file's owner can read it, and only then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/nax-admin/tests/admin_run.h"

namespace {

namespace fs = std::filesystem;

TEST(AdminSettings, WarnsOfAPasswordOthersCanRead) {
  const fs::path dir = fs::temp_directory_path() / ("nax_admin_conf_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto run = [&](unsigned mode) {
    std::ofstream(dir / "nax.conf") << "db.password = s3cr3t\n";
    fs::permissions(dir / "nax.conf", fs::perms(mode));
    // A database that is not there ends the command after the settings are read.
    std::string said;
    EXPECT_EQ(nax::admin::testing::runAdmin(dir, "logon --db sqlite:nada.db --station DEMO03 --user 1", said), 1);
    return said;
  };
  const std::string open = run(0644);
  EXPECT_NE(open.find("aviso: nax.conf tiene db.password"), std::string::npos) << open;
  EXPECT_EQ(open.find("s3cr3t"), std::string::npos) << open;
  const std::string closed = run(0600);
  EXPECT_EQ(closed.find("aviso"), std::string::npos) << closed;
  EXPECT_NE(closed.find("no existe el archivo nada.db"), std::string::npos) << closed;
  fs::remove_all(dir);
}

}  // namespace
