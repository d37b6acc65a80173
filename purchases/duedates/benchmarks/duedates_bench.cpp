// What the purchase due dates cost on the server: PcModVto splitting one
// instalment of an invoice of twelve, and the load of the payment viewer
// for a payment that paid 2,000 instalments. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/duedates/instalment_lists.h"
#include "purchases/duedates/instalment_replacement.h"

using namespace nax;
using namespace nax::purchases::duedates;
using nax::testing::must;

namespace {

constexpr int kSupplier = 990018;
constexpr int kInvoice = 990018;
constexpr int kPayment = 990018;
constexpr int kPaidDocuments = 200, kPaidPerDocument = 10;
const Date kIssue = Date::ymd(2024, 1, 10);
const Date kSplitDue = Date::ymd(2024, 6, 10);

void instalment(db::Connection& db, const char* type, int number, const Date& due, const char* asoTip, int asoNr,
                const Decimal& amount, const Decimal& paid) {
  must(db.stmt("bench:vto",
               "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
               "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
               "VALUES (?, ?, ?, ?, ?, ?, 'CRE', ?, ?, 3, 0, 0, 0)")
           .exec(type, number, kSupplier, due, asoTip, asoNr, amount, paid),
       "instalment");
}

void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:acreed", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PROVEEDOR DE PRUEBA')")
           .exec(kSupplier),
       "supplier");
  auto& head = db.stmt("bench:head",
                       "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES (?, ?, ?, ?)");
  // The invoice of twelve monthly instalments whose sixth is split.
  must(head.exec("FCBN", kInvoice, kSupplier, kIssue), "invoice");
  for (int m = 1; m <= 12; ++m)
    instalment(db, "FCBN", kInvoice, kIssue.addMonths(m), "FCBN", kInvoice, Decimal(100), Decimal(0));
  // The payment's application rows on ten instalments of each of 200
  // invoices, beside those invoices' own instalments.
  must(head.exec("PABN", kPayment, kSupplier, kIssue), "payment");
  for (int d = 1; d <= kPaidDocuments; ++d) {
    must(head.exec("FCBN", d, kSupplier, kIssue), "paid invoice");
    for (int m = 1; m <= kPaidPerDocument; ++m) {
      instalment(db, "FCBN", d, kIssue.addMonths(m), "FCBN", d, Decimal(100), Decimal(0));
      instalment(db, "FCBN", d, kIssue.addMonths(m).addDays(1), "PABN", kPayment, Decimal(0), Decimal(100));
    }
  }
  must(db.commit(), "commit");
}

// The instalment back as it stood: the split's two rows gone, the old one
// written again.
void restore(db::Connection& db) {
  must(db.stmt("bench:reset",
               "DELETE FROM CVENCI WHERE CDocuTip = 'FCBN' AND CDocuNro = ? AND Nro_acreed = ? AND CDocuFchVt >= ? "
               "AND CDocuFchVt < ?")
           .exec(kInvoice, kSupplier, kSplitDue, kSplitDue.addMonths(1)),
       "reset");
  instalment(db, "FCBN", kInvoice, kSplitDue, "FCBN", kInvoice, Decimal(100), Decimal(30));
  must(db.commit(), "commit");
}

void BM_PcModVtoSplit(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  const PurchaseInstalmentKey key{"FCBN", kInvoice, kSupplier, kSplitDue, "FCBN", kInvoice, "CRE"};
  const NewInstalments in{"CRE", "CRE", kSplitDue.addDays(5), kSplitDue.addDays(20), Decimal(60), Decimal(40)};
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore(*b->conn);
    const long long before = b->conn->statementCount();
    state.ResumeTiming();
    ModVtoResult result = ModVtoResult::Failed;
    PcModVto(key, in, result);
    state.PauseTiming();
    statements += b->conn->statementCount() - before;
    if (result != ModVtoResult::Done) state.SkipWithError("the split was not written");
    state.ResumeTiming();
  }
  state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PcModVtoSplit)->Unit(benchmark::kMillisecond);

void BM_WcVerVAfLoad2000(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    PaidInstalments list = loadPaidInstalments("PABN", kPayment, kSupplier);
    if (list.rows.size() != kPaidDocuments * kPaidPerDocument) state.SkipWithError("wrong number of rows");
    benchmark::DoNotOptimize(list.TotPaga);
  }
}
BENCHMARK(BM_WcVerVAfLoad2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
