// What F8 costs for one member: the computation behind "Retención Prevista"
// (the stored-or-computed lists of the retention date and the next month
// end, with their references and balances), without the drawing, for
// members with 10, 100 and 1,000 open instalments, on a database holding
// the demo world (nax-admin demo --members 100000). The databases come from
//   NAX_BENCH_SQLITE  e.g. sqlite:/tmp/nax-bench.db
//   NAX_BENCH_PG      e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// and an engine whose variable is not set is left out. The members are
// created in the benchmark's own habilitation the first time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "retention/debt_records.h"
#include "retention/projected_retention.h"
#include "road/testing/fixtures.h"

using namespace nax;

namespace {

constexpr int kHabilitation = 990;
constexpr int kFirstAccount = 990000;

struct Bench {
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
  Date retentionDate;
  std::map<int, int> accounts;  // open instalments -> account
};

// The member with `instalments` open instalments: documents of ten monthly
// "J R" instalments (the last one shorter), all due by the retention date,
// each with its first instalment half paid.
int makeMember(db::Connection& db, const Date& retentionDate, int instalments) {
  const int account = kFirstAccount + instalments;
  auto& exists = db.stmt("bench:exists", "SELECT COUNT(*) FROM DEUDOR WHERE Nro_deudor = ?");
  if (exists.exec(account) == db::kOk && exists.i(0) > 0) return account;
  road::makeMember(db, {.account = account, .identity = "9" + std::to_string(account), .habilitation = kHabilitation,
                        .retentionCeiling = Decimal(100000)});
  for (int done = 0; done < instalments; done += 10) {
    const int n = std::min(10, instalments - done);
    auto sale = road::postSale(db, {.account = account, .date = retentionDate.addMonths(-12), .total = Decimal(100) * n,
                                    .instalments = n, .firstDue = retentionDate.addMonths(-(n - 1)).monthEnd()});
    road::payInstalments(db, sale, Decimal(50), sale.dueDates.front());
  }
  if (db.commit() != db::kOk) throw std::runtime_error("bench: commit failed");
  return account;
}

Bench* open(const char* variable) {
  static std::map<std::string, std::unique_ptr<Bench>> benches;
  const char* url = std::getenv(variable);
  if (!url || !*url) return nullptr;
  auto& b = benches[variable];
  if (b) return b.get();
  b = std::make_unique<Bench>();
  b->conn = db::Connection::open({.url = url});
  b->session.connection = b->conn.get();
  b->session.messages = &b->messages;
  setSession(&b->session);
  db::Connection& db = *b->conn;
  b->retentionDate = Clock::today().addMonths(-1).monthEnd();

  auto& habi = db.stmt("bench:habi", "SELECT COUNT(*) FROM HABILI WHERE HabiCod = ?");
  if (habi.exec(kHabilitation) == db::kOk && habi.i(0) == 0) {
    road::makeHabilitation(db, {.code = kHabilitation, .closingDay = 20, .name = "BENCHMARK"});
    road::addPatternLine(db, kHabilitation, {.kind = "X", .mask = "??R", .fromMode = "0", .toMode = "R"});
    road::addPatternLine(db, kHabilitation, {.kind = "N", .mask = "?R$", .fromMode = "0", .toMode = "R"});
    road::addPatternLine(db, kHabilitation, {.kind = "P", .mask = "??P", .fromMode = "A", .fromNumber = 1, .toMode = "R"});
  }
  for (const Date& d : {b->retentionDate, b->retentionDate.addMonths(1).monthEnd()}) {
    auto& run = db.stmt("bench:run", "SELECT COUNT(*) FROM RETENC WHERE ReteFEmi = ? AND HabiCod = ?");
    if (run.exec(d, kHabilitation) == db::kOk && run.i(0) == 0)
      road::makeRetentionRun(db, {kHabilitation, d, Decimal(40), Date()});
  }
  db.commit();
  for (int n : {10, 100, 1000}) b->accounts[n] = makeMember(db, b->retentionDate, n);
  return b.get();
}

void ProjectedRetentionOfOneMember(benchmark::State& state, Bench* b) {
  setSession(&b->session);
  const int account = b->accounts.at(static_cast<int>(state.range(0)));
  int reads = 0;
  size_t lines = 0;
  const long long before = b->conn->statementCount();
  for (auto _ : state) {
    retention::DebtRecords records;
    retention::ProjectedRetention r;
    retention::PRetPrevData(account, b->retentionDate, "N", "N", r, &records);
    reads = records.reads();
    lines = r.blocks.empty() ? 0 : r.blocks.front().lines.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["batchedReads"] = reads;
  state.counters["statements"] =
      static_cast<double>(b->conn->statementCount() - before) / static_cast<double>(state.iterations());
  state.SetComplexityN(state.range(0));
}

}  // namespace

// Only the engines whose variable is set are registered: a complexity fit
// over runs that never ran has nothing to fit.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int registered = 0;
  for (auto [name, variable] : {std::pair{"PostgreSQL", "NAX_BENCH_PG"}, std::pair{"SQLite", "NAX_BENCH_SQLITE"}}) {
    Bench* b = open(variable);
    if (!b) {
      std::fprintf(stderr, "%s is not set: the %s runs are skipped\n", variable, name);
      continue;
    }
    benchmark::RegisterBenchmark((std::string("ProjectedRetentionOfOneMember/") + name).c_str(),
                                 ProjectedRetentionOfOneMember, b)
        ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
    ++registered;
  }
  if (registered > 0) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
