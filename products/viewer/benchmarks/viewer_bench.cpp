// What the product viewer costs on the server with 100,000 products: the
// sheet's load (its one statement with every outer join, and the names of
// its opening) and each code check of the short form, all by index. The
// database is the one NAX_BENCH_PG names (nax-admin init); the benchmark
// writes its own products there the first time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "products/form/code_checks.h"
#include "products/viewer/product_sheet.h"

using namespace nax;
namespace viewer = nax::products::viewer;
namespace form = nax::products::form;

namespace {

constexpr int kProducts = 100000;
constexpr long long kFirst = 77000000000LL;  // product i is kFirst + i * 1000

using nax::testing::must;

Decimal product(int i) { return Decimal(kFirst + i * 1000LL); }
std::string code(int i) { return "B" + std::to_string(7700000 + i); }

void prepare(db::Connection& db) {
  auto& have = db.stmt("ViewerBench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = ?");
  must(have.exec(product(kProducts - 1)), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  db::BulkLoad load(db, 4000, db::BulkLoad::Order::ByStatement);
  db::loadRow(db, "ViewerBench:fam", "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (77, 'BENCH')");
  for (int s = 1; s <= 100; ++s)
    db::loadRow(db, "ViewerBench:sub",
                "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, Com_imputa, Ven_Imputa, Cod_medida) "
                "VALUES (77, ?, 'BENCH', 'S', ?, ?, 1)",
                s, Decimal("1141.001"), Decimal("4111.010"));
  db::loadRow(db, "ViewerBench:acr", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (77077, 'BENCH SUPPLIER')");
  for (int i = 0; i < kProducts; ++i) {
    db::loadRow(db, "ViewerBench:prod",
                "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, DSTK_PROVE, ProdMastCo) "
                "VALUES (?, 'BENCH', ?, 77, ?, 77077, ?)",
                product(i), code(i), 1 + i % 100, Decimal(kFirst / 1000000 + i));
    db::loadRow(db, "ViewerBench:lot", "INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant) VALUES (?, ?, ?)", product(i),
                code(i), Decimal(0));
  }
  load.finish();
  // A live database has its statistics; fresh from the load, the planner
  // would guess.
  for (const char* table : {"PRODUC", "LOTES", "SUBFAM", "ACREED"})
    must(db.execDirect(std::string("ANALYZE ") + table), "analyze");
}

bool skip(benchmark::State& state) { return nax::testing::noBenchDatabase(state, prepare); }

int spread(int n) { return static_cast<int>((n * 7919LL) % kProducts); }

// Statements run per iteration, beside the time.
struct Statements {
  benchmark::State& state;
  long long start = nax::testing::benchDatabase(prepare)->conn->statementCount();
  ~Statements() {
    const long long run = nax::testing::benchDatabase(prepare)->conn->statementCount() - start;
    state.counters["statements"] = static_cast<double>(run) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  }
};

void BM_WVerProdLoad(benchmark::State& state) {
  if (skip(state)) return;
  Statements count{state};
  int n = 0;
  viewer::ProductSheet sheet;
  for (auto _ : state) {
    const Decimal p = product(spread(++n));
    viewer::readOpeningNames(p, sheet);
    viewer::loadProductSheet(p, sheet);
    benchmark::DoNotOptimize(sheet.found);
  }
}
BENCHMARK(BM_WVerProdLoad)->Unit(benchmark::kMillisecond);

void BM_PExisteLote(benchmark::State& state) {
  if (skip(state)) return;
  Statements count{state};
  int n = 0;
  for (auto _ : state) {
    Decimal holder;
    form::PExisteLote(code(spread(++n)), holder);
    benchmark::DoNotOptimize(holder);
  }
}
BENCHMARK(BM_PExisteLote)->Unit(benchmark::kMillisecond);

void BM_PPExisAlter(benchmark::State& state) {
  if (skip(state)) return;
  Statements count{state};
  int n = 0;
  for (auto _ : state) {
    const int i = spread(++n);
    Decimal other;
    form::PPExisAlter(code(i), product(i), other);
    benchmark::DoNotOptimize(other);
  }
}
BENCHMARK(BM_PPExisAlter)->Unit(benchmark::kMillisecond);

void BM_PGetProvNom(benchmark::State& state) {
  if (skip(state)) return;
  Statements count{state};
  int n = 0;
  for (auto _ : state) {
    std::string name;
    form::PGetProvNom(product(spread(++n)), name);
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_PGetProvNom)->Unit(benchmark::kMillisecond);

// Filing a stored alternate code (already among the product's barcodes, so
// the insert meets its key) and the commit; the code is put back outside
// the timing.
void BM_PArchivar(benchmark::State& state) {
  if (skip(state)) return;
  db::Connection& db = *nax::testing::benchDatabase(prepare)->conn;
  auto& restore = db.stmt("ViewerBench:restore", "UPDATE PRODUC SET ProdCodAlt = ? WHERE Cod_prod = ?");
  int n = 0;
  for (auto _ : state) {
    const int i = spread(++n);
    state.PauseTiming();
    must(restore.exec(code(i), product(i)), "restore");
    must(db.commit(), "commit");
    state.ResumeTiming();
    std::string alt = code(i);
    form::PArchivar(product(i), alt);
    benchmark::DoNotOptimize(alt);
  }
}
BENCHMARK(BM_PArchivar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
