// What costing costs on the server: the replay of a product with 100,000
// movements after its last general inventory, and the FIFO costs of its
// stock, which the newest few inflows cover. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own product and movements there the first time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "costing/movement_costs.h"
#include "costing/stock_replays.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "stock/order_keys.h"

using namespace nax;

namespace {

const Decimal kBusy(99002000);
const Date kInventory = Date::ymd(2020, 12, 31);
constexpr int kMovements = 100000;

struct Bench {
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
};

void must(int rc, const char* what) {
  if (rc != db::kOk) throw std::runtime_error(std::string("bench: ") + what + " " + std::to_string(rc));
}

// Oldest first: a purchase of 100 every 50 movements, sales of 2 between
// them, so that the stock left (4,000) is what the newest 40 purchases
// brought in.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM STKMOV WHERE Cod_prod = ?");
  must(have.exec(kBusy), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  auto& inv = db.stmt("bench:inv", "SELECT COUNT(*) FROM INVEFI WHERE InvFFch = ? AND Cod_deposi = 0");
  must(inv.exec(kInventory), "inventory");
  const bool haveInventory = inv.i(0) > 0;
  inv.close();
  if (!haveInventory)
    must(db.stmt("bench:inv2", "INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)").exec(kInventory), "inventory");
  must(db.stmt("bench:cnt", "INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, "
                            "InvFPondMC, InvFUComMN, InvFUComMC, InvFUComFc) VALUES (?, 0, ?, 0, 0, 0, 0, 0, 0, ?)")
           .exec(kInventory, kBusy, Date()),
       "count");
  auto& mov = db.stmt(
      "bench:mov",
      "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, "
      "StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
      "VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, 0, 0, 1, ?, ?, ?, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)");
  for (int i = 0; i < kMovements; ++i) {
    const Date day = kInventory.addDays(1 + i / 60);
    const bool purchase = i % 50 == 0;
    const std::string system = purchase ? "COM" : "VEN";
    const Decimal qty = purchase ? Decimal(100) : Decimal(-2);
    const Decimal cost = purchase ? Decimal(40 + i % 7) : Decimal(0);
    const int priority = stock::movementPriority(system, "X", qty);
    must(mov.exec(system, purchase ? "CBENCH " : "VBENCH ", i + 1, purchase ? 5001 : 1001, day, kBusy, qty, cost,
                  cost, cost / 40, stock::textOrderKey(day, priority, i + 1, 1),
                  stock::numericOrderKey(priority, i + 1, 1), Date()),
         "movement");
    if (i % 5000 == 4999) must(db.commit(), "commit");
  }
  must(db.commit(), "commit");
}

Bench* bench() {
  static std::unique_ptr<Bench> b;
  static bool tried = false;
  if (tried) return b.get();
  tried = true;
  const char* url = std::getenv("NAX_BENCH_PG");
  if (!url || !*url) return nullptr;
  b = std::make_unique<Bench>();
  b->conn = db::Connection::open({.url = url});
  b->session.connection = b->conn.get();
  b->session.messages = &b->messages;
  setSession(&b->session);
  prepare(*b->conn);
  return b.get();
}

bool skip(benchmark::State& state) {
  if (bench()) return false;
  state.SkipWithError("NAX_BENCH_PG names no database");
  return true;
}

// 100,000 movements since the inventory: one statement, one pass.
void BM_PCalc2015(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal stock, avgN, avgD, lastN, lastD;
    int packages = 0;
    Date last;
    costing::PCalc2015(Date::ymd(2030, 1, 1), "", kBusy, stock, packages, avgN, avgD, lastN, lastD, last);
    benchmark::DoNotOptimize(avgN);
  }
}
BENCHMARK(BM_PCalc2015)->Unit(benchmark::kMillisecond);

// The stock on hand (4,000) covered by the newest 40 inflows.
void BM_PGetCosFifo(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal n, o, d;
    costing::PGetCosFifo(kBusy, Date::ymd(2030, 1, 1), n, o, d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PGetCosFifo)->Unit(benchmark::kMillisecond);

void BM_PGetFifK(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal n, o, d;
    costing::PGetFifK(kBusy, Date::ymd(2030, 1, 1), Decimal(4000), n, o, d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PGetFifK)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
