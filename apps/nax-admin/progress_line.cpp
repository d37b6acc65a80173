/*
 * Turns reports of work into progress text, timed by a clock the caller can replace. step() starts
 * the timing; advance() resets the state when the work changes, then writes. Both use end() to
 * close a line left open, so that the next output starts on a fresh one.
 */
#include "apps/nax-admin/progress_line.h"

#include <cstdio>

namespace nax::admin {

ProgressLine::ProgressLine(std::ostream& out, bool terminal, Clock clock)
    : out_(out), terminal_(terminal), clock_(std::move(clock)) {}

void ProgressLine::step(const std::string& name) {
  end();
  out_ << "demo " << name << std::endl;
  // Forgotten so that the next advance() resets the tenths even for work of the same name.
  what_.clear();
  started_ = clock_();
  timed_ = true;
}

std::string ProgressLine::estimate(std::chrono::steady_clock::duration elapsed, int done, int total) {
  if (done <= 0 || total <= done) return "";
  // Assumes a steady pace: 30 of 120 done in 10 s gives 10 * 90 / 30 = 30 s left.
  const double seconds = std::chrono::duration<double>(elapsed).count() * (total - done) / done;
  const long long s = static_cast<long long>(seconds + 0.5);
  char buf[48];
  if (s >= 60)
    std::snprintf(buf, sizeof buf, "faltan %lld min %02lld s", s / 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "faltan %lld s", s);
  return buf;
}

void ProgressLine::advance(const std::string& what, int done, int total) {
  const auto now = clock_();
  // The pace counts from the start of the work: its first report of none
  // done, or else the step's heading.
  if (what != what_ || done <= 0) {
    end();
    if (done <= 0 || !timed_) started_ = now;
    timed_ = true;
    what_ = what;
    shown_ = {};
    tenth_ = 0;
  }
  if (done <= 0) return;
  const bool last = done >= total;
  std::string text = "demo " + what + ": " + std::to_string(done) + " de " + std::to_string(total) + " cuentas";
  const std::string left = estimate(now - started_, done, total);
  if (!left.empty()) text += ", " + left;
  if (terminal_) {
    // A few updates a second are enough to read.
    if (!last && open_ && now - shown_ < std::chrono::milliseconds(200)) return;
    // Erases the old text first, as it may be longer than the new.
    out_ << "\r\033[K" << text << std::flush;
    open_ = true;
    shown_ = now;
    if (last) end();
    return;
  }
  // 45 of 200 gives 2, printed only while tenth_ is lower; 10LL keeps the product from overflowing
  // int.
  const int tenth = total > 0 ? static_cast<int>(10LL * done / total) : 10;
  if (tenth <= tenth_ && !last) return;
  if (last && tenth_ >= 10) return;
  tenth_ = tenth;
  out_ << text << std::endl;
}

void ProgressLine::end() {
  if (!open_) return;
  out_ << std::endl;
  open_ = false;
}

}  // namespace nax::admin
