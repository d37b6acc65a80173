// What the stock costs on the server: the movement writer posting a
// 50-line purchase receipt, and the readers of a product with 100,000
// movements after its last general inventory (the stock over all depots,
// the stock from a given inventory, the date of the latest inflow when the
// newest 20,000 movements are sales). The database is the one
// NAX_BENCH_PG names (nax-admin init); the benchmark writes its own
// products and movements there the first time.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "stock/movement_writer.h"
#include "stock/order_keys.h"
#include "stock/stock_readers.h"

using namespace nax;

namespace {

const Decimal kBusy(99001000);                        // the product with the long history
constexpr long long kFirstReceiptProduct = 99100000;  // 50 products, one per receipt line
const Date kInventory = Date::ymd(2020, 12, 31);
constexpr int kMovements = 100000;

using nax::testing::must;

int nextReceipt = 0;  // the last receipt number written, in this or an earlier run

void prepare(db::Connection& db) {
  auto& have = db.stmt("StockBench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = ?");
  must(have.exec(kBusy), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("StockBench:sub",
               "INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, CstActua, "
               "LoteActua, PiezActua, SFamTipo, Com_imputa) VALUES (99, 1, 'S', 'S', 'S', 'S', 'N', 'N', '', 0)")
           .exec(),
       "subfamily");
  auto& prod =
      db.stmt("StockBench:prod", "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 99, 1)");
  must(prod.exec(kBusy, "BENCH"), "product");
  for (int i = 0; i < 50; ++i) must(prod.exec(Decimal(kFirstReceiptProduct + i * 1000LL), "BENCH LINE"), "product");
  must(db.stmt("StockBench:inv", "INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)").exec(kInventory),
       "inventory");
  must(db.stmt("StockBench:cnt",
               "INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts) VALUES (?, 0, ?, ?, 0)")
           .exec(kInventory, kBusy, Decimal(500000)),
       "count");
  auto& mov = db.stmt(
      "StockBench:mov",
      "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, "
      "StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
      "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, 0, 0, 1, 0, 0, 0, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)");
  // Oldest first: purchases now and then, and the newest 20,000 all sales.
  for (int i = 0; i < kMovements; ++i) {
    const Date day = kInventory.addDays(1 + i / 60);
    const bool purchase = i < kMovements - 20000 && i % 50 == 0;
    const std::string system = purchase ? "COM" : "VEN";
    const Decimal qty = purchase ? Decimal(100) : Decimal(-2);
    const int priority = stock::movementPriority(system, "X", qty);
    must(mov.exec(system, purchase ? "REMI   " : "FCCRTA ", i + 1, purchase ? 5001 : 1001, 1 + i % 3, day, kBusy, qty,
                  stock::textOrderKey(day, priority, i + 1, 1), stock::numericOrderKey(priority, i + 1, 1), Date()),
         "movement");
    if (i % 5000 == 4999) must(db.commit(), "commit");
  }
  must(db.commit(), "commit");
}

// The rows, then the receipt numbering where the last run left it.
void setUp(db::Connection& db) {
  prepare(db);
  auto& last = db.stmt("StockBench:last", "SELECT MAX(StkMNro) FROM STKMOV WHERE StkMTipo = 'BENCH  '");
  if (last.exec() == db::kOk) nextReceipt = last.num(0);
  last.close();
}

bool skip(benchmark::State& state) { return nax::testing::noBenchDatabase(state, setUp); }

// One purchase receipt of 50 lines of 50 products, committed: the
// statements per line do not grow with the lines before them.
void BM_PStockReceipt50Lines(benchmark::State& state) {
  if (skip(state)) return;
  db::Connection& conn = *nax::testing::benchDatabase(setUp)->conn;
  for (auto _ : state) {
    const int number = ++nextReceipt;
    for (int line = 1; line <= 50; ++line) {
      Decimal product(kFirstReceiptProduct + (line - 1) * 1000LL), n, o, u;
      stock::PStock(line, "COM", "POND", product, Decimal("12.5"), 1, Clock::today(), 1, Decimal(10), 0, "BENCH  ",
                    number, 5001, n, o, u);
    }
    conn.commit();
  }
}
BENCHMARK(BM_PStockReceipt50Lines)->Unit(benchmark::kMillisecond);

void BM_PStkProdAllDepots(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal stock;
    int packages = 0;
    stock::PStkProd(Clock::today(), 1, 999, kBusy, stock, packages);
    benchmark::DoNotOptimize(stock);
  }
}
BENCHMARK(BM_PStkProdAllDepots)->Unit(benchmark::kMillisecond);

void BM_PStkProdGFromTheInventory(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Decimal stock, qty, national, dollars;
    int packages = 0;
    Date last;
    stock::PStkProdG(Clock::today(), kInventory, kBusy, stock, packages, last, qty, national, dollars, "");
    benchmark::DoNotOptimize(stock);
  }
}
BENCHMARK(BM_PStkProdGFromTheInventory)->Unit(benchmark::kMillisecond);

void BM_PgetUCOFBehind20000Sales(benchmark::State& state) {
  if (skip(state)) return;
  for (auto _ : state) {
    Date date;
    stock::PgetUCOF(kBusy, date);
    benchmark::DoNotOptimize(date);
  }
}
BENCHMARK(BM_PgetUCOFBehind20000Sales)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
