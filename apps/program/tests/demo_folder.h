// The demo as `nax-admin demo` builds it in its working folder, at the real
// today on the 'VRK' site, for tests that run the programs where the demo
// leaves its files (the company's certificate, the pictures, the templates,
// the print settings). The folder is a fresh one named after the running
// test; it is the current folder while the object lives, and removed after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/demo.h"
#include "platform/money/date.h"

namespace nax::program::testing {

class DemoFolder {
 public:
  DemoFolder(db::Connection& db, const std::string& prefix, int members) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    home_ = fs::current_path();
    fs::current_path(dir_);
    Clock::reset();
    demo::Context ctx{db};
    ctx.members = members;
    ctx.today = Clock::today();
    ctx.site = "VRK";
    ctx.folder = dir_.string();
    demo::runAll(ctx, demo::registered_steps());
  }
  ~DemoFolder() {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_, home_;
};

}  // namespace nax::program::testing
