// The data layer's cost against the raw client libraries, on the same
// statements: select by key, fetch of 10,000 rows (every column read on
// both sides), insert, both sides under the same session settings. The
// ratio layer/raw is printed per engine; PostgreSQL runs when NAX_TEST_PG is
// set.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/core/session.h"
#include "platform/db/backend.h"
#include "platform/db/connection.h"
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
      pg = PQconnectdb(url.substr(3).c_str());
      PQclear(PQexec(pg, "SET lock_timeout = '2ms'; SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; "
                         "SET client_min_messages = 'warning'; SET standard_conforming_strings = on"));
    }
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

void LayerSelectByKey(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& q = f.conn->stmt("B001", "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = ?");
  long long k = 1;
  for (auto _ : state) {
    q.exec(k);
    benchmark::DoNotOptimize(q.d(1));
    benchmark::DoNotOptimize(q.s(0));
    k = k % kRows + 1;
  }
  // Rows left open hold the file's read lock, which would spare the raw
  // side's locking: released, as the raw side's are.
  q.close();
}

void RawSelectByKey(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  long long k = 1;
  if (e == Engine::SQLite) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(f.lite, "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = ?", -1, &st, nullptr);
    for (auto _ : state) {
      sqlite3_bind_int64(st, 1, k);
      sqlite3_step(st);
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
      sqlite3_reset(st);
      k = k % kRows + 1;
    }
    sqlite3_finalize(st);
  } else {
    PQclear(PQprepare(f.pg, "rawsel", "SELECT Nom, Imp, Fch FROM BENCH WHERE Nro = $1", 1, nullptr));
    for (auto _ : state) {
      std::string v = std::to_string(k);
      const char* p[] = {v.c_str()};
      PGresult* r = PQexecPrepared(f.pg, "rawsel", 1, p, nullptr, nullptr, 0);
      benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
      PQclear(r);
      k = k % kRows + 1;
    }
  }
}

void LayerFetchAll(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& q = f.conn->stmt("B002", "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro");
  for (auto _ : state) {
    long long n = 0;
    for (int rc = q.exec(); rc == kOk; rc = q.next()) {
      n += q.i(0);
      benchmark::DoNotOptimize(q.s(1));
      benchmark::DoNotOptimize(q.text(2));
      benchmark::DoNotOptimize(q.text(3));
    }
    benchmark::DoNotOptimize(n);
  }
  q.close();
}

void RawFetchAll(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  if (e == Engine::SQLite) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(f.lite, "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro", -1, &st, nullptr);
    for (auto _ : state) {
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
    }
    sqlite3_finalize(st);
  } else {
    PQclear(PQprepare(f.pg, "rawall", "SELECT Nro, Nom, Imp, Fch FROM BENCH ORDER BY Nro", 0, nullptr));
    for (auto _ : state) {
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
    }
  }
}

// Inserts inside an open transaction, committed every 100 rows.
void LayerInsert(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  auto& ins = f.conn->stmt("B003", "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES (?, ?, ?, ?)");
  // The values are made once, as the raw side's texts are: the layer's
  // cost is their binding, not their making.
  const Decimal imp("12.34");
  const Date fch = Date::ymd(2026, 12, 21);
  int n = 0;
  for (auto _ : state) {
    ins.exec(++f.nextKey, "NUEVO", imp, fch);
    if (++n % 100 == 0) f.conn->commit();
  }
  f.conn->commit();
}

void RawInsert(benchmark::State& state, Engine e) {
  if (skip(state, e)) return;
  auto& f = fixture(e);
  int n = 0;
  if (e == Engine::SQLite) {
    sqlite3_stmt* st;
    if (sqlite3_prepare_v2(f.lite, "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES (?, ?, ?, ?)", -1, &st,
                           nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(f.lite));
      return;
    }
    sqlite3_exec(f.lite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto _ : state) {
      sqlite3_bind_int64(st, 1, ++f.nextKey);
      sqlite3_bind_text(st, 2, "NUEVO", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, "12.34", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, "2026-12-21", -1, SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE) {
        state.SkipWithError(sqlite3_errmsg(f.lite));
        break;
      }
      sqlite3_reset(st);
      if (++n % 100 == 0) {
        sqlite3_exec(f.lite, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(f.lite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      }
    }
    sqlite3_exec(f.lite, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
  } else {
    PQclear(PQprepare(f.pg, "rawins", "INSERT INTO BENCHI (Nro, Nom, Imp, Fch) VALUES ($1, $2, $3, $4)", 4, nullptr));
    PQclear(PQexec(f.pg, "BEGIN"));
    for (auto _ : state) {
      std::string k = std::to_string(++f.nextKey);
      const char* p[] = {k.c_str(), "NUEVO", "12.34", "2026-12-21"};
      PQclear(PQexecPrepared(f.pg, "rawins", 4, p, nullptr, nullptr, 0));
      if (++n % 100 == 0) {
        PQclear(PQexec(f.pg, "COMMIT"));
        PQclear(PQexec(f.pg, "BEGIN"));
      }
    }
    PQclear(PQexec(f.pg, "COMMIT"));
  }
}

}  // namespace

BENCHMARK_CAPTURE(LayerSelectByKey, sqlite, Engine::SQLite);
BENCHMARK_CAPTURE(RawSelectByKey, sqlite, Engine::SQLite);
BENCHMARK_CAPTURE(LayerFetchAll, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawFetchAll, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayerInsert, sqlite, Engine::SQLite);
BENCHMARK_CAPTURE(RawInsert, sqlite, Engine::SQLite);
BENCHMARK_CAPTURE(LayerSelectByKey, postgres, Engine::PostgreSQL);
BENCHMARK_CAPTURE(RawSelectByKey, postgres, Engine::PostgreSQL);
BENCHMARK_CAPTURE(LayerFetchAll, postgres, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawFetchAll, postgres, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayerInsert, postgres, Engine::PostgreSQL);
BENCHMARK_CAPTURE(RawInsert, postgres, Engine::PostgreSQL);

// Prints layer/raw per benchmark after the usual table, as soon as both
// sides of a pair have run, whichever ran first.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred) continue;
      // Of the repetitions' summaries, the median.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      std::string name = r.benchmark_name();
      const bool raw = name.rfind("Raw", 0) == 0;
      if (!raw && name.rfind("Layer", 0) != 0) continue;
      times_[name] = r.GetAdjustedRealTime();
      const std::string rest = name.substr(raw ? 3 : 5);
      auto layer = times_.find("Layer" + rest), other = times_.find("Raw" + rest);
      if (layer != times_.end() && other != times_.end() && other->second > 0)
        GetOutputStream() << "  ratio Layer" << rest << " / raw = " << layer->second / other->second << "\n";
    }
  }

 private:
  std::map<std::string, double> times_;
};

// Unless told otherwise, each benchmark runs five times, the runs of the
// layer and of the raw side interleaved in a random order, so that neither
// side gains from running first (a cold cache, the machine's clock) and the
// ratio compares medians.
int main(int argc, char** argv) {
  std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                            "--benchmark_report_aggregates_only=true"};
  std::vector<char*> args(argv, argv + argc);
  for (std::string& d : defaults) {
    const std::string_view flag = std::string_view(d).substr(0, d.find('='));
    if (std::none_of(argv + 1, argv + argc, [&](const char* a) { return std::string_view(a).starts_with(flag); }))
      args.push_back(d.data());
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
