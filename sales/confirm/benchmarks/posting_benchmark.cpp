// The posting of a confirmed paper invoice on PostgreSQL: the customer's
// balance and window with its trace note, then the sales entry with cost
// of sales on (a sales, a stock and a cost line per product line, the
// customer and the VAT). Each iteration posts a new invoice of N lines
// into the day's entries, which grow with every invoice, so a cost that
// rose with the entries' earlier lines would show as a rising time. Run at
// 10, 20 and 40 lines: the time per line stays flat. Needs NAX_TEST_PG (a
// libpq key=value string of a server); skipped without it.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "sales/confirm/customer_balance.h"
#include "sales/confirm/sales_entry.h"

namespace {

using namespace nax;

struct World {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
  int next = 1;

  template <class... A>
  void run(const std::string& sql, const A&... args) {
    auto& st = conn->stmt(sql, sql);
    if (st.tryExec(args...) != db::kOk) throw std::runtime_error(sql + ": " + st.lastError());
  }

  bool open() {
    if (!nax::testing::TestDatabase::postgresAvailable()) return false;
    database = std::make_unique<nax::testing::TestDatabase>(db::Engine::PostgreSQL, true);
    conn = database->connect();
    session.connection = conn.get();
    session.messages = &messages;
    session.settings.set("station", "BENCH01");
    setSession(&session);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('BENCH01', 1, 1)");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, 'DOLARES')");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, ?, ?)",
        Clock::today().addDays(-1), Decimal(40), Decimal(40), Decimal(40));
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip) VALUES (113, 'DEUDORES', 1, '')");
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 113)", Decimal("1131.001"));
    for (auto [purpose, account] : {std::pair{7, "4111.080"}, std::pair{8, "5132.001"}, std::pair{11, "6199.001"}})
      run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa, Cod_sector, Cod_seccio) VALUES (0, ?, ?, 0, 0)",
          purpose, Decimal(account));
    run("INSERT INTO CONPRE (Con_pre, DeFecAS) VALUES (0, ?)", Clock::today().addDays(-40));
    run("INSERT INTO PREFVE (PrefCod, PrefSepDes, PrefCstVta, PrefDevoSa, PrefAsient) VALUES (0, 'N', 'S', 'S', 'D')");
    run("INSERT INTO SPRF (SPrfCod, PrefCriter, SPrfAbrDsc, SPrfAsient) VALUES (0, 'POND', '', 'D')");
    run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'IVA BASICO')");
    run("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (1, 'IV', ?)", Decimal("21411"));
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (1, ?, 22, 22, 22)",
        Date::ymd(2000, 1, 1));
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Com_imputa, Ven_Imputa, Cst_Imputa, ProdIva) VALUES (10, 1, ?, ?, ?, 1)",
        Decimal("1141.001"), Decimal("4111.010"), Decimal("5111.001"));
    for (int p = 1; p <= 40; ++p)
      run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 10, 1)", 1000 + p,
          "PRODUCTO " + std::to_string(p));
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_imputa, DeudAdeuda, DeudWindow, DeudWindMN, Deu_ult_li) "
        "VALUES (1001, 'SOCIO', ?, 0, 100000, 100000, 0)",
        Decimal("1131.001"));
    conn->commit();
    return true;
  }

  // A new confirmed invoice of `lines` lines with one instalment, written
  // and committed outside the timing.
  int invoice(int lines) {
    const int number = next++;
    Decimal net = 0;
    for (int l = 1; l <= lines; ++l) {
      const Decimal amount = Decimal(100 + l) + Decimal("0.37");
      net += amount;
      run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, DocuDescLi, "
          "DocuBoniLi, DLinList, Por_iva, DLinPlazo, LogCosMN, LogCosMO, LogCosUS, Precio2) "
          "VALUES ('FCCR', ?, ?, ?, 1, ?, ?, 0, 0, 0, 22, 0, 60, 60, ?, 0)",
          number, l, 1000 + l, amount, amount, Decimal("1.5"));
    }
    const Decimal vat = (net * Decimal(22) / Decimal(100)).round(2), total = net + vat;
    run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuMoneda, DocuFchEmi, DocuStatus, SucuCod, DocuDto1, "
        "DocuDto2, DocuIva, DocuTotal, DocuPend, DocuNAsie) VALUES ('FCCR', ?, 1001, 1, ?, 0, 1, 0, 0, ?, ?, ?, 0)",
        number, Clock::today(), vat, total, total);
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCR', ?, ?, 'FCCR', ?, '', ?, 0, 0, 0, 0, 0)",
        number, Clock::today().addDays(10), number, total);
    conn->commit();
    return number;
  }
};

World* world() {
  static std::unique_ptr<World> w;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto fresh = std::make_unique<World>();
    if (fresh->open()) w = std::move(fresh);
  }
  return w.get();
}

void BM_SalesPosting(benchmark::State& state) {
  World* w = world();
  if (!w) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return;
  }
  const int lines = static_cast<int>(state.range(0));
  long long statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int number = w->invoice(lines);
    const long long before = w->conn->statementCount();
    state.ResumeTiming();
    sales::confirm::PSaldos("FCCR", number);
    w->conn->commit();
    sales::confirm::PAsiVen2("FCCR", number);
    statements += w->conn->statementCount() - before;
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
  state.counters["lines"] = lines;
}
BENCHMARK(BM_SalesPosting)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
