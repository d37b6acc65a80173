// A folder of commands for tests, each writing the arguments it got.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace nax::products::form::testing {

namespace fs = std::filesystem;

// A folder of commands that write the arguments they got, one per line in
// brackets, to "<command>.args" beside them.
class CommandFolder {
 public:
  CommandFolder() {
    std::string tmpl = (fs::temp_directory_path() / "nax-cobol-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  ~CommandFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void recorder(const std::string& name) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\"\n"
                        "mv \"$0.tmp\" \"$0.args\"\n";
    ::chmod(p.c_str(), 0755);
  }
  // What the command recorded, once it has run (the program does not wait
  // for it, so the test does); "" when it never wrote.
  std::string recorded(const std::string& name, int patienceMs = 20000) const {
    const fs::path p = dir_ / (name + ".args");
    for (int waited = 0; !fs::exists(p) && waited < patienceMs; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!fs::exists(p)) return "";
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
  }
  bool ran(const std::string& name) const { return fs::exists(dir_ / (name + ".args")); }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

}  // namespace nax::products::form::testing
