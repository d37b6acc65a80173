// What costing costs on the server: the replay of a product with 100,000
// movements after its last general inventory, and the FIFO costs of its
// stock, which the newest few inflows cover. The database is the one
// NAX_BENCH_PG names (nax-admin init); the benchmark writes its own product
// and movements there the first time.
#include <benchmark/benchmark.h>

#include <string>

#include "costing/movement_costs.h"
#include "costing/stock_replays.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "stock/order_keys.h"

using namespace nax;

namespace {

const Decimal kBusy(99002000), kCounted(99003000);
const Date kInventory = Date::ymd(2020, 12, 31);
// A later general inventory that counts only kCounted: kBusy's replays
// are asked the day before it.
const Date kRecount = Date::ymd(2029, 12, 31), kAsked = Date::ymd(2029, 12, 30);
constexpr int kMovements = 100000;

using nax::testing::must;

void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM STKMOV WHERE Cod_prod = ?");
  auto written = [&](const Decimal& product) {
    must(have.exec(product), "read");
    const bool any = have.i(0) > 0;
    have.close();
    return any;
  };
  auto& mov = db.stmt(
      "bench:mov",
      "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, "
      "StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
      "VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, 0, 0, 1, ?, ?, ?, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)");
  auto move = [&](const Decimal& product, int number, const Date& day, bool purchase, const Decimal& qty) {
    const std::string system = purchase ? "COM" : "VEN";
    const Decimal cost = purchase ? Decimal(40 + number % 7) : Decimal(0);
    const int priority = stock::movementPriority(system, "X", qty);
    must(mov.exec(system, purchase ? "CBENCH " : "VBENCH ", number, purchase ? 5001 : 1001, day, product, qty, cost,
                  cost, cost / 40, stock::textOrderKey(day, priority, number, 1),
                  stock::numericOrderKey(priority, number, 1), Date()),
         "movement");
    if (number % 5000 == 0) must(db.commit(), "commit");
  };
  auto& inv = db.stmt("bench:inv", "INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)");
  auto& cnt = db.stmt("bench:cnt",
                      "INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, "
                      "InvFUComMN, InvFUComMC, InvFUComFc) VALUES (?, 0, ?, ?, 0, 0, 0, 0, 0, ?)");

  // kBusy, oldest first: a purchase of 100 every 50 movements, sales of 2
  // between them, so that the stock left (4,000) is what the newest 40
  // purchases brought in.
  if (!written(kBusy)) {
    must(inv.exec(kInventory), "inventory");
    must(cnt.exec(kInventory, kBusy, Decimal(0), Date()), "count");
    for (int i = 0; i < kMovements; ++i) {
      const bool purchase = i % 50 == 0;
      move(kBusy, i + 1, kInventory.addDays(1 + i / 60), purchase, purchase ? Decimal(100) : Decimal(-2));
    }
    must(db.commit(), "commit");
  }
  // kCounted: 20,000 movements of history, 300 counted at the recount,
  // then five purchases of 100 and 50 sales of 1: its 750 units are what
  // the newest purchases and part of the history brought in.
  if (!written(kCounted)) {
    for (int i = 0; i < 20000; ++i) {
      const bool purchase = i % 50 == 0;
      move(kCounted, 200001 + i, kInventory.addDays(1 + i / 12), purchase, purchase ? Decimal(100) : Decimal(-2));
    }
    for (int i = 0; i < 55; ++i) {
      const bool purchase = i % 11 == 0;
      move(kCounted, 300001 + i, kRecount.addDays(1 + i / 11), purchase, purchase ? Decimal(100) : Decimal(-1));
    }
    must(inv.exec(kRecount), "recount");
    must(cnt.exec(kRecount, kCounted, Decimal(300), Date()), "recount");
    must(db.commit(), "commit");
  }
}

bool skip(benchmark::State& state) { return nax::testing::noBenchDatabase(state, prepare); }

// 100,000 movements since the inventory: one statement, one pass.
void BM_PCalc2015(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal stock, avgN, avgD, lastN, lastD;
    int packages = 0;
    Date last;
    costing::PCalc2015(kAsked, "", kBusy, stock, packages, avgN, avgD, lastN, lastD, last);
    benchmark::DoNotOptimize(avgN);
  }
}
BENCHMARK(BM_PCalc2015)->Unit(benchmark::kMillisecond);

// kBusy's stock on hand (4,000), covered by its newest 40 inflows but
// counted from 100,000 movements after the inventory.
void BM_PGetCosFifo(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal n, o, d;
    costing::PGetCosFifo(kBusy, kAsked, n, o, d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PGetCosFifo)->Unit(benchmark::kMillisecond);

// The stock counted at a recent inventory with a few movements after it,
// covered by the newest purchases and part of a long history.
void BM_PGetCosFifoAfterARecount(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal n, o, d;
    costing::PGetCosFifo(kCounted, Date::ymd(2030, 2, 1), n, o, d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PGetCosFifoAfterARecount)->Unit(benchmark::kMillisecond);

void BM_PGetFifK(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal n, o, d;
    costing::PGetFifK(kBusy, kAsked, Decimal(4000), n, o, d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PGetFifK)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
