// What the purchase printout costs on the server: the reads of a 300-line
// order with two texts a line printed in three copies, and the whole
// rendering to PDF of the same order. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own order there the first time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>

#include "kernel/dates_files.h"
#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "platform/testing/bench_database.h"
#include "purchases/output/screens/purchase_print.h"

using namespace nax;
using namespace nax::purchases::output;
using namespace nax::purchases::output::screens;
using nax::testing::must;

namespace {

// prepare looks only for the order's head, so an order already stored keeps its old length when
// kLines changes.
constexpr int kSupplier = 990020, kOrder = 990020, kLines = 300;

// Writes the head first, then the lines with their texts; the commit stands after the last line,
// so the head that a later run looks for is stored along with the whole order.
void prepare(db::Connection& db) {
  // COUNT(*) answers one row even without the order, so must stops here only on a failed read, and
  // a missing order shows as 0.
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = ?");
  must(have.exec(kOrder), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:acreed", "INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed, ProeMail) "
                               "VALUES (?, 'PROVEEDOR DE PRUEBA', '210000000019', 'p@prueba.uy')")
           .exec(kSupplier),
       "supplier");
  db.execDirect("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('ORDC', 'Orden de Compra')");
  db.execDirect("INSERT INTO PREFCO (CPrefCod, CPrefVenci, CPrefEntre, CPrefTexto, CPrefDecim, CPrefViaUn) "
                "VALUES (0, 'S', 'S', 'S', 2, 'COPIA')");
  for (int v = 1; v <= 3; ++v)
    db.stmt("bench:via", "INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, ?, ?)").exec(v, "VIA " +
                                                                                                  std::to_string(v));
  db.execDirect("INSERT INTO CDSUC (CDocuTip, SucuCod, CDSuVias) VALUES ('ORDC', 1, 3)");
  must(db.stmt("bench:head",
               "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, CDocuMoned, CDocuFchEm, CDocuStatu, "
               "cOrdMModo, cOrdMargen, CDocuTotal, DORD_MESES) VALUES ('ORDC', ?, ?, 1, 1, ?, -1, 'O', 25, 1000, 2)")
           .exec(kOrder, kSupplier, Date::ymd(2025, 3, 10)),
       "order");
  auto& line = db.stmt("bench:line",
                       "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag, Cod_prod, CDocuCanti, "
                       "CPrecio, CPor_iva, CDocuNetoL, CDocuDescL, CDocuBoniL, cLinMargen, cLinMModo) "
                       "VALUES ('ORDC', ?, ?, ?, 0, ?, 12, ?, 22, ?, 0, 0, 30, 'O')");
  auto& text = db.stmt("bench:text",
                       "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                       "VALUES ('ORDC', ?, ?, ?, ?, ?)");
  for (int l = 1; l <= kLines; ++l) {
    // 12 units at 10.1255 make 121.506, stored as the line's net 121.51.
    must(line.exec(kOrder, kSupplier, l, Decimal(10000000 + l), Decimal("10.1255"), Decimal("121.51")), "line");
    for (int t = 1; t <= 2; ++t)
      must(text.exec(kOrder, kSupplier, l, 2 * l + t - 2, "Texto " + std::to_string(t) + " de la linea"), "text");
  }
  must(db.commit(), "commit");
}

// The run's reads and drawing for three copies, on a document never sent.
void BM_PrintoutReads300Lines3Copies(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  long long statements = 0;
  for (auto _ : state) {
    // Taken anew in each pass, so prepare's own statements stay out of the figure.
    const long long before = b->conn->statementCount();
    // A twip is 1/1440 inch, so the sides are about 11.69 and 8.27 inches, those of A4.
    print::Document doc("bench", print::PageSetup::fromTwips(16838, 11906), print::Output::File);
    doc.setFilePath(getTempDir() + "ordc_bench_reads.pdf");
    if (!doc.open()) state.SkipWithError("the document did not open");
    drawPurchaseRun(doc, "ORDC", kOrder, kSupplier, 0, 0, "N", PrintProfile{});
    statements += b->conn->statementCount() - before;
    // Three copies need at least a page each, so fewer pages mean that a copy was not drawn.
    if (doc.pageCount() < 3) state.SkipWithError("fewer than three pages");
    state.counters["pages"] = doc.pageCount();
    doc.cancel();
  }
  // The average per pass; both sides become double first, since an integer division would drop the
  // fraction.
  state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintoutReads300Lines3Copies)->Unit(benchmark::kMillisecond);

// The rendering of the same order into its PDF, three counted copies.
void BM_RenderingToPdf300Lines(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  const std::string pdf = getTempDir() + "ordc_bench.pdf";
  for (auto _ : state) {
    bool cancelled = false;
    PCImpPDF("ORDC", kOrder, kSupplier, 0, 5, 0, pdf, cancelled);
    if (cancelled) state.SkipWithError("cancelled");
  }
  // Read after the loop and so outside the measured time: the size is that of the last pass's
  // file, which is then removed.
  state.counters["pdf_bytes"] = static_cast<double>(ReadStringfromFile(pdf).size());
  std::remove(pdf.c_str());
}
BENCHMARK(BM_RenderingToPdf300Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is built, so the variable has to be
  // set before that; offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Lives until main returns, since Qt's fonts need the application object. Qt takes its own
  // options out of argc and argv before the benchmark library reads the rest.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
