// A built program run as a person runs it: in a folder, with its words as
// typed (no shell between), its outputs kept. A test of what a user cannot
// read runs it as user "nobody" when the test runs as root, who reads
// anything.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace nax::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not end in time (it was killed) or did not start
  std::string out, err;
};

struct RunAs {
  std::vector<std::pair<std::string, std::string>> env;  // set ("" value: taken away)
  bool asNobody = false;                                 // as user nobody when run by root
  int seconds = 20;                                      // then killed: a window stood open
};

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& words,
                             const std::filesystem::path& dir, const RunAs& as = {}) {
  namespace fs = std::filesystem;
  const std::string base = (fs::temp_directory_path() / ("nax_run_" + std::to_string(::getpid()))).string();
  const std::string outFile = base + ".out", errFile = base + ".err";
  // Everything the child needs is made before the fork: the child of a
  // program with threads may only call what is safe there until exec.
  std::vector<std::string> args{program};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (std::none_of(as.env.begin(), as.env.end(), [&](const auto& kv) { return kv.first == name; }))
      env.push_back(entry);
  }
  for (const auto& [name, value] : as.env)
    if (!value.empty()) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const bool asNobody = as.asNobody && ::geteuid() == 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (::chdir(dir.c_str()) != 0) ::_exit(125);
    if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ProgramRun run;
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(as.seconds);
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    ::poll(nullptr, 0, 20);
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    ::unlink(file.c_str());
    return text.str();
  };
  run.out = read(outFile);
  run.err = read(errFile);
  return run;
}

// Every file under `dir` with its bytes: what a program that opened nothing
// leaves as it was.
inline std::vector<std::pair<std::string, std::string>> folderBytes(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string bytes;
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      bytes = s.str();
    }
    files.emplace_back(fs::relative(e.path(), dir).string(), bytes);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace nax::testing
