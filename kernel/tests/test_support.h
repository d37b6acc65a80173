// Small helpers for the kernel's tests: a private folder that is removed
// afterwards, an environment variable set for a scope, the shared reference
// files, whole-file reads, and the fixtures of the cases over the export
// cursor and of those that catch the files handed to the desktop.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/export_cursor.h"
#include "kernel/kernel_links.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/scoped_links.h"

namespace nax::kerneltest {

class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/nax-kernel-test-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// An environment variable set to `value` while the object lives, then put
// back as it was (unset when it was unset or empty).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    old_ = old ? old : "";
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) unsetenv(name_);
    else setenv(name_, old_.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// The authority's samples the repository keeps beside the CFE tests.
inline std::string authoritySamplesDir() { return std::string(NAX_SOURCE_DIR) + "/cfe/model/tests/dgi/samples"; }

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A case over the export cursor: the kernel's links as the case sets them,
// empty otherwise, and no cursor in use before or after it.
class CursorTest : public ::testing::Test {
 protected:
  nax::testing::ScopedLinks<nax::KernelLinks> links_{nax::kernelLinks()};
  void SetUp() override { nax::xuse(); }
  void TearDown() override { nax::xuse(); }
};

// The files the kernel hands to the desktop are caught in `opened_`, not
// opened; TMPDIR is a private folder while the case runs.
class OpenedFilesTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    tmpDir_.emplace("TMPDIR", tmp_.path());
    links_->openWithDesktop = [this](const std::string& p) {
      opened_.push_back(p);
      return true;
    };
  }
  void TearDown() override {
    tmpDir_.reset();
    CursorTest::TearDown();
  }
  nax::testing::HeadlessSession headless_;
  TempFolder tmp_;
  std::optional<ScopedEnv> tmpDir_;
  std::vector<std::string> opened_;
};

}  // namespace nax::kerneltest
