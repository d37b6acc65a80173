// What a confirmation costs on the server: PcPrint with control code 0 on
// an invoice of 10, 25 or 50 lines on the VRK site, matched by the site
// edition against five open orders of ten lines, through the final status
// write, the task row and the purchase journal entry; the printout is
// refused at once, as at a station without printer. Each run confirms a
// new invoice; writing it (and clearing the earlier runs' task rows, which
// would make the next one wait for the clock's next second) is not timed. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema and the demo (nax-admin init, nax-admin
// demo: the VRK site, its supplier 502, products and accounts); the
// benchmark adds its orders there the first time. It counts the statements
// and commits of a confirmation (NAX_BENCH_STATEMENTS=1 prints them by id).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>

#include "common/station_context.h"
#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "platform/testing/bench_database.h"
#include "platform/testing/statement_tally.h"
#include "purchases/driver/confirmation_driver.h"

using namespace nax;
using namespace nax::purchases::driver;
using nax::testing::must;

namespace {

constexpr int kSupplier = 502;
constexpr int kFirstOrder = 880001;
constexpr int kOrders = 5;
constexpr int kProducts = 10;
const long long kProduct[kProducts] = {10001000, 10002000, 10003000, 10004000, 10005000,
                                       10006000, 10007000, 10101000, 10102000, 10103000};
int nextInvoice = 880000;

void prepare(db::Connection& db) {
  // The station confirms as ADMIN at branch 1.
  auto& station = db.stmt("bench:station", "SELECT COUNT(*) FROM LOGIN WHERE LogiWkSt = ?");
  must(station.exec(common::stationName()), "station");
  if (station.i(0) == 0)
    must(db.stmt("bench:login", "INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)")
             .exec(common::stationName()),
         "login");
  auto& last = db.stmt("bench:last", "SELECT MAX(CDocuNro) FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro >= 880000");
  must(last.exec(), "last");
  if (last.i(0) > 0) nextInvoice = last.num(0);
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = ?");
  must(have.exec(kFirstOrder), "have");
  const bool ready = have.i(0) > 0;
  have.close();
  if (!ready) {
    const Date ordered = Clock::today().addDays(-30);
    for (int o = 0; o < kOrders; ++o) {
      must(db.stmt("bench:order",
                   "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuMoned, "
                   "CDocuDto1, CDocuDto2, SucuCod, CDocuDepos, Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuVale, "
                   "CDocuAfcTi, CDocuAfcNr) VALUES ('ORDC', ?, ?, ?, 0, 1, 1, 0, 0, 1, 1, 0, 0, '', 0, '', '', 0)")
               .exec(kFirstOrder + o, kSupplier, ordered.addDays(o)),
           "order");
      for (int l = 1; l <= kProducts; ++l) {
        must(db.stmt("bench:orderLine",
                     "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
                     "CDocuDescL, CDocuBoniL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, CDocuCantB) "
                     "VALUES ('ORDC', ?, ?, ?, ?, 100000, 10, 0, 0, 2, 22, 1, 0, 0, 0)")
                 .exec(kFirstOrder + o, kSupplier, l, Decimal(kProduct[l - 1])),
             "order line");
        must(db.stmt("bench:expects",
                     "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, "
                     "CEntrAsoNr, CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
                     "VALUES ('ORDC', ?, ?, ?, ?, 'ORDC', ?, ?, 100000, 0, 0, ?, 0, '')")
                 .exec(kFirstOrder + o, kSupplier, l, ordered, kFirstOrder + o, l, Decimal(kProduct[l - 1])),
             "expected");
      }
    }
  }
  must(db.commit(), "commit");
}

// A new unconfirmed invoice of `lines` lines naming the first order, each
// product in turn.
int writeInvoice(db::Connection& db, int lines) {
  const int number = ++nextInvoice;
  must(db.stmt("bench:invoice",
               "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuMoned, "
               "CDocuDto1, CDocuDto2, SucuCod, CDocuDepos, Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuVale, "
               "CDocuAfcTi, CDocuAfcNr, CDocuNeto, CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, CDocuComet, "
               "C_NCRF_Nro, CDocuCodIv, CDocuPorIv) VALUES ('FC', ?, ?, ?, -1, 0, 1, 0, 0, 1, 1, 0, 0, '', 0, '', "
               "'ORDC', ?, ?, ?, ?, ?, ?, 0, 0, 2, 22)")
           .exec(number, kSupplier, Clock::today(), kFirstOrder, Decimal(lines * 10), Decimal(lines * 10),
                 Decimal(lines) * Decimal("2.2"), Decimal(lines) * Decimal("12.2"), Decimal(lines) * Decimal("12.2")),
       "invoice");
  for (int l = 1; l <= lines; ++l)
    must(db.stmt("bench:invoiceLine",
                 "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
                 "CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CDocuCantF, "
                 "CDocuCantB, CLogCantid, OrdcLin) VALUES ('FC', ?, ?, ?, ?, 1, 10, 0, 0, 10, 2, 22, 1, -1, 0, 0, 0, 0)")
             .exec(number, kSupplier, l, Decimal(kProduct[(l - 1) % kProducts])),
         "invoice line");
  must(db.commit(), "commit");
  return number;
}

void BM_PcPrintInvoiceOnVrk(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  nax::testing::BenchDatabase* b = nax::testing::benchDatabase(prepare);
  const int lines = static_cast<int>(state.range(0));
  // What is timed is the server's work: the printout does not open.
  print::OutputCapture noPrinter(std::filesystem::temp_directory_path() / "naxconfirmationbench");
  noPrinter.refuseOpen(true);
  nax::testing::StatementTally tally;
  long long statements = 0, commits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int number = writeInvoice(*b->conn, lines);
    // Task rows are keyed to the second: the runs stand in seconds of
    // their own, as confirmations at stations do, not waiting for the
    // clock.
    must(b->conn->stmt("bench:tasks", "DELETE FROM COBOL WHERE TaskVTipo = 'FC' AND TaskVNro >= 880000").exec(),
         "tasks");
    must(b->conn->commit(), "commit");
    b->messages.clear();
    tally.clear();
    b->conn->setStepHook(&tally);
    const long long before = b->conn->statementCount();
    state.ResumeTiming();
    int code = 0, status = -1;
    PcPrint("FC", number, kSupplier, code, status);
    state.PauseTiming();
    statements += b->conn->statementCount() - before;
    commits += tally.commits();
    b->conn->setStepHook(nullptr);
    state.ResumeTiming();
    if (status != 0) state.SkipWithError("not confirmed");
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
  state.counters["commits"] = benchmark::Counter(static_cast<double>(commits) / state.iterations());
  if (nax::testing::StatementTally::wanted())
    tally.print(std::cerr, "BM_PcPrintInvoiceOnVrk/" + std::to_string(lines) + " (one invoice)");
}
BENCHMARK(BM_PcPrintInvoiceOnVrk)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
