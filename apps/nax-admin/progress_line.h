// How `nax-admin` shows long work: the step, the accounts done of the total
// and an estimate of the time left, on one line that updates in place on a
// terminal, as plain lines (one per tenth of the work) anywhere else.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace nax::admin {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ProgressLine(std::ostream& out, bool terminal, Clock clock = std::chrono::steady_clock::now);

  // A step's heading, on a line of its own.
  void step(const std::string& name);
  // `done` of `total` accounts of `what`.
  void advance(const std::string& what, int done, int total);
  // Ends an updating line before other output.
  void end();

  // "faltan 2 min 05 s" for what is left of `total` after `done` in `elapsed`.
  static std::string estimate(std::chrono::steady_clock::duration elapsed, int done, int total);

 private:
  std::ostream& out_;
  bool terminal_;
  Clock clock_;
  std::string what_;
  std::chrono::steady_clock::time_point started_, shown_;
  int tenth_ = 0;
  bool timed_ = false;  // started_ holds the start of the work under way
  bool open_ = false;  // an updating line is on the screen
};

}  // namespace nax::admin
