// Runs given to several station processes released together, for the
// cases of two buyers confirming at once: each run goes in a child process
// of its own (it opens its own station there) and answers 1 when it
// confirmed, 0 when it did not; an exception answers -1.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace nax::purchases::driver::testing {

struct AtOnce {
  int answers = 0;    // the runs that answered
  int confirmed = 0;  // the sum of their answers
};

inline AtOnce runAtOnce(const std::vector<std::function<int()>>& runs) {
  AtOnce seen;
  int start[2], out[2];
  if (pipe(start) != 0) return seen;
  if (pipe(out) != 0) {
    close(start[0]);
    close(start[1]);
    return seen;
  }
  std::vector<pid_t> pids;
  for (const auto& run : runs) {
    const pid_t pid = fork();
    if (pid == 0) {
      char go = 0;
      (void)!read(start[0], &go, 1);
      int answer = 0;
      try {
        answer = run();
      } catch (...) {
        answer = -1;
      }
      (void)!write(out[1], &answer, sizeof answer);
      _exit(0);
    }
    pids.push_back(pid);
  }
  close(out[1]);
  (void)!write(start[1], "go", 2);
  int answer = 0;
  while (read(out[0], &answer, sizeof answer) == sizeof answer) {
    seen.confirmed += answer;
    ++seen.answers;
  }
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(out[0]);
  close(start[0]);
  close(start[1]);
  return seen;
}

}  // namespace nax::purchases::driver::testing
