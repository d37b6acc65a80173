// The data layer's cost against the raw client libraries, on the same
// statements: select by key, fetch of 10,000 rows (every column read on
// both sides), insert, both sides under the same session settings and the
// same guarantees; and what meeting the reservations adds to a locking
// read. Each benchmark runs the layer and the raw side in turn,
// every iteration, so that both meet the same machine; its counters give
// each side's time per operation and their ratio, layer/raw. PostgreSQL runs
// when NAX_TEST_PG is set.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/session.h"
#include "platform/db/backend.h"
#include "platform/db/connection.h"
#include "platform/db/reservation.h"
#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::db;

namespace {

constexpr int kRows = 10000;

struct Fixture {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<Connection> conn;
  HeadlessMessages messages;
  Session session;
  sqlite3* lite = nullptr;
  PGconn* pg = nullptr;
  long long nextKey = 1000000;

  explicit Fixture(Engine e) {
    database = std::make_unique<nax::testing::TestDatabase>(e, false);
    conn = database->connect();
    session.connection = conn.get();
    session.messages = &messages;
    setSession(&session);
    conn->execDirect("CREATE TABLE BENCH (Nro INTEGER NOT NULL PRIMARY KEY, Nom CHAR(30), Imp DECIMAL(12,2), Fch DATE)");
    conn->execDirect("CREATE TABLE BENCHI (Nro INTEGER NOT NULL PRIMARY KEY, Nom CHAR(30), Imp DECIMAL(12,2), Fch DATE)");
    auto& ins = conn->stmt("B000", "INSERT INTO BENCH (Nro, Nom, Imp, Fch) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= kRows; ++i)
      ins.exec(i, "SOCIO " + std::to_string(i), Decimal(i) / 100, Date::ymd(2026, 1 + i % 12, 1 + i % 28));
    conn->commit();
    std::string url = database->options().url;
    // The raw side runs under the settings the layer opens with, so that
    // the ratio shows the layer's own cost and not a different journal.
    if (e == Engine::SQLite) {
      // Opened as the layer opens its file: one thread, no mutex.
      sqlite3_open_v2(url.substr(7).c_str(), &lite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
      // The column checks call the layer's functions: the raw side runs them too.
      registerExactDecimals(lite);
      sqlite3_exec(lite,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
                   "PRAGMA case_sensitive_like=ON;",
                   nullptr, nullptr, nullptr);
    } else {
      pg = rawPostgres();
    }
  }
  // A raw libpq connection with the layer's session settings.
  PGconn* rawPostgres() const {
    PGconn* c = PQconnectdb(database->options().url.substr(3).c_str());
    PQclear(PQexec(c, "SET lock_timeout = '2ms'; SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; "
                      "SET client_min_messages = 'warning'; SET standard_conforming_strings = on"));
    return c;
  }
  ~Fixture() {
    if (lite) sqlite3_close(lite);
    if (pg) PQfinish(pg);
    conn.reset();
    setSession(nullptr);
  }
};

Fixture& fixture(Engine e) {
  static std::unique_ptr<Fixture> lite, pg;
  auto& f = e == Engine::SQLite ? lite : pg;
  if (!f) f = std::make_unique<Fixture>(e);
  return *f;
}

bool skip(benchmark::State& state, Engine e) {
  if (e == Engine::PostgreSQL && !nax::testing::TestDatabase::postgresAvailable()) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return true;
  }
  return false;
}

// One side of a comparison: its name, and one operation (a batch of
// statements) to time.
struct Side {
  std::string name;
  std::function<void()> op;
};

// Runs the sides' operations once each per iteration, the order turning
// every iteration, and sets "<name>_us" (microseconds per operation) for
// each and "ratio", the first side's time over the second's; a third side
// gets "ratio_<name>", the first side's time over its own.
void compare(benchmark::State& state, std::vector<Side> sides) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> spent(sides.size(), 0.0);
  size_t first = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < sides.size(); ++k) {
      const size_t j = (first + k) % sides.size();
      const auto t0 = Clock::now();
      sides[j].op();
      spent[j] += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    first = (first + 1) % sides.size();
  }
  const double n = static_cast<double>(state.iterations());
  for (size_t j = 0; j < sides.size(); ++j) state.counters[sides[j].name + "_us"] = spent[j] / n;
  if (sides.size() > 1 && spent[1] > 0) state.counters["ratio"] = spent[0] / spent[1];
  for (size_t j = 2; j < sides.size(); ++j)
    if (spent[j] > 0) state.counters["ratio_" + sides[j].name] = spent[0] / spent[j];
}

// Rows per transaction of the inserts; selects per turn on SQLite, where one
// takes a few microseconds.
constexpr int kBatch = 100;

void SelectByKey(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& q = f.conn->stmt("B001", "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = ?");
  long long lk = 1, rk = 1;
  const int perTurn = e == Engine::SQLite ? kBatch : 1;
  Side layer{"layer", [&] {
               for (int j = 0; j < perTurn; ++j) {
                 q.exec(lk);
                 benchmark::DoNotOptimize(q.d(1));
                 benchmark::DoNotOptimize(q.s(0));
                 lk = lk % kRows + 1;
               }
               // Rows left open hold the file's read lock, which the raw
               // side releases at its reset: released too.
               q.close();
             }};
  Side raw{"raw", nullptr};
  sqlite3_stmt* st = nullptr;
  if (e == Engine::SQLite) {
    sqlite3_prepare_v2(f.lite, "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = ?", -1, &st, nullptr);
    raw.op = [&] {
      for (int j = 0; j < perTurn; ++j) {
        sqlite3_bind_int64(st, 1, rk);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        sqlite3_reset(st);
        rk = rk % kRows + 1;
      }
    };
  } else {
    PQclear(PQprepare(f.pg, "rawsel", "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = $1", 1, nullptr));
    raw.op = [&] {
      for (int j = 0; j < perTurn; ++j) {
        std::string v = std::to_string(rk);
        const char* p[] = {v.c_str()};
        PGresult* r = PQexecPrepared(f.pg, "rawsel", 1, p, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        PQclear(r);
        rk = rk % kRows + 1;
      }
    };
  }
  compare(state, {layer, raw});
  if (st) sqlite3_finalize(st);
  if (e == Engine::PostgreSQL) PQclear(PQexec(f.pg, "DEALLOCATE rawsel"));
}

void FetchAll(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& q = f.conn->stmt("B002", "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro");
  Side layer{"layer", [&] {
               long long n = 0;
               for (int rc = q.exec(); rc == kOk; rc = q.next()) {
                 n += q.i(0);
                 benchmark::DoNotOptimize(q.s(1));
                 benchmark::DoNotOptimize(q.text(2));
                 benchmark::DoNotOptimize(q.text(3));
               }
               benchmark::DoNotOptimize(n);
             }};
  Side raw{"raw", nullptr};
  sqlite3_stmt* st = nullptr;
  if (e == Engine::SQLite) {
    sqlite3_prepare_v2(f.lite, "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro", -1, &st, nullptr);
    raw.op = [&] {
      long long n = 0;
      while (sqlite3_step(st) == SQLITE_ROW) {
        n += sqlite3_column_int64(st, 0);
        std::string nom(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        std::string imp(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        std::string fch(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        benchmark::DoNotOptimize(nom);
        benchmark::DoNotOptimize(imp);
        benchmark::DoNotOptimize(fch);
      }
      sqlite3_reset(st);
      benchmark::DoNotOptimize(n);
    };
  } else {
    PQclear(PQprepare(f.pg, "rawall", "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro", 0, nullptr));
    raw.op = [&] {
      PGresult* r = PQexecPrepared(f.pg, "rawall", 0, nullptr, nullptr, nullptr, 0);
      long long n = 0;
      for (int i = 0; i < PQntuples(r); ++i) {
        n += std::atoll(PQgetvalue(r, i, 0));
        std::string nom(PQgetvalue(r, i, 1));
        std::string imp(PQgetvalue(r, i, 2));
        std::string fch(PQgetvalue(r, i, 3));
        benchmark::DoNotOptimize(nom);
        benchmark::DoNotOptimize(imp);
        benchmark::DoNotOptimize(fch);
      }
      PQclear(r);
      benchmark::DoNotOptimize(n);
    };
  }
  compare(state, {layer, raw});
  q.close();
  if (st) sqlite3_finalize(st);
  if (e == Engine::PostgreSQL) PQclear(PQexec(f.pg, "DEALLOCATE rawall"));
}

// A raw PostgreSQL row sent in one pipeline answered by one sync, as the
// layer sends it: after BEGIN when it is the first of its transaction,
// else between the savepoint's setting and its release. False when a
// statement failed.
bool pipelinedRow(PGconn* pg, const char* const* values, bool begins) {
  PQenterPipelineMode(pg);
  int sent = begins ? PQsendQueryParams(pg, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0)
                    : PQsendQueryPrepared(pg, "rawsp", 0, nullptr, nullptr, nullptr, 0);
  sent += PQsendQueryPrepared(pg, "rawins", 4, values, nullptr, nullptr, 0);
  if (!begins) sent += PQsendQueryPrepared(pg, "rawrel", 0, nullptr, nullptr, nullptr, 0);
  PQpipelineSync(pg);
  bool ok = true;
  for (int i = 0; i < sent; ++i) {
    PGresult* r = PQgetResult(pg);
    ok = ok && r && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQclear(PQgetResult(pg));  // the null that ends each statement's results
  }
  PQclear(PQgetResult(pg));  // the sync
  PQexitPipelineMode(pg);
  return ok;
}

// Rows inserted and committed every kBatch rows.
//
// A statement of the layer fails alone: the rows before it in its
// transaction stay (a refused row is answered, a locked one retried).
// SQLite gives that by itself; on PostgreSQL, where a failure ends the
// transaction, it takes a savepoint around each statement after the
// first, set and released in the statement's own round trip. The raw
// PostgreSQL side does the same ("raw"); "bare" sends the plain INSERTs,
// which a failure would leave with its whole transaction lost.
//
// SQLite lets one connection write at a time: its sides take turns by
// transactions. PostgreSQL's take turns row by row, each side in its own
// open transaction.
void Insert(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& ins = f.conn->stmt("B003", "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES (?, ?, ?, ?)");
  // The values are made once, as the raw side's texts are: the layer's
  // cost is their binding, not their making.
  const Decimal imp("12.34");
  const Date fch = Date::ymd(2026, 12, 21);
  std::vector<Side> sides;
  sqlite3_stmt* st = nullptr;
  if (e == Engine::SQLite) {
    if (sqlite3_prepare_v2(f.lite, "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES (?, ?, ?, ?)", -1, &st,
                           nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(f.lite));
      return;
    }
    sides.push_back({"layer", [&] {
                       for (int j = 0; j < kBatch; ++j) ins.exec(++f.nextKey, "NUEVO", imp, fch);
                       f.conn->commit();
                     }});
    sides.push_back({"raw", [&] {
                       sqlite3_exec(f.lite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                       for (int j = 0; j < kBatch; ++j) {
                         sqlite3_bind_int64(st, 1, ++f.nextKey);
                         sqlite3_bind_text(st, 2, "NUEVO", -1, SQLITE_STATIC);
                         sqlite3_bind_text(st, 3, "12.34", -1, SQLITE_STATIC);
                         sqlite3_bind_text(st, 4, "2026-12-21", -1, SQLITE_STATIC);
                         if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(f.lite));
                         sqlite3_reset(st);
                       }
                       sqlite3_exec(f.lite, "COMMIT", nullptr, nullptr, nullptr);
                     }});
    compare(state, sides);
    sqlite3_finalize(st);
    return;
  }

  // Each raw side on a connection of its own, as the layer's is: each
  // keeps its transaction open between its turns.
  PGconn* withSavepoints = f.rawPostgres();
  PGconn* bare = f.rawPostgres();
  for (PGconn* pg : {withSavepoints, bare}) {
    PQclear(PQprepare(pg, "rawins", "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES ($1, $2, $3, $4)", 4, nullptr));
    PQclear(PQprepare(pg, "rawsp", "SAVEPOINT raw_sp", 0, nullptr));
    PQclear(PQprepare(pg, "rawrel", "RELEASE SAVEPOINT raw_sp", 0, nullptr));
  }
  int layerRows = 0;
  sides.push_back({"layer", [&] {
                     ins.exec(++f.nextKey, "NUEVO", imp, fch);
                     if (++layerRows % kBatch == 0) f.conn->commit();
                   }});
  // One row of a raw side: the first of a transaction begins it in the
  // same round trip, as the layer's does.
  auto rawRow = [&](PGconn* pg, int& rows, bool savepoints) {
    const std::string k = std::to_string(++f.nextKey);
    const char* p[] = {k.c_str(), "NUEVO", "12.34", "2026-12-21"};
    const bool begins = rows % kBatch == 0;
    bool ok;
    if (begins || savepoints) {
      ok = pipelinedRow(pg, p, begins);
    } else {
      PGresult* r = PQexecPrepared(pg, "rawins", 4, p, nullptr, nullptr, 0);
      ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
    }
    if (!ok) state.SkipWithError(PQerrorMessage(pg));
    if (++rows % kBatch == 0) PQclear(PQexec(pg, "COMMIT"));
  };
  int rawRows = 0, bareRows = 0;
  sides.push_back({"raw", [&] { rawRow(withSavepoints, rawRows, true); }});
  sides.push_back({"bare", [&] { rawRow(bare, bareRows, false); }});
  compare(state, sides);
  f.conn->commit();
  for (PGconn* pg : {withSavepoints, bare}) {
    PQclear(PQexec(pg, "COMMIT"));
    PQfinish(pg);
  }
}

// What meeting the reservations costs a locking read by key: the read of a
// keyed table ("keyed", which asks the engine whether another station
// reserves the row) against the same read of a table without a key, which
// meets no reservation ("bare"), the same rows and statement otherwise;
// with no reservation in force, and while another station holds `held` rows
// of a third table reserved (on SQLite they lie in the same file as every
// other reservation of the database). Each read ends its transaction (a
// rollback), as a procedure's does at its commit.
void LockingRead(benchmark::State& state, Engine e, int held) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  static bool made[2] = {false, false};
  if (!made[e == Engine::SQLite ? 0 : 1]) {
    made[e == Engine::SQLite ? 0 : 1] = true;
    f.conn->execDirect("CREATE TABLE BENCHR (Nro INTEGER NOT NULL PRIMARY KEY, Nom CHAR(30))");
    f.conn->execDirect("CREATE TABLE BENCHK (Nro INTEGER NOT NULL, Nom CHAR(30))");
    for (const char* table : {"BENCHR", "BENCHK"}) {
      auto& ins = f.conn->stmt(std::string("B010/") + table,
                               std::string("INSERT INTO ") + table + " (Nro, Nom) VALUES (?, ?)");
      for (int i = 1; i <= kRows; ++i) (void)ins.exec(i, "SOCIO " + std::to_string(i));
    }
    f.conn->execDirect("CREATE INDEX BENCHK_NRO ON BENCHK (Nro)");
    (void)f.conn->commit();
  }
  std::unique_ptr<Connection> other = f.database->connect();
  Reservations reserved(*other);
  auto& hold = other->stmt("B011", "SELECT Nom FROM BENCH WHERE Nro = ? FOR UPDATE");
  for (int i = 1; i <= held; ++i)
    if (reserved.take(hold, i) != kOk) state.SkipWithError("the reservations were not taken");
  auto& keyed = f.conn->stmt("B013", "SELECT Nom FROM BENCHR WHERE Nro = ? FOR UPDATE");
  auto& bare = f.conn->stmt("B014", "SELECT Nom FROM BENCHK WHERE Nro = ? FOR UPDATE");
  const int perTurn = e == Engine::SQLite ? kBatch : 1;
  auto reads = [&](Statement& q, long long& k) {
    return [&q, &k, &f, perTurn] {
      for (int j = 0; j < perTurn; ++j) {
        if (q.exec(k) == kOk) benchmark::DoNotOptimize(q.s(0));
        q.close();
        f.conn->rollback();
        k = k % kRows + 1;
      }
    };
  };
  long long kKeyed = 1, kBare = 1;
  compare(state, {{"keyed", reads(keyed, kKeyed)}, {"bare", reads(bare, kBare)}});
  state.counters["reads_per_turn"] = perTurn;
  state.counters["held"] = held;
}

}  // namespace

BENCHMARK_CAPTURE(SelectByKey, sqlite, Engine::SQLite);
BENCHMARK_CAPTURE(FetchAll, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Insert, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
// The server's own pauses (a checkpoint, its other work) fall on one side
// or the other: PostgreSQL's benchmarks take more turns.
BENCHMARK_CAPTURE(SelectByKey, postgres, Engine::PostgreSQL)->MinTime(2);
BENCHMARK_CAPTURE(FetchAll, postgres, Engine::PostgreSQL)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Insert, postgres, Engine::PostgreSQL)->MinTime(2);
BENCHMARK_CAPTURE(LockingRead, sqlite_none_held, Engine::SQLite, 0);
BENCHMARK_CAPTURE(LockingRead, sqlite_1000_held, Engine::SQLite, 1000);
BENCHMARK_CAPTURE(LockingRead, postgres_none_held, Engine::PostgreSQL, 0)->MinTime(2);
BENCHMARK_CAPTURE(LockingRead, postgres_1000_held, Engine::PostgreSQL, 1000)->MinTime(2);

// Unless told otherwise, each benchmark runs five times and its median is
// shown: a ratio is then the median of five, each measured over thousands
// of turns.
int main(int argc, char** argv) {
  std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"};
  std::vector<char*> args(argv, argv + argc);
  for (std::string& d : defaults) {
    const std::string_view flag = std::string_view(d).substr(0, d.find('='));
    if (std::none_of(argv + 1, argv + argc, [&](const char* a) { return std::string_view(a).starts_with(flag); }))
      args.push_back(d.data());
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
