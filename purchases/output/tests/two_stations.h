// Two stations, each a process of its own, running one step `times` times
// at the same moment on the test's database.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::output::testing {

template <class Opener>
void atOnce(Opener open, int times, const std::function<void(int station, int i)>& step) {
  int start[2];
  if (pipe(start) != 0) return;
  std::vector<pid_t> pids;
  for (int s = 0; s < 2; ++s) {
    const pid_t pid = fork();
    if (pid == 0) {
      char go = 0;
      (void)!read(start[0], &go, 1);
      try {
        auto mine = open(s == 0 ? "CAJA01" : "CAJA02");
        nax::ScopedSession scope(mine->session);
        for (int i = 0; i < times; ++i) step(s, i);
      } catch (...) {
      }
      _exit(0);
    }
    pids.push_back(pid);
  }
  (void)!write(start[1], "go", 2);
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(start[0]);
  close(start[1]);
}

}  // namespace nax::purchases::output::testing
