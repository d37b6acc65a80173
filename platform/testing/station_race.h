// Two stations racing for the same numbers: CAJA01 and CAJA02, each in its
// own process with its own connection and session, are set going at once
// and hand back every number they draw.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/session.h"
#include "platform/testing/db_fixture.h"

namespace nax::testing {

using OpenStation = std::function<std::unique_ptr<Station>(const std::string& name)>;
using PutNumber = std::function<void(int number)>;

// `draw` runs on each station once both are open and hands what it draws
// to `put`; the numbers of both come back (empty when the pipes fail).
inline std::multiset<int> drawOnTwoStations(const OpenStation& open, const std::function<void(const PutNumber&)>& draw) {
  std::multiset<int> numbers;
  int start[2], out[2];
  if (pipe(start) != 0) return numbers;
  if (pipe(out) != 0) return numbers;
  std::vector<pid_t> pids;
  for (const char* name : {"CAJA01", "CAJA02"}) {
    const pid_t pid = fork();
    if (pid == 0) {
      try {
        auto mine = open(name);
        ScopedSession s(mine->session);
        char go = 0;
        (void)!read(start[0], &go, 1);
        draw([&](int number) { (void)!write(out[1], &number, sizeof number); });
      } catch (...) {
      }
      _exit(0);
    }
    pids.push_back(pid);
  }
  close(out[1]);
  if (write(start[1], "go", 2) == 2) {
    int number = 0;
    while (read(out[0], &number, sizeof number) == sizeof number) numbers.insert(number);
  }
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(out[0]);
  close(start[0]);
  close(start[1]);
  return numbers;
}

}  // namespace nax::testing
