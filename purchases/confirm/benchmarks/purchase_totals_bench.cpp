// What a purchase document's totals and a number cost on the server:
// PCAjust on an unconfirmed invoice of 50 lines, and PCSumDNu skipping 20
// numbers already used. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/document_totals.h"

using namespace nax;
using namespace nax::purchases::confirm;
using nax::testing::must;

namespace {

constexpr int kSupplier = 990001;
constexpr int kInvoice = 990001;
// The counter's starting value. Numbers 500001 to 500020 are stored as used, so the first free one
// is 500021.
constexpr int kCounterBase = 500000;

// Fills the database once. The header alone is looked for, and it can stand for the whole set
// because header, lines, counter and used numbers share the single commit at the end.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCBN' AND Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:head",
               "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuCrUsu, CDocuComet) "
               "VALUES ('FCBN', ?, ?, ?, -1, 1, 0)")
           .exec(kInvoice, kSupplier, Date::ymd(2024, 5, 20)),
       "header");
  auto& line = db.stmt("bench:line",
                       "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, CPrecio, CDocuCanti, "
                       "CDocuDescL, CDocuBoniL, CDocuIvaLi, CPor_iva, CDocuCantF) VALUES ('FCBN', ?, ?, ?, -1, ?, ?, ?, ?, 2, ?, 0)");
  // Quantities run from 1 to 50, so the lines differ in amount while price, discounts and VAT rate
  // stay the same.
  for (int i = 1; i <= 50; ++i)
    must(line.exec(kInvoice, kSupplier, i, Decimal("12.3456"), Decimal(i), Decimal(10), Decimal(5), Decimal(22)),
         "line");
  must(db.stmt("bench:counter", "INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('NCBN', 1, ?)")
           .exec(kCounterBase),
       "counter");
  auto& used = db.stmt("bench:used", "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('NCBN', ?, ?)");
  for (int i = 1; i <= 20; ++i) must(used.exec(kCounterBase + i, kSupplier), "used");
  must(db.commit(), "commit");
}

// The document is only prepared once and then totalled again in each iteration, with fresh result
// variables; DoNotOptimize keeps the computed total from being discarded.
void BM_PCAjustUnconfirmed50Lines(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    Decimal net, vat, goods, rounding, total;
    PCAjust("FCBN", kInvoice, kSupplier, Decimal(10), Decimal(5), net, vat, goods, rounding, total);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PCAjustUnconfirmed50Lines)->Unit(benchmark::kMillisecond);

// Times the numbering call alone, from the same counter value each time.
void BM_PCSumDNuSkipping20Used(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  auto& reset = b->conn->stmt("bench:reset", "UPDATE CDSUC SET CDocuLast = ? WHERE CDocuTip = 'NCBN' AND SucuCod = 1");
  for (auto _ : state) {
    // The counter goes back to 500000 with the clock stopped, and is committed before timing
    // resumes. Without the reset, later iterations would not have the same 20 used numbers ahead
    // of them.
    state.PauseTiming();
    must(reset.exec(kCounterBase), "reset");
    must(b->conn->commit(), "commit");
    state.ResumeTiming();
    int number = 0;
    PCSumDNu("NCBN", 1, number);
    // Checks 500000 + 21 = 500021. With any other number the run skipped a different count, so an
    // error is reported in place of a time.
    if (number != kCounterBase + 21) state.SkipWithError("wrong number");
  }
}
BENCHMARK(BM_PCSumDNuSkipping20Used)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
