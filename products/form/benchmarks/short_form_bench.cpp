// What the short product form costs on the server, among 100,000 products
// with 200,000 further barcodes: opening it on a product down to its
// barcode grid (the locked read, the owners of the alternate code, the
// names, the grid), one save on the way into the grid, and the
// transaction end that stores it, with its check and without. The lookups of
// an alternate code and of a barcode alone go by index: the benchmark
// reads the server's plan of each and stops when either scans its table.
// The database is the one NAX_BENCH_PG names (nax-admin init); the rows are
// written there the first time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "products/form/product_save.h"
#include "products/form/short_product_form.h"

using namespace nax;
using nax::products::form::MoveResult;
using nax::products::form::ProdMiniForm;
namespace prodmini = nax::products::form::prodmini;

namespace {

constexpr long long kFirstProduct = 880000000000LL;
constexpr int kProducts = 100000;

Decimal productAt(int i) { return Decimal(kFirstProduct + static_cast<long long>(i) * 1000); }
std::string alternateAt(int i) { return "88A" + std::to_string(1000000 + i); }

void prepare(db::Connection& db) {
  auto& have = db.stmt("TProdMiniBench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod >= ? AND Cod_prod <= ?");
  nax::testing::must(have.exec(productAt(0), productAt(kProducts - 1)), "read");
  const long long present = have.i(0);
  have.close();
  if (present == kProducts) return;
  db::BulkLoad load(db, 4000, db::BulkLoad::Order::ByStatement);
  for (int i = 0; i < kProducts; ++i) {
    db::loadRow(db, "TProdMiniBench:prod",
                "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
                "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod, ProdComent) VALUES (?, ?, ?, '', ?, 1, ?, 'N', 0, 0, 0, '')",
                productAt(i), "PRODUCTO " + std::to_string(i), alternateAt(i), Decimal(0), "BENCH");
    for (const char* suffix : {"B1", "B2"})
      db::loadRow(db, "TProdMiniBench:lot", "INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, ?)", productAt(i),
                  "88" + std::to_string(1000000 + i) + suffix);
  }
  load.finish();
  db.execDirect("ANALYZE PRODUC");
  db.execDirect("ANALYZE LOTES");
  db.commit();
}

// The server's plan of a lookup, refused when it reads the whole table.
void expectIndex(db::Connection& db, const char* id, const char* sql, const std::string& value) {
  auto& q = db.stmt(id, sql);
  std::string plan;
  for (int rc = q.exec(value); rc == db::kOk; rc = q.next()) plan += q.text(0) + "\n";
  q.close();
  std::printf("%s\n%s", sql, plan.c_str());
  if (plan.find("Seq Scan") != std::string::npos) throw std::runtime_error(std::string("TProdMiniBench: a scan in ") + sql);
}

void BM_LookupsGoByIndex(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto& db = db::Default();
  for (auto _ : state) {
    expectIndex(db, "TProdMiniBench:plan:1", "EXPLAIN SELECT Cod_prod FROM PRODUC WHERE ProdCodAlt = ?", alternateAt(500));
    expectIndex(db, "TProdMiniBench:plan:2", "EXPLAIN SELECT Cod_prod FROM LOTES WHERE LoteCod = ?", "881000500B1");
  }
}
BENCHMARK(BM_LookupsGoByIndex)->Iterations(1);

// START, the product read with its lock and the load down to the grid's
// rows; the close, which lets the lock go, is not counted.
void BM_OpenToTheGrid(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto& db = db::Default();
  int i = 0;
  long long statements = 0;
  for (auto _ : state) {
    const long long before = db.statementCount();
    ProdMiniForm form(productAt(i++ * 7919 % kProducts));
    form.start();
    if (form.open() != MoveResult::Moved || form.gridRows() != 3) throw std::runtime_error("TProdMiniBench: not opened");
    statements += db.statementCount() - before;
    state.PauseTiming();
    form.close();
    state.ResumeTiming();
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
}
BENCHMARK(BM_OpenToTheGrid)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Times `timed` on a form opened each time on another product, with one
// field typed and `ready` done first; the form's close is timed with it
// when `closeTimed`, and the statements timed are counted.
template <class Ready, class Timed>
void onATypedForm(benchmark::State& state, const char* control, Ready ready, Timed timed, bool closeTimed) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto& db = db::Default();
  int i = 0;
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ProdMiniForm form(productAt(i * 7919 % kProducts));
    form.start();
    form.open();
    form.type(control, control == std::string(prodmini::kPacking) ? std::to_string(i % 90 + 2)
                                                                   : "GUARDADO " + std::to_string(i));
    ++i;
    ready(form);
    const long long before = db.statementCount();
    state.ResumeTiming();
    timed(form);
    if (closeTimed) form.close();
    state.PauseTiming();
    statements += db.statementCount() - before;
    if (!closeTimed) form.close();
    state.ResumeTiming();
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
}

void intoTheGrid(ProdMiniForm& form) {
  if (form.enter(prodmini::kGrid) != MoveResult::Moved) throw std::runtime_error("TProdMiniBench: not saved");
}

// One save: the sweep from the changed description into the grid, with
// the owners of the alternate code looked up again.
void BM_SaveIntoTheGrid(benchmark::State& state) {
  onATypedForm(state, prodmini::kDescription, [](ProdMiniForm&) {}, intoTheGrid, false);
}
BENCHMARK(BM_SaveIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The transaction end of a save kept on the way into the grid: the row
// read again under its lock and checked against what the form read, the
// owners of the alternate code looked up again, the update of the fields
// the person changed, the commit and the row given up. Beside it,
// PGrabProd (the owners looked up again and the update) and the commit,
// the row given up as the form closes: what the transaction end did
// before it checked. The difference is what the check costs.
void BM_TransactionEndWithItsCheck(benchmark::State& state) {
  onATypedForm(
      state, prodmini::kPacking, intoTheGrid,
      [](ProdMiniForm& form) {
        form.close();
        if (form.pendingWrite()) throw std::runtime_error("TProdMiniBench: not stored");
      },
      false);
}
BENCHMARK(BM_TransactionEndWithItsCheck)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_TransactionEndWriteAlone(benchmark::State& state) {
  onATypedForm(
      state, prodmini::kPacking, [](ProdMiniForm&) {},
      [](ProdMiniForm& form) {
        bool saved = false;
        products::form::PGrabProd(form.product(), false, saved);
        if (!saved || db::Default().commit() != db::kOk) throw std::runtime_error("TProdMiniBench: not stored");
      },
      true);
}
BENCHMARK(BM_TransactionEndWriteAlone)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
