// What the invoice panel's reads and writes cost on the server: the line
// grid's load of an invoice of 2,000 lines (without painting), and the
// line counters of an invoice of 1,000 lines with two texts each. The
// database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/confirm/line_counters.h"
#include "purchases/invoicepanel/invoice_lines.h"

using namespace nax;
using namespace nax::purchases::invoicepanel;
using nax::testing::must;

namespace {

// Both invoices hang on this number, and prepare() looks for existing data by it together with
// type FCBN.
constexpr int kSupplier = 990022;
constexpr int kGridInvoice = 1, kCountedInvoice = 2;
// The sizes are used both to write the documents and to check the results. A database filled
// earlier keeps its rows, so after a change here the old FCBN documents must be removed before
// prepare() writes new ones.
constexpr int kGridLines = 2000, kCountedLines = 1000;

// Writes the two invoices once and returns at once when a header of this supplier is already
// there. The single commit at the end stores header, lines and texts together, so a header found
// later stands for the whole set.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCBN' AND Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:supplier", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PROVEEDOR DE PRUEBA')")
           .exec(kSupplier),
       "supplier");
  // Both counters start at 0 although lines and texts follow, so the header does not hold the
  // numbers the counter benchmark expects.
  auto& head = db.stmt("bench:head",
                       "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, "
                       "CDocuUltLi, CLinTUltNr) VALUES ('FCBN', ?, ?, ?, -1, 1, 0, 0)");
  auto& line = db.stmt("bench:line",
                       "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
                       "CDocuNetoL, CPor_iva, CDocuIvaLi, CLinFlag, CDocuCantF, Cod_deposi) "
                       "VALUES ('FCBN', ?, ?, ?, ?, 3, ?, ?, 22, 2, -1, ?, 1)");
  auto& text = db.stmt("bench:text",
                       "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                       "VALUES ('FCBN', ?, ?, ?, ?, ?)");
  for (int invoice : {kGridInvoice, kCountedInvoice}) {
    must(head.exec(invoice, kSupplier, Date::ymd(2026, 12, 1)), "header");
    const int lines = invoice == kGridInvoice ? kGridLines : kCountedLines;
    for (int i = 1; i <= lines; ++i) {
      must(line.exec(invoice, kSupplier, i, Decimal(10001000 + i % 7 * 1000), Decimal("12.5"), Decimal("37.5"),
                     Decimal(lines - i)),
           "line");
      if (invoice == kCountedInvoice) {
        must(text.exec(invoice, kSupplier, i, 2 * i - 1, "Primer texto de la linea " + std::to_string(i)), "text");
        must(text.exec(invoice, kSupplier, i, 2 * i, "Segundo texto de la linea " + std::to_string(i)), "text");
      }
    }
  }
  must(db.commit(), "commit");
}

void BM_GridLoad2000Lines(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  // Taken after the preparation, so its inserts stay out of the statement count.
  const long long before = db::Default().statementCount();
  for (auto _ : state) {
    InvoiceHeader header;
    LoadBookkeeping kept;
    int rows = 0;
    loadInvoiceLines({"FCBN", kGridInvoice, kSupplier}, header, kept, [&](const InvoiceLineRow&) { ++rows; });
    if (rows != kGridLines) state.SkipWithError("not every line loaded");
    benchmark::DoNotOptimize(rows);
  }
  // Statements per load, averaged over the iterations.
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridLoad2000Lines)->Unit(benchmark::kMillisecond);

void BM_LineCounters1000LinesWithTexts(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  const long long before = db::Default().statementCount();
  for (auto _ : state) {
    // Set to zero on each pass, so values left from the pass before cannot satisfy the check.
    int lastLine = 0, lastText = 0, result = 0;
    purchases::confirm::PcFixUlt("FCBN", kCountedInvoice, kSupplier, lastLine, lastText, result);
    // With two texts a line the last text number is twice the last line: 1000 and 2000.
    if (lastLine != kCountedLines || lastText != 2 * kCountedLines) state.SkipWithError("wrong counters");
    benchmark::DoNotOptimize(lastText);
  }
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineCounters1000LinesWithTexts)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the namespaces because it defines main, which must be global.
BENCHMARK_MAIN();
