// What the invoice assembly and the deletion cost on the server: an FCRE
// assembled from a 500-line delivery note (chooser and prompt faked, every
// pending quantity taken), and the deletion of an unconfirmed 500-line
// document with a text on each line. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/purchase_deletion.h"

using namespace nax;
using namespace nax::purchases::assembly;
using nax::testing::must;

namespace {

constexpr int kSupplier = 990032;
// The delivery note shares its number with the supplier, which is harmless as they are separate
// columns. Each benchmark writes under an FCRE number of its own, so clearing one leaves the
// other's document and the note alone.
constexpr int kNote = 990032, kInvoice = 990033, kDeleted = 990034;
constexpr int kLines = 500;

void line(db::Connection& db, const char* type, int number, int l) {
  must(db.stmt("bench:line",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
               "Cod_deposi, CDocuIvaLi, CPor_iva, CDocuBoniL, CDocuDescL, CLinFlag, CDocuNetoL, OrdcTip, OrdcNro, "
               "OrdcLin) VALUES (?, ?, ?, ?, ?, 2, 10, 1, 2, 22, 0, 0, -1, 20, '', 0, 0)")
           .exec(type, number, kSupplier, l, Decimal(1000 + l)),
       "line");
}

// A status of 0 or more stands for a confirmed document and -1 for an unconfirmed one. The amounts
// stay 0 whatever the lines hold.
void header(db::Connection& db, const char* type, int number, int status) {
  must(db.stmt("bench:head",
               "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, SucuCod, CDocuMoned, "
               "CDocuDto1, CDocuDto2, CDocuDepos, cOrdPerfil, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, "
               "CDocuPend) VALUES (?, ?, ?, ?, ?, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0)")
           .exec(type, number, kSupplier, Date::ymd(2026, 3, 1), status),
       "header");
}

// The supplier's row marks the data as present. It is committed together with the note, its lines
// and its due dates, so finding it means the rest was stored too.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:acreed", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PROVEEDOR DE PRUEBA')")
           .exec(kSupplier),
       "supplier");
  header(db, "REMI", kNote, 0);
  for (int l = 1; l <= kLines; ++l) line(db, "REMI", kNote, l);
  // The dates fall on 1 April, 1 May and 1 June 2026. They share profile 0 and so move by the same
  // shift, which keeps the copies on distinct keys.
  for (int m = 1; m <= 3; ++m)
    must(db.stmt("bench:due",
                 "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
                 "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
                 "VALUES ('REMI', ?, ?, ?, 'REMI', ?, 'CRE', 100, 0, 0, 0, 0, 0)")
             .exec(kNote, kSupplier, Date::ymd(2026, 3, 1).addMonths(m), kNote),
         "due date");
  must(db.commit(), "commit");
}

// Deletes FCRE documents only, so the REMI note survives from one iteration to the next. A table
// name cannot be a bound parameter, hence one statement text and one key per table.
void clear(db::Connection& db, int number) {
  for (const char* table : {"CDOCUM", "CDOCUL", "CVENCI", "CLTX"}) {
    const std::string sql =
        std::string("DELETE FROM ") + table + " WHERE CDocuTip = 'FCRE' AND CDocuNro = ? AND Nro_acreed = ?";
    must(db.stmt("bench:clear:" + std::string(table), sql).exec(number, kSupplier), "clear");
  }
  must(db.commit(), "commit");
}

void BM_PArmaFCRE500Lines(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  auto& links = assemblyLinks();
  links.WArmaFCRE = [](std::string&, int&, int&, array& list, int& rows, std::string& processed) {
    // Column 3 holds the pending quantity and column 5 the quantity to invoice, which arrives as
    // 0. Without this copy writeLines would skip every row and the assembly would end with nothing
    // written.
    for (int i = 1; i <= rows; ++i) xset(list, i, 5, list.getDecimal(i, 3));
    processed = "S";
  };
  // Any number above 0 lets the assembly go on; 0 would end it as a prompt left without an answer.
  links.WpideNroFCRE = [](int&, int&, int& number) { number = kInvoice; };
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous iteration's invoice must go first, or its number would already be taken and its
    // line keys would collide.
    clear(*b->conn, kInvoice);
    const long long before = b->conn->statementCount();
    state.ResumeTiming();
    PArmaFCRE("REMI", kNote, kSupplier);
    state.PauseTiming();
    // The difference is taken before the checking query below runs, so neither that query nor the
    // clearing is counted.
    statements += b->conn->statementCount() - before;
    auto& n = b->conn->stmt("bench:count", "SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'FCRE' AND CDocuNro = ? "
                                           "AND Nro_acreed = ?");
    // PArmaFCRE returns nothing, even when it stops early, so the 500 stored lines are what shows
    // that the full work was measured.
    if (n.exec(kInvoice, kSupplier) != db::kOk || n.i(0) != kLines) state.SkipWithError("the invoice was not written");
    state.ResumeTiming();
  }
  state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
// The fixed count bounds the untimed clearing and checking as well as the measured work.
BENCHMARK(BM_PArmaFCRE500Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PDelORDC500LinesWithTexts(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clear(*b->conn, kDeleted);
    // Deletion consumes its document, so each iteration builds a new one: a header, 500 lines and
    // 500 texts, 1001 rows in all.
    header(*b->conn, "FCRE", kDeleted, -1);
    for (int l = 1; l <= kLines; ++l) {
      line(*b->conn, "FCRE", kDeleted, l);
      must(b->conn->stmt("bench:text", "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, "
                                       "CLinTexto) VALUES ('FCRE', ?, ?, ?, ?, 'texto de la linea')")
               .exec(kDeleted, kSupplier, l, l),
           "text");
    }
    // Committing here keeps the cost of storing the new rows out of the measured deletion.
    must(b->conn->commit(), "commit");
    const long long before = b->conn->statementCount();
    state.ResumeTiming();
    PDelORDC("FCRE", kDeleted, kSupplier, "E");
    state.PauseTiming();
    statements += b->conn->statementCount() - before;
    auto& n = b->conn->stmt("bench:left", "SELECT COUNT(*) FROM CLTX WHERE CDocuTip = 'FCRE' AND CDocuNro = ? AND "
                                          "Nro_acreed = ?");
    if (n.exec(kDeleted, kSupplier) != db::kOk || n.i(0) != 0) state.SkipWithError("the document was not deleted");
    state.ResumeTiming();
  }
  state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PDelORDC500LinesWithTexts)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
