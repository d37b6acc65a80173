// What the purchase viewer's reads cost on the server: the lines grid's
// load of a receipt of 1,000 lines with two texts each (without painting),
// and the reads of the line report for one line with its movement and
// lots (without drawing). The
// database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/viewer/line_information.h"
#include "purchases/viewer/purchase_lines.h"

using namespace nax;
using namespace nax::purchases::viewer;
using nax::testing::must;

namespace {

// Supplier and receipt share one number, yet they fill different columns: Nro_acreed and CDocuNro.
constexpr int kSupplier = 990017;
constexpr int kReceipt = 990017;
constexpr int kLines = 1000;
constexpr long long kLotProduct = 990017001;

// Fills the database once. A REBN header of this supplier marks it as prepared, so a later run
// stops after one count. The header is inserted before its lines, but the only commit comes last,
// so the marker is committed together with the rows it vouches for.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'REBN' AND Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:supplier", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PROVEEDOR DE PRUEBA')")
           .exec(kSupplier),
       "supplier");
  must(db.stmt("bench:head",
               "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, CDocuDto1, "
               "CDocuDto2) VALUES ('REBN', ?, ?, ?, 0, 1, 10, 5)")
           .exec(kReceipt, kSupplier, Date::ymd(2024, 5, 20)),
       "header");
  // Three units at 12.5 give the net of 37.5. CLogCantid starts at 0, which makes readMovement
  // return without a query for such a line.
  auto& line = db.stmt("bench:line",
                       "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
                       "CDocuNetoL, CLinFlag, CDocuCantF, CLogCantid, Cod_deposi, OrdcNro) "
                       "VALUES ('REBN', ?, ?, ?, ?, 3, ?, ?, -1, 0, 0, 1, 0)");
  auto& text = db.stmt("bench:text",
                       "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                       "VALUES ('REBN', ?, ?, ?, ?, ?)");
  for (int i = 1; i <= kLines; ++i) {
    must(line.exec(kReceipt, kSupplier, i, Decimal(10001000 + i % 7 * 1000), Decimal("12.5"), Decimal("37.5")),
         "line");
    must(text.exec(kReceipt, kSupplier, i, 1, "Primer texto de la linea " + std::to_string(i)), "text");
    must(text.exec(kReceipt, kSupplier, i, 2, "Segundo texto de la linea " + std::to_string(i)), "text");
  }
  // Line 500 moved stock of a product whose subfamily keeps lots: the
  // report reads its movement and its two lots as well.
  must(db.stmt("bench:subfam", "INSERT INTO SUBFAM (Cod_famili, SFamCod, LoteActua, PiezActua) VALUES (99, 17, 'S', 'N')")
           .exec(),
       "subfamily");
  // Family 99 and subfamily 17 lead to the row above, whose LoteActua 'S' sets lotsKept; without
  // that readLots returns no lots and the report benchmark signals an error.
  must(db.stmt("bench:product", "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, 'LOTE', 99, 17)")
           .exec(Decimal(kLotProduct)),
       "product");
  // The report looks for a movement only when CLogCantid is above 0. The 3 also equals the
  // quantity moved and the two lots of 1.5 together.
  must(db.stmt("bench:stocked", "UPDATE CDOCUL SET Cod_prod = ?, CLogCantid = 3 WHERE CDocuTip = 'REBN' AND CDocuNroLi = 500")
           .exec(Decimal(kLotProduct)),
       "stocked");
  // The stored national average is 11, not 0, so activeCosts keeps the stored costs and no costing
  // replay enters the timing.
  must(db.stmt("bench:move",
               "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
               "StkMLogCan, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkmOrden) "
               "VALUES ('COM', 'REBN', ?, ?, 500, 1, ?, ?, 3, 11, 11, ?, 11, 11, ?, '')")
           .exec(kReceipt, kSupplier, Date::ymd(2024, 5, 20), Decimal(kLotProduct), Decimal("0.27"), Decimal("0.27")),
       "movement");
  for (const char* lot : {"B1", "B2"})
    must(db.stmt("bench:lot",
                 "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, "
                 "LoteProd, StkLCant, StkLBlts) VALUES ('COM', 'REBN', ?, ?, 500, 1, ?, 0, ?, ?, 1)")
             .exec(kReceipt, kSupplier, lot, Decimal(kLotProduct), Decimal("1.5")),
         "lot");
  must(db.commit(), "commit");
}

void BM_LinesGridLoad1000LinesTwoTextsEach(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  // Taken after the preparation, so its inserts stay out of the statements counter.
  const long long before = db::Default().statementCount();
  for (auto _ : state) {
    LinesDocument doc;
    int rows = 0;
    // The callback counts the rows and returns true for each one.
    loadPurchaseLines({"REBN", kReceipt, kSupplier}, doc, [&](const PurchaseLineRow&) { return ++rows > 0; });
    if (rows != kLines) state.SkipWithError("not every line loaded");
    benchmark::DoNotOptimize(rows);
  }
  // Statements per iteration, an average over the run; a load that began to query once per line
  // would show here.
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LinesGridLoad1000LinesTwoTextsEach)->Unit(benchmark::kMillisecond);

void BM_LineReportReadsOneLine(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  const long long before = db::Default().statementCount();
  for (auto _ : state) {
    const PurchaseLineInfo info = gatherPurchaseLineInfo({"REBN", kReceipt, kSupplier}, 500);
    // Guards the figure: a line that is not found returns after the first query and would look
    // fast.
    if (!info.found || !info.movement || info.lots.size() != 2) state.SkipWithError("line, movement or lots not found");
    benchmark::DoNotOptimize(info.unitCost);
  }
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineReportReadsOneLine)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which reads the library's command-line flags and runs the benchmarks registered
// above.
BENCHMARK_MAIN();
