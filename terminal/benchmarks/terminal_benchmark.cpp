// What the terminal does for one member, on a database of the demo world
// (nax-admin demo --members 100000): find the accounts by identity number,
// load the credit screen's figures and load the twelve-month flow. The
// database comes from NAX_BENCH_DB ("sqlite:PATH" or a PostgreSQL URL);
// without it the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "terminal/account_flow.h"
#include "terminal/member_credit.h"
#include "terminal/member_search.h"

namespace {

using namespace nax;

struct Bench {
  HeadlessMessages messages;
  Session session;
  std::unique_ptr<db::Connection> conn;
  std::vector<std::string> identities;
  Date today;

  bool open() {
    const char* url = std::getenv("NAX_BENCH_DB");
    if (!url || !*url) return false;
    db::ConnectOptions o;
    o.url = url;
    o.user = std::getenv("NAX_BENCH_DB_USER") ? std::getenv("NAX_BENCH_DB_USER") : "postgres";
    if (const char* pw = std::getenv("NAX_BENCH_DB_PASSWORD")) o.password = pw;
    conn = db::Connection::open(o);
    session.connection = conn.get();
    session.messages = &messages;
    setSession(&session);
    // A spread of members across the whole table.
    auto& q = conn->stmt("bench:ids", "SELECT Ruc_deudor FROM DEUDOR ORDER BY Nro_deudor");
    int i = 0;
    for (int rc = q.exec(); rc == db::kOk; rc = q.next(), ++i)
      if (i % 97 == 0) identities.push_back(q.s(0));
    q.close();
    today = Clock::today();
    return !identities.empty();
  }
};

Bench& bench() {
  static Bench b;
  static bool ready = b.open();
  (void)ready;
  return b;
}

bool skip(benchmark::State& state) {
  if (bench().identities.empty()) {
    state.SkipWithError("NAX_BENCH_DB names no demo database");
    return true;
  }
  return false;
}

int findAccount(const std::string& identity) {
  std::string typed = identity;
  int a = 0, b = 0, count = 0;
  array result = xarray(10, 7);
  // As the query screen searches: the list's rows come with the search.
  benchmark::DoNotOptimize(terminal::findListedAccounts(typed, a, b, result, count));
  return count > 0 ? static_cast<int>(result.getInt(1, 1)) : 0;
}

void credit(int account) {
  // As the credit screen opens: the closing dates come with the row.
  terminal::MemberCredit c;
  terminal::CreditClosings closings;
  terminal::loadMemberCredit(account, bench().today, c, closings);
  benchmark::DoNotOptimize(closings);
}

void flow(int account) {
  // As the flow screen opens: the account's row comes with the flow.
  terminal::AccountFlow f;
  terminal::openAccountFlow(account, bench().today, f);
  benchmark::DoNotOptimize(terminal::flowMonths(f.buckets, f.row.monthlyCredit));
}

// Statements run per iteration, beside the time.
struct Statements {
  benchmark::State& state;
  long long from = bench().conn->statementCount();
  ~Statements() {
    if (state.iterations() > 0)
      state.counters["statements"] =
          static_cast<double>(bench().conn->statementCount() - from) / static_cast<double>(state.iterations());
  }
};

void BM_FindAccounts(benchmark::State& state) {
  if (skip(state)) return;
  size_t i = 0;
  Statements count{state};
  for (auto _ : state) benchmark::DoNotOptimize(findAccount(bench().identities[i++ % bench().identities.size()]));
}

void BM_CreditFigures(benchmark::State& state) {
  if (skip(state)) return;
  std::vector<int> accounts;
  for (size_t i = 0; i < 200 && i < bench().identities.size(); ++i) accounts.push_back(findAccount(bench().identities[i]));
  size_t i = 0;
  Statements count{state};
  for (auto _ : state) credit(accounts[i++ % accounts.size()]);
}

void BM_TwelveMonthFlow(benchmark::State& state) {
  if (skip(state)) return;
  std::vector<int> accounts;
  for (size_t i = 0; i < 200 && i < bench().identities.size(); ++i) accounts.push_back(findAccount(bench().identities[i]));
  size_t i = 0;
  Statements count{state};
  for (auto _ : state) flow(accounts[i++ % accounts.size()]);
}

// The three together, as a member at the terminal meets them.
void BM_MemberAtTheTerminal(benchmark::State& state) {
  if (skip(state)) return;
  size_t i = 0;
  Statements count{state};
  for (auto _ : state) {
    const int account = findAccount(bench().identities[i++ % bench().identities.size()]);
    credit(account);
    flow(account);
  }
}

BENCHMARK(BM_FindAccounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreditFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveMonthFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberAtTheTerminal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
