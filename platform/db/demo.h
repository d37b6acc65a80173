// Demo data: each subsystem contributes a step that fills its tables with a
// small, realistic and deterministic data set; `nax-admin demo` runs them in
// order. The same seed and the same reference date give the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/bulk_load.h"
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
  // The site the data is for: "" an ordinary site, or the site marker
  // ("VRK", "PILU") written as its FOLDER row. Tests build ordinary sites;
  // `nax-admin demo` builds the 'VRK' site unless told otherwise.
  std::string site;
  Random random{20261221};
  // The working folder of the programs the demo is for, where steps that
  // need files of their own put them (the company certificate) and add
  // their settings to its nax.conf; empty (tests): no files, no settings.
  std::string folder;
  // Writes go through a bulk load (db/bulk_load.h) that runAll() opens;
  // false writes row by row, each a round trip of its own.
  bool bulk = true;
  // Rows written between two commits (ctx.commit()) while members are
  // walked.
  size_t commitRows = 5000;
  // A step's heading.
  std::function<void(const std::string&)> progress;
  // Work under way in a step: `done` of `total` member accounts of `what`.
  std::function<void(const std::string& what, int done, int total)> advance;

  void say(const std::string& text) const {
    if (progress) progress(text);
  }
  void tell(const std::string& what, int done, int total) const {
    if (advance) advance(what, done, total);
  }
  // Settings of the programs that run in `folder`, in its nax.conf: one the
  // file holds already is set again in the place of its line (a second
  // line of the same setting goes), the others are appended under a
  // comment line; the file is kept private (it holds the certificate's
  // password). Throws when the file cannot be read or written. Not for
  // tests without a folder.
  void addSettings(const std::string& comment, const std::vector<std::pair<std::string, std::string>>& settings) const;
  // A step's commit (of `what`, for the failure's message); throws when it
  // fails. Inside a load on SQLite the load's one transaction goes on: the
  // load commits at its end, when the tables it filled get their indexes
  // (db/bulk_load.h).
  void commit(const std::string& what = "");
  // Writes a row, failing loudly: demo data must load whole. A refused row
  // throws db::LoadError naming its table and row.
  template <class... A>
  void insert(std::string_view id, std::string_view sql, const A&... args) {
    db::loadRow(db, id, sql, args...);
  }
};

namespace detail {
template <class R>
size_t insertEach(db::Connection& db, const R& rows) {
  if constexpr (std::ranges::range<R>) {
    for (const auto& r : rows) insert(db, r);
    return static_cast<size_t>(std::ranges::size(rows));
  } else {
    insert(db, rows);
    return 1;
  }
}
}  // namespace detail

// Writes rows with the insert(db, row) of their own row type, in the order
// given: each list row by row, a single row as it is. Answers how many were
// written, for the progress a step reports.
//
//   demo::insertRows(ctx, m.families, m.subfamilies, m.preferences);
template <class... Rows>
size_t insertRows(Context& ctx, const Rows&... rows) {
  size_t n = 0;
  ((n += detail::insertEach(ctx.db, rows)), ...);
  return n;
}

struct Step {
  const char* name;
  void (*run)(Context&);
};

// Every demo step of the program, in order (generated at build time).
const std::vector<Step>& registered_steps();

void runAll(Context& ctx, const std::vector<Step>& steps);

}  // namespace nax::demo
