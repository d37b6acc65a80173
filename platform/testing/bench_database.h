// Benchmark support: the server database a benchmark runs against, named by
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// and holding the program's schema. It is opened once per run, under a
// headless session made current, and handed to the benchmark's own set-up,
// which writes its rows there the first time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::testing {

struct BenchDatabase {
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
};

// A set-up statement that fails ends the run: figures over half-written
// rows would mean nothing.
inline void must(int rc, const char* what) {
  if (rc != db::kOk) throw std::runtime_error(std::string("bench: ") + what + " " + std::to_string(rc));
}

// The database, opened and set up by `prepare` on the first call of the
// run; null when NAX_BENCH_PG names none.
inline BenchDatabase* benchDatabase(void (*prepare)(db::Connection&)) {
  static std::unique_ptr<BenchDatabase> b;
  static bool tried = false;
  if (tried) return b.get();
  tried = true;
  const char* url = std::getenv("NAX_BENCH_PG");
  if (!url || !*url) return nullptr;
  b = std::make_unique<BenchDatabase>();
  b->conn = db::Connection::open({.url = url});
  b->session.connection = b->conn.get();
  b->session.messages = &b->messages;
  setSession(&b->session);
  prepare(*b->conn);
  return b.get();
}

// True, with the benchmark marked skipped, when there is no database.
inline bool noBenchDatabase(benchmark::State& state, void (*prepare)(db::Connection&)) {
  if (benchDatabase(prepare)) return false;
  state.SkipWithError("NAX_BENCH_PG names no database");
  return true;
}

}  // namespace nax::testing
