// What the statistics cost on the server: the yearly flow of a product
// with 100,000 movements in its window, the master flow over 50 variants
// of 2,000 movements each, and the month list of 10,000 movements. The
// database is the one NAX_BENCH_PG names (nax-admin init); the benchmark
// writes its products and movements there the first time, dated from
// today.
#include <benchmark/benchmark.h>

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "products/statistics/month_movements.h"
#include "products/statistics/yearly_flows.h"
#include "stock/order_keys.h"

using namespace nax;
using namespace nax::products::statistics;

namespace {

// The long history, the busy month's product, the master of the variants.
const Decimal kBusy(98001000), kMonthly(98002000), kMaster(9800);
constexpr long long kFirstVariant = 98100000;  // 50 variants, 1000 apart
constexpr int kMovements = 100000, kVariants = 50, kPerVariant = 2000, kMonthRows = 10000;

using nax::testing::must;

// Numbers run on across products: the movement key holds no product.
int lastNumber = 0;

void movement(db::Connection& db, const Decimal& product, const Date& day, bool purchase) {
  const int number = ++lastNumber;
  const std::string system = purchase ? "COM" : "VEN";
  const Decimal qty = purchase ? Decimal(100) : Decimal(-2);
  const int priority = stock::movementPriority(system, "X", qty);
  db::loadRow(db, "StatisticsBench:mov",
              "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
              "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
              "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
              "VALUES (?, ?, ?, 1, 1, 1, ?, ?, ?, 0, 0, 1, ?, 0, ?, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)",
              system, purchase ? "REMI   " : "FCCRTA ", number, day, product, qty, Decimal(purchase ? 12 : 0),
              Decimal(purchase ? 1 : 0), stock::textOrderKey(day, priority, number, 1),
              stock::numericOrderKey(priority, number, 1), Date());
}

void prepare(db::Connection& db) {
  auto& have = db.stmt("StatisticsBench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = ?");
  must(have.exec(kBusy), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  const Date today = Clock::today();
  const Date start = today.addDays(-today.day()).addMonths(-12).monthEnd().addDays(1);
  const int64_t days = today.daysSince(start) + 1;
  db::BulkLoad load(db);
  const char* product = "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdMastCo) VALUES (?, ?, 98, 1, ?)";
  db::loadRow(db, "StatisticsBench:prod", product, kBusy, "BENCH", Decimal(0));
  for (int i = 0; i < kMovements; ++i)
    movement(db, kBusy, start.addDays(i * days / kMovements), i % 50 == 0);
  db::loadRow(db, "StatisticsBench:prod", product, kMonthly, "BENCH MONTH", Decimal(0));
  const Date lastMonth = today.addMonths(-1).monthStart();
  for (int i = 0; i < kMonthRows; ++i) movement(db, kMonthly, lastMonth.addDays(i % 28), i % 10 == 0);
  for (int v = 0; v < kVariants; ++v) {
    const Decimal code(kFirstVariant + v * 1000LL);
    db::loadRow(db, "StatisticsBench:prod", product, code, "BENCH SIZE", kMaster);
    for (int i = 0; i < kPerVariant; ++i) movement(db, code, start.addDays(i * (days - 31) / kPerVariant), i % 5 == 0);
  }
  load.finish();
}

bool skip(benchmark::State& state) { return nax::testing::noBenchDatabase(state, prepare); }

// The statements one iteration ran: one movement read per product, never
// one per movement.
void countStatements(benchmark::State& state, long long before) {
  const long long after = nax::testing::benchDatabase(prepare)->conn->statementCount();
  state.counters["statements"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
long long statements() { return nax::testing::benchDatabase(prepare)->conn->statementCount(); }

void BM_PAnioProd100000Movements(benchmark::State& state) {
  if (skip(state)) return;
  const long long before = statements();
  for (auto _ : state) {
    Date last;
    Decimal quantity, pending, stock;
    nax::array flow = nax::xarray(kFlowSummaryRow, kFlowColumns);
    PAnioProd(kBusy, last, quantity, pending, stock, flow);
    benchmark::DoNotOptimize(flow);
  }
  countStatements(state, before);
}
BENCHMARK(BM_PAnioProd100000Movements)->Unit(benchmark::kMillisecond);

void BM_PAnioMast50Variants(benchmark::State& state) {
  if (skip(state)) return;
  const long long before = statements();
  for (auto _ : state) {
    nax::array flow = nax::xarray(kMasterMonths, kMasterColumns);
    PAnioMast(kMaster, 1, flow);
    benchmark::DoNotOptimize(flow);
  }
  countStatements(state, before);
}
BENCHMARK(BM_PAnioMast50Variants)->Unit(benchmark::kMillisecond);

// A month of 10,000 movements, listed whole.
void BM_MonthList10000Movements(benchmark::State& state) {
  if (skip(state)) return;
  const Date month = Clock::today().addMonths(-1);
  std::vector<MonthMovement> rows;
  bool more = false;
  const long long before = statements();
  for (auto _ : state) {
    loadMonthMovements(kMonthly, month.year(), month.month(), kAllSystems, rows, more);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  countStatements(state, before);
}
BENCHMARK(BM_MonthList10000Movements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
