// Benchmark support: which statements a path runs. Installed on a
// connection, a StatementTally counts every statement that reaches the
// engine by its id, and the commits, so that a benchmark can say where its
// round trips go; it answers no fault. NAX_BENCH_STATEMENTS=1 makes the
// benchmarks that use it print the ids of one run.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/step_hook.h"

namespace nax::testing {

class StatementTally : public db::StepHook {
 public:
  db::Fault before(const db::Step& step) override {
    ++counts_[std::string(step.id)];
    return db::Fault::None;
  }
  void clear() { counts_.clear(); }
  // The ids with their counts, the most run first.
  std::vector<std::pair<std::string, int>> byCount() const {
    std::vector<std::pair<std::string, int>> out(counts_.begin(), counts_.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
  }
  void print(std::ostream& out, const std::string& title) const {
    int total = 0;
    for (const auto& [id, n] : counts_)
      if (id != "commit") total += n;
    out << title << ": " << total << " statements, " << commits() << " commits\n";
    for (const auto& [id, n] : byCount()) out << "  " << n << "\t" << id << "\n";
  }
  int commits() const {
    auto it = counts_.find("commit");
    return it == counts_.end() ? 0 : it->second;
  }
  static bool wanted() {
    const char* v = std::getenv("NAX_BENCH_STATEMENTS");
    return v && *v && std::string(v) != "0";
  }

 private:
  std::map<std::string, int> counts_;
};

}  // namespace nax::testing
