// What confirming a paper invoice of a customer order costs on the server:
// PVPrint with code 1, no printer, stock switch "S", an ordinary site, on
// an invoice of N lines billed from an order of N lines with their
// foreseen deliveries (N = 5, 10, 20, 40): the matching, the stock
// movements and the confirmation step, and the posting behind them (on a
// schema without a chart of accounts: the balance and an entry without
// accounts; posting_benchmark.cpp times it on a chart). The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// products and set-up there the first time, and a fresh order and invoice
// per iteration outside the timing.
#include <benchmark/benchmark.h>

#include "common/station_context.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "sales/driver/confirm_driver.h"

using namespace nax;
using nax::testing::must;

namespace {

const std::string kOrder = "PEDI   ", kInvoice = "FCBN   ";
constexpr int kFirstProduct = 990001;
constexpr int kMaxLines = 40;
constexpr int kAccount = 990001;

void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = ?");
  must(have.exec(Decimal(kFirstProduct)), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (!ready) {
    must(db.stmt("bench:sub", "INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, VenActua, LoteActua, PiezActua) "
                              "VALUES (99, 1, 'S', 'S', 'N', 'N')")
             .exec(),
         "subfamily");
    auto& p = db.stmt("bench:prod", "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 99, 1)");
    for (int i = 0; i < kMaxLines; ++i)
      must(p.exec(Decimal(kFirstProduct + i), "PRODUCTO DE PRUEBA " + std::to_string(i)), "product");
    must(db.stmt("bench:acct", "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_corred) VALUES (?, 'CLIENTE', 1)")
             .exec(kAccount),
         "account");
  }
  // The station, the stock switch; rows already there stay.
  db.stmt("bench:station", "INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod, WkstRemoto) VALUES (?, 1, 1, 'N')")
      .tryExec(common::stationName());
  db.stmt("bench:implim", "INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')").tryExec();
  db.stmt("bench:sisimp", "INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')").tryExec();
  db.stmt("bench:sisuc", "INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)").tryExec();
  must(db.commit(), "commit");
}

int nextNumber(db::Connection& db) {
  auto& q = db.stmt("bench:next", "SELECT MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?");
  must(q.exec(kInvoice), "next");
  int n = q.num(0) + 1;
  q.close();
  return n;
}

// An order of `lines` lines, each foreseen in full, and its invoice.
void documents(db::Connection& db, int number, int lines) {
  auto& h = db.stmt("bench:head",
                    "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuMoneda, Nro_deudor, "
                    "DocuStatus, SucuCod, DocuPend, DocuTotal, DocuCorr, DocuForm, DocuDto1, DocuDto2, CarpTipo, "
                    "CarpNro, DocuStatDG, PediNro) VALUES (?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, 0, 0, 0, 0, '', 0, 0, 0)");
  const Date day = Date::ymd(2026, 12, 10);
  const Decimal total(100 * lines);
  must(h.exec(kOrder, number, day, "", 0, kAccount, 0, total, total), "order");
  must(h.exec(kInvoice, number, day, kOrder, number, kAccount, -1, total, total), "invoice");
  auto& l = db.stmt("bench:line",
                    "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, "
                    "DocuNetoLi, DLinVend, DocuCantFa) VALUES (?, ?, ?, ?, 1, ?, 0, ?, 0, 0)");
  auto& e = db.stmt("bench:entreg",
                    "INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, "
                    "EntrCantRe, EntrCantFa, EntrProd) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?)");
  for (int i = 1; i <= lines; ++i) {
    const Decimal product(kFirstProduct + i - 1);
    must(l.exec(kOrder, number, i, product, Decimal(4), Decimal(100)), "order line");
    must(l.exec(kInvoice, number, i, product, Decimal(4), Decimal(100)), "invoice line");
    must(e.exec(kOrder, number, i, day, kOrder, number, Decimal(4), product), "foreseen");
  }
  must(db.commit(), "documents");
}

void BM_PVPrintCode1OrderInvoice(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  db::Connection& db = *nax::testing::benchDatabase(prepare)->conn;
  const int lines = static_cast<int>(state.range(0));
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int number = nextNumber(db);
    documents(db, number, lines);
    const long long before = db.statementCount();
    state.ResumeTiming();
    int status = -1;
    sales::driver::PVPrint(kInvoice, number, 1, status, "");
    must(db.commit(), "commit");
    state.PauseTiming();
    statements = db.statementCount() - before;
    if (status != 0) state.SkipWithError("not confirmed");
    state.ResumeTiming();
  }
  state.counters["statements"] = static_cast<double>(statements);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_PVPrintCode1OrderInvoice)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
