// The demo as `nax-admin demo` builds it in its working folder, at the real
// today (Montevideo's) on the 'VRK' site, for tests that run the programs where the demo
// leaves its files (the company's certificate, the pictures, the templates,
// the print settings). The folder is a fresh one named after the running
// test; it is the current folder while the object lives, and removed after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/program/program_links.h"
#include "common/station_row.h"
#include "platform/core/session.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/demo.h"
#include "platform/money/date.h"
#include "platform/print/print_settings.h"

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
    ctx.today = Clock::fiscalToday();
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

  // What scripts/demo adds to the folder, and the programs then read: the
  // station they run as, the print settings (the preview, the raw form to
  // formato.prn), ADMIN logged on there, the programs' panels linked.
  void openAsStation(db::Connection& db, const std::string& station) const {
    std::ofstream(dir_ / "nax.conf", std::ios::app) << "station = " << station << "\n";
    std::ofstream(dir_ / "nax-print.conf") << "print.printer = pantalla\nprint.raw = file:formato.prn\n";
    session().settings = Settings::fromWorkingFolder();
    print::PrintSettings::setPath((dir_ / "nax-print.conf").string());
    common::PLogin(1);
    ASSERT_EQ(db.commit(), db::kOk);
    installProgramLinks();
  }

 private:
  std::filesystem::path dir_, home_;
};

// A command's words as typed on one line.
inline std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

}  // namespace nax::program::testing
