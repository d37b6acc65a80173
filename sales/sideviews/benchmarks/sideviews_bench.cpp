// What the side views' reads cost on the server: the lines of a ticket of
// 500 lines and the papers of a ticket of 200, one statement each, and the
// addenda's read of the document and its note. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own ticket there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "sales/sideviews/addenda.h"
#include "sales/sideviews/ticket.h"

using namespace nax;
using namespace nax::sales::sideviews;
using nax::testing::must;

namespace {

// The seventh character is a blank and part of the key: prepare writes the rows and the benchmarks
// read them with this same constant, so the two always match.
constexpr const char* kTicket = "TICKBN ";
constexpr int kNumber = 990001;

// Writes the ticket, its papers, the document and its notes unless the ticket's header is already
// there. Only the header is counted, so a database that holds it keeps its old rows even when the
// values below are changed.
void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM KVENTA WHERE kventip = ? AND kvennro = ?");
  must(have.exec(kTicket, kNumber), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:head", "INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenobs, kvenTimeSt) "
                             "VALUES (?, ?, 1001, 'CAJA1-0001', 'BENCH', ?)")
           .exec(kTicket, kNumber, DateTime{Date::ymd(2024, 3, 1), 10, 0, 0}),
       "header");
  auto& line = db.stmt("bench:line",
                       "INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvencantid, kvenprecio, "
                       "kvenbonili, kvendtolin, kvenreclin, kPor_iva, kvenplazo, kvenflag, klinmoneda) "
                       "VALUES (?, ?, ?, ?, 3, ?, 10, 5, 2, 22, 3, 'V', 1)");
  for (int i = 1; i <= 500; ++i)
    must(line.exec(kTicket, kNumber, i, Decimal(10003000 + i), Decimal("100.25")), "line");
  auto& paper = db.stmt("bench:paper",
                        "INSERT INTO KPAGO (kventip, kvennro, OpFiTipo, kOpFiNro, kOpFiEmitN, kCod_moned, kOpFiImpor, "
                        "kOpFiVencF) VALUES (?, ?, ?, ?, 1, 1, ?, ?)");
  // Odd numbers become cheques and even ones card slips, 100 of each, with the counter as the
  // paper's number.
  for (int i = 1; i <= 200; ++i)
    must(paper.exec(kTicket, kNumber, i % 2 ? "CHEQUE " : "TARJETA", std::to_string(i), Decimal("10.5"),
                    Date::ymd(2024, 4, 1)),
         "paper");
  must(db.stmt("bench:doc", "INSERT INTO DOCUME (DocuTip, DocuNro, DocuAfcTip, DocuAfcNro, Nro_deudor, DocuStatus, "
                            "DocuTotal, DocuPend, DocuAdenda) VALUES ('ETKBNA ', ?, ?, ?, 1001, 0, 100, 0, 'BENCH')")
           .exec(kNumber, kTicket, kNumber),
       "document");
  // Ten notes with the same text, one for each hour from 8 to 17, so that their times tell them
  // apart.
  for (int h = 8; h < 18; ++h)
    must(db.stmt("bench:memo", "INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto) VALUES ('ETKBNA ', ?, ?, ?)")
             .exec(kNumber, DateTime{Date::ymd(2024, 3, 1), h, 0, 0},
                   "  1001 ETKBNA  990001 G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72"),
         "memo");
  must(db.commit(), "commit");
}

// The rows are prepared before the loop, outside the measured time. The count restarts at zero in
// each pass, and any total but 500 marks the run as an error.
void BM_TicketLines500(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    int n = 0;
    loadTicketLines(kTicket, kNumber, [&](const TicketLine&) { return ++n, true; });
    if (n != 500) state.SkipWithError("wrong line count");
  }
}
BENCHMARK(BM_TicketLines500)->Unit(benchmark::kMillisecond);

void BM_TicketPapers200(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    int n = 0;
    // The expected 200 takes in both paper types; a read narrowed to one of them would count 100
    // and fail the check.
    loadTicketPapers(kTicket, kNumber, "", [&](const TicketPaper&) { return ++n, true; });
    if (n != 200) state.SkipWithError("wrong paper count");
  }
}
BENCHMARK(BM_TicketPapers200)->Unit(benchmark::kMillisecond);

void BM_AddendaRead(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    AddendaView v = loadAddenda("ETKBNA ", kNumber);
    // An empty impact means the note was not found, so the time would not stand for the whole
    // read.
    if (v.impact.empty()) state.SkipWithError("no note");
  }
}
BENCHMARK(BM_AddendaRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
