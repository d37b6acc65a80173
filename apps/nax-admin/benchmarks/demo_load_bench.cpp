// How fast `nax-admin demo` loads the demo world, in member accounts per
// second, by the bulk path and row by row, against the engine's own bulk
// copy of the same rows into an empty database of the same schema: COPY
// FROM STDIN on PostgreSQL, INSERT ... SELECT from an attached file on
// SQLite. The ratio load/copy is printed. NAX_BENCH_MEMBERS sets the size
// (default 1000); PostgreSQL runs when NAX_TEST_PG names a server.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/core/session.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/db/demo.h"
#include "platform/testing/db_fixture.h"
#include "road/world.h"

using namespace nax;

namespace {

int members() {
  const char* n = std::getenv("NAX_BENCH_MEMBERS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The demo's tables that hold rows, upper case.
std::vector<std::string> filledTables(db::Connection& c) {
  auto& names = c.stmt("bench:tables", c.engine() == db::Engine::SQLite
                                           ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
                                           : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                             "current_schema() AND table_type = 'BASE TABLE'");
  std::vector<std::string> all;
  for (int rc = names.exec(); rc == db::kOk; rc = names.next()) all.push_back(names.s(0));
  names.close();
  std::vector<std::string> filled;
  for (const std::string& t : all) {
    if (t == "NAXSCHEM" || t == "naxschem") continue;
    auto& q = c.stmt("bench:count:" + t, "SELECT COUNT(*) FROM " + t);
    if (q.exec() == db::kOk && q.i(0) > 0) filled.push_back(t);
    q.close();
  }
  return filled;
}

// The engine's own bulk copy of the loaded rows into `target`, in seconds.
double engineCopy(const nax::testing::TestDatabase& loaded, const nax::testing::TestDatabase& target,
                  const std::vector<std::string>& tables) {
  if (loaded.engine() == db::Engine::SQLite) {
    // Through the layer's own connection: the copy then pays what the load
    // pays (the exact-decimal checks and rounding triggers, whose functions
    // only the layer's connections know), in one INSERT ... SELECT per table
    // and one commit, with the PRAGMAs of a bulk load, as the load has.
    auto conn = target.connect();
    auto& attach = conn->stmt("bench:attach", "ATTACH DATABASE ? AS src");
    if (attach.exec(loaded.options().url.substr(7)) != db::kOk) std::fprintf(stderr, "ATTACH: %s\n", attach.lastError().c_str());
    attach.close();
    // The rows the schema seeds (the numbering, the accounting's
    // counters) are in the loaded tables too: the target starts without
    // them, so that the copy writes every row the load wrote.
    for (const std::string& t : tables) {
      auto& clear = conn->stmt("bench:clear:" + t, "DELETE FROM main." + t);
      if (clear.exec() != db::kOk) std::fprintf(stderr, "%s: %s\n", t.c_str(), clear.lastError().c_str());
    }
    conn->commit();
    auto start = std::chrono::steady_clock::now();
    db::BulkLoad load(*conn);
    for (const std::string& t : tables) {
      auto& copy = conn->stmt("bench:copy:" + t, "INSERT INTO main." + t + " SELECT * FROM src." + t);
      if (copy.exec() != db::kOk) std::fprintf(stderr, "%s: %s\n", t.c_str(), copy.lastError().c_str());
      copy.close();
    }
    load.finish();
    return seconds(start);
  }
  // The rows as COPY writes them, read before the clock starts.
  PGconn* from = PQconnectdb(loaded.options().url.substr(3).c_str());
  std::map<std::string, std::string> data;
  for (const std::string& t : tables) {
    std::string sql = "COPY " + t + " TO STDOUT";
    PGresult* r = PQexec(from, sql.c_str());
    PQclear(r);
    std::string& out = data[t];
    char* buf = nullptr;
    int n;
    while ((n = PQgetCopyData(from, &buf, 0)) > 0) {
      out.append(buf, static_cast<size_t>(n));
      PQfreemem(buf);
    }
    while (PGresult* end = PQgetResult(from)) PQclear(end);
  }
  PQfinish(from);
  PGconn* to = PQconnectdb(target.options().url.substr(3).c_str());
  for (const std::string& t : tables) {
    std::string sql = "DELETE FROM " + t;
    PQclear(PQexec(to, sql.c_str()));
  }
  auto start = std::chrono::steady_clock::now();
  PQclear(PQexec(to, "BEGIN"));
  for (const std::string& t : tables) {
    std::string sql = "COPY " + t + " FROM STDIN";
    PQclear(PQexec(to, sql.c_str()));
    const std::string& rows = data[t];
    PQputCopyData(to, rows.data(), static_cast<int>(rows.size()));
    PQputCopyEnd(to, nullptr);
    while (PGresult* r = PQgetResult(to)) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK) std::fprintf(stderr, "%s: %s\n", t.c_str(), PQresultErrorMessage(r));
      PQclear(r);
    }
  }
  PQclear(PQexec(to, "COMMIT"));
  double s = seconds(start);
  PQfinish(to);
  return s;
}

void DemoLoad(benchmark::State& state) {
  const auto engine = state.range(0) ? db::Engine::PostgreSQL : db::Engine::SQLite;
  const bool bulk = state.range(1) != 0;
  if (engine == db::Engine::PostgreSQL && !nax::testing::TestDatabase::postgresAvailable()) {
    state.SkipWithError("NAX_TEST_PG names no server");
    return;
  }
  const int n = members();
  HeadlessMessages messages;
  Session session;
  session.messages = &messages;
  setSession(&session);
  double load = 0, copy = 0;
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    nax::testing::TestDatabase loaded(engine, true), target(engine, true);
    auto conn = loaded.connect();
    session.connection = conn.get();
    demo::Context ctx{*conn};
    ctx.members = n;
    ctx.today = Date::ymd(2026, 12, 21);
    ctx.bulk = bulk;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    demo::runAll(ctx, demo::registered_steps());
    load = seconds(start);
    state.PauseTiming();
    statements = conn->statementCount();
    const std::vector<std::string> tables = filledTables(*conn);
    conn->close();
    copy = engineCopy(loaded, target, tables);
    state.ResumeTiming();
  }
  setSession(nullptr);
  state.counters["members"] = n;
  state.counters["members_per_s"] = n / load;
  state.counters["load_s"] = load;
  state.counters["engine_copy_s"] = copy;
  state.counters["ratio"] = load / copy;
  state.counters["statements"] = static_cast<double>(statements);
}

// The world alone, generated without writing: what every step that walks
// the members pays before its first row.
void DemoWorldGeneration(benchmark::State& state) {
  const int n = members();
  for (auto _ : state) {
    road::DemoWorld world(Date::ymd(2026, 12, 21), n);
    road::MemberWorld w;
    size_t rows = 0;
    while (world.next(w)) rows += w.documents.size() + w.instalments.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["members_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(DemoWorldGeneration)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK(DemoLoad)
    ->ArgNames({"pg", "bulk"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
