// What the admin tool's tests share: nax-admin run in a working folder of
// their own, as a person runs it there, and a file read whole.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nax::admin::testing {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs nax-admin with `args` (shell words) in `dir`: its exit status, what
// it wrote on both outputs in `said`.
inline int runAdmin(const std::filesystem::path& dir, const std::string& args, std::string& said) {
  const std::filesystem::path out = dir / "admin.out";
  const std::string command = "cd '" + dir.string() + "' && '" NAX_ADMIN_PROGRAM "' " + args + " > admin.out 2>&1";
  const int status = std::system(command.c_str());
  said = readFile(out);
  std::filesystem::remove(out);
  return WEXITSTATUS(status);
}

}  // namespace nax::admin::testing
