// Every printout of one test captured: the documents end as PDFs in a
// folder of the system's temporary folder named for the process and the
// running test (so that the engines' cases and parallel runs never share
// one), and the folder goes with the capture.
//   print::testing::TestCapture capture;
//   PVPrint(...);
//   EXPECT_EQ(capture->documents().size(), 1u);
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/print/document.h"

namespace nax::print::testing {

class TestCapture {
 public:
  TestCapture() : folder_(freshFolderForThisTest()), capture_(folder_.string()) {}
  ~TestCapture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TestCapture(const TestCapture&) = delete;
  TestCapture& operator=(const TestCapture&) = delete;

  OutputCapture& operator*() { return capture_; }
  OutputCapture* operator->() { return &capture_; }

 private:
  static std::filesystem::path freshFolderForThisTest() {
    std::string name = "test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    auto folder = std::filesystem::temp_directory_path() / ("naxcapture_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    return folder;
  }

  std::filesystem::path folder_;
  OutputCapture capture_;
};

}  // namespace nax::print::testing
