// Demo data: each subsystem contributes a step that fills its tables with a
// small, realistic and deterministic data set; `nax-admin demo` runs them in
// order. The same seed and the same reference date give the same rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::demo {

// A small deterministic generator (the standard distributions differ
// between library versions; this does not).
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
  uint64_t next() {  // xorshift64*
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ULL;
  }
  // A whole number in [lo, hi].
  long long between(long long lo, long long hi) {
    return lo + static_cast<long long>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[static_cast<size_t>(between(0, static_cast<long long>(v.size()) - 1))]; }

 private:
  uint64_t s_;
};

struct Context {
  db::Connection& db;
  int members = 200;           // member accounts to create
  Date today;                  // the reference date the data is built around
  Random random{20261221};
  std::function<void(const std::string&)> progress;

  void say(const std::string& text) const {
    if (progress) progress(text);
  }
  // Runs an insert, failing loudly: demo data must load whole.
  template <class... A>
  void insert(std::string_view id, std::string_view sql, const A&... args) {
    db::Statement& st = db.stmt(id, sql);
    int rc = st.tryExec(args...);
    if (rc != db::kOk)
      throw std::runtime_error("demo " + std::string(id) + ": " + std::to_string(rc) + " " + st.lastError());
  }
};

struct Step {
  const char* name;
  void (*run)(Context&);
};

// Every demo step of the program, in order (generated at build time).
const std::vector<Step>& registered_steps();

void runAll(Context& ctx, const std::vector<Step>& steps);

}  // namespace nax::demo
