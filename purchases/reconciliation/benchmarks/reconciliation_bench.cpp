// What the reconciliation's follow-ups cost on the server: the comparison
// and credit note of a 300-line invoice against its 300-line delivery note
// and two more delivery notes of the order (every line agreeing, and every
// line differing so that each gives a quantity and a price line with their
// texts), without drawing; and one delivery visit into a run, empty or
// already holding 5,000 stops. The database comes from
//   NAX_BENCH_PG   e.g. pg:host=/tmp/naxpg-dev dbname=naxbench user=postgres
// holding the program's schema (nax-admin init); the benchmark writes its
// own documents there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "purchases/reconciliation/delivery_visit.h"
#include "purchases/reconciliation/invoice_credit_note.h"

using namespace nax;
using namespace nax::purchases::reconciliation;
using nax::testing::must;

namespace {

constexpr int kSupplier = 990021;
constexpr int kLines = 300;
constexpr int kOrder = 990021;
// Invoices 1 (agreeing) and 2 (differing) against delivery notes 1 and 2,
// each with two more delivery notes of its order.
const Date kVisitToday = Date::ymd(2026, 12, 23);

void documents(db::Connection& db, int set, const char* invoicePrice) {
  auto& head = db.stmt("bench:head",
                       "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, "
                       "CDocuDto1, CDocuDto2, CDocuAfcTi, CDocuAfcNr, CarpTipo, CarpNro) "
                       "VALUES (?, ?, ?, ?, 0, 1, 0, 0, ?, ?, '', 0)");
  auto& line = db.stmt("bench:line",
                       "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CPrecio, "
                       "CDocuNetoL, CDocuDescL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 2, 22, 1, -1)");
  const int order = kOrder + set;
  const int delivery = set * 10, invoice = set * 10;
  must(head.exec("ORDC", order, kSupplier, Date::ymd(2026, 12, 1), "", 0), "order");
  must(head.exec("REMI", delivery, kSupplier, Date::ymd(2026, 12, 10), "ORDC", order), "delivery note");
  must(head.exec("REMI", delivery + 1, kSupplier, Date::ymd(2026, 12, 11), "ORDC", order), "delivery note");
  must(head.exec("REMI", delivery + 2, kSupplier, Date::ymd(2026, 12, 12), "ORDC", order), "delivery note");
  must(head.exec("FC", invoice, kSupplier, Date::ymd(2026, 12, 15), "REMI", delivery), "invoice");
  for (int i = 1; i <= kLines; ++i) {
    const Decimal product(990021000LL + i);
    must(line.exec("REMI", delivery, kSupplier, i, product, Decimal(6), Decimal(5), Decimal(30)), "line");
    must(line.exec("REMI", delivery + 1, kSupplier, i, product, Decimal(1), Decimal(5), Decimal(5)), "line");
    must(line.exec("REMI", delivery + 2, kSupplier, i, product, Decimal(1), Decimal(5), Decimal(5)), "line");
    const Decimal price(invoicePrice);
    const Decimal qty = set == 1 ? Decimal(8) : Decimal(10);
    must(line.exec("FC", invoice, kSupplier, i, product, qty, price, qty * price), "line");
  }
}

void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FC' AND Nro_acreed = ?");
  must(have.exec(kSupplier), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:supplier", "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (?, 'PROVEEDOR DE PRUEBA')")
           .exec(kSupplier),
       "supplier");
  must(db.stmt("bench:subfam", "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamProdAj, ORDCActua) VALUES (99, 21, ?, 'S')")
           .exec(Decimal(990021999)),
       "subfamily");
  auto& product = db.stmt("bench:product",
                          "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_COD_P) "
                          "VALUES (?, ?, 99, 21, 'BENCH')");
  for (int i = 1; i <= kLines; ++i)
    must(product.exec(Decimal(990021000LL + i), "ARTICULO " + std::to_string(i)), "product");
  must(product.exec(Decimal(990021999), "AJUSTE DE PRECIO"), "product");
  for (int branch : {0, 1})
    must(db.stmt("bench:counter", "INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('NCRE', ?, 990000000)")
             .exec(branch),
         "counter");
  documents(db, 1, "5");  // 8 at 5 against 6 + 1 + 1 at 5: agreeing
  documents(db, 2, "6");  // 10 at 6: a quantity and a price line each
  // A run of 5,000 stops on the visit day of the fixed clock.
  const Date day = Date::ymd(2026, 12, 24);
  must(db.stmt("bench:run", "INSERT INTO ENVIOS (EnviFecha, CamiCod, HoraCod, EnviStatus, EnviUltLin) "
                            "VALUES (?, 4, 12, 1, 5000)")
           .exec(day),
       "run");
  auto& stop = db.stmt("bench:stop",
                       "INSERT INTO ENVILIN (EnviFecha, CamiCod, HoraCod, EnviLin, EnviLStat, EnviSocio, EnviAsoSis) "
                       "VALUES (?, 4, 12, ?, -1, ?, 4)");
  for (int l = 1; l <= 5000; ++l) must(stop.exec(day, l, kSupplier), "stop");
  must(db.commit(), "commit");
}

void compare(benchmark::State& state, int set, bool expectNote) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  Clock::setFixed({Date::ymd(2026, 12, 24), 10, 0, 0});
  const long long before = db::Default().statementCount();
  for (auto _ : state) {
    const CreditNoteAnalysis a = compareInvoiceWithDelivery("FC", set * 10, kSupplier, "REMI", set * 10);
    if (a.noteMade != expectNote) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(a.total);
  }
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}

void BM_CreditNote300LinesAgreeing(benchmark::State& state) { compare(state, 1, false); }
BENCHMARK(BM_CreditNote300LinesAgreeing)->Unit(benchmark::kMillisecond);

void BM_CreditNote300LinesAllDiffering(benchmark::State& state) { compare(state, 2, true); }
BENCHMARK(BM_CreditNote300LinesAllDiffering)->Unit(benchmark::kMillisecond);

// One purchase-side visit (a new stop each time) into the run of hour slot
// `range(0)`: 11 starts empty, 12 holds 5,000 stops.
void BM_OneVisit(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  // The visit day stands still; the time of day is the station's, so the
  // audit lines of one run never meet those of an earlier one.
  Clock::reset();
  const DateTime now = Clock::now();
  Clock::setFixed({kVisitToday, now.hour, now.minute, now.second, now.millisecond});
  const long long before = db::Default().statementCount();
  int n = 0;
  for (auto _ : state) {
    Clock::advance(1);  // the station's clock moves on between visits
    std::string address;
    int department = 0, locality = 1, line = 0, slot = static_cast<int>(state.range(0));
    Decimal product = 0;
    PGenPVAut(kOriginPurchases, "", "", address, "", "", department, locality, "1", "FC", 10 + (++n % 2), kSupplier,
              line, product, 0, "", "", 0, "", slot);
  }
  state.counters["statements"] =
      static_cast<double>(db::Default().statementCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneVisit)->Arg(11)->Arg(12)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
