// A paper invoice of a customer order confirmed and posted on PostgreSQL,
// on an ordinary site with stock and cost of sales on: BM_ConfirmAndPost
// runs the confirmation driver with code 1 (matching and stock, the
// confirmation step, then balance, trace note and the sales entry with a
// sales, a stock and a cost line per product line); BM_SalesPosting runs
// the posting steps alone on a confirmed invoice. Each iteration posts a
// new invoice of N lines into the day's entries, which grow with every
// invoice. Run at 5, 20 and 40 lines, with the statements and commits per
// invoice; BM_ConfirmAndPostRelayed runs the same through a relay that
// holds every byte 0.5 ms each way, as a station on a shop's network
// waits for its server. NAX_BENCH_STATEMENTS=1 prints the statement ids of
// one invoice of each run. Needs NAX_TEST_PG (a libpq key=value string of
// a server on a Unix socket); skipped without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/delay_relay.h"
#include "platform/testing/statement_tally.h"
#include "sales/driver/confirm_driver.h"
#include "sales/posting/customer_balance.h"
#include "sales/posting/sales_entry.h"

namespace {

using namespace nax;

struct World {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<db::Connection> conn;
  // The same database through the relay, opened by the first run that asks.
  std::unique_ptr<nax::testing::DelayRelay> relay;
  std::unique_ptr<db::Connection> relayed;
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
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'BENCH')");
    // Sales documents move stock at branch 1.
    run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
    run("INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)");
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
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Com_imputa, Ven_Imputa, Cst_Imputa, ProdIva, StkActua, VenActua, "
        "LoteActua, PiezActua) VALUES (10, 1, ?, ?, ?, 1, 'S', 'S', 'N', 'N')",
        Decimal("1141.001"), Decimal("4111.010"), Decimal("5111.001"));
    // Each product bought ten days ago at 60 a unit, so that its cost of
    // sales is found as a shop's products have it, on its newest movement.
    for (int p = 1; p <= 40; ++p) {
      run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 10, 1)", 1000 + p,
          "PRODUCTO " + std::to_string(p));
      run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
          "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
          "StkMCUSPon, StkMOriCan) VALUES ('COM', 'REMI', ?, 502, 1, 1, ?, ?, 100000, 0, 60, 1, 60, 60, 1.5, 60, 60, "
          "1.5, 100000)",
          p, Clock::today().addDays(-10), 1000 + p);
    }
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_imputa, DeudAdeuda, DeudWindow, DeudWindMN, Deu_ult_li) "
        "VALUES (1001, 'SOCIO', ?, 0, 100000, 100000, 0)",
        Decimal("1131.001"));
    conn->commit();
    return true;
  }

  // A new invoice of `lines` lines with one instalment (confirmed, or at -1
  // as the invoice of a customer order of the same lines), written and
  // committed outside the timing.
  int invoice(int lines, int status = 0) {
    const int number = next++;
    if (status < 0) {
      for (int l = 1; l <= lines; ++l)
        run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, "
            "DocuNetoLi, DocuCantFa) VALUES ('PEDI', ?, ?, ?, 1, 1, 0, 0, 0)",
            number, l, 1000 + l);
      run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuMoneda, DocuFchEmi, DocuStatus, SucuCod, DocuTotal, "
          "DocuPend) VALUES ('PEDI', ?, 1001, 1, ?, 0, 1, 0, 0)",
          number, Clock::today());
    }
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
        "DocuDto2, DocuIva, DocuTotal, DocuPend, DocuNAsie, DocuAfcTip, DocuAfcNro) "
        "VALUES ('FCCR', ?, 1001, 1, ?, ?, 1, 0, 0, ?, ?, ?, 0, ?, ?)",
        number, Clock::today(), status, vat, total, total, status < 0 ? "PEDI" : "", status < 0 ? number : 0);
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, "
        "VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES ('FCCR', ?, ?, 'FCCR', ?, '', ?, 0, 0, 0, 0, 0)",
        number, Clock::today().addDays(10), number, total);
    conn->commit();
    return number;
  }
};

// The connection through a relay that holds each byte 0.5 ms each way;
// null when the server is not on a Unix socket.
db::Connection* relayedConnection(World& w) {
  if (w.relayed) return w.relayed.get();
  const std::string socket = nax::testing::DelayRelay::unixSocketOf(w.database->options().url);
  if (socket.empty()) return nullptr;
  w.relay = std::make_unique<nax::testing::DelayRelay>(socket, std::chrono::microseconds(500));
  db::ConnectOptions o = w.database->options();
  o.url += " host=127.0.0.1 port=" + std::to_string(w.relay->port());
  w.relayed = db::Connection::open(o);
  return w.relayed.get();
}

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

// Times `post` on a new invoice of state.range(0) lines per iteration,
// the invoice written (at `status`) outside the timing, on the direct
// connection or through the relay.
template <class Post>
void measure(benchmark::State& state, const char* name, int status, bool throughRelay, Post post) {
  World* w = world();
  if (!w) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return;
  }
  db::Connection* conn = throughRelay ? relayedConnection(*w) : w->conn.get();
  if (!conn) {
    state.SkipWithError("NAX_TEST_PG names no Unix socket");
    return;
  }
  const int lines = static_cast<int>(state.range(0));
  nax::testing::StatementTally tally;
  long long statements = 0, commits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int number = w->invoice(lines, status);
    const long long before = conn->statementCount();
    tally.clear();
    conn->setStepHook(&tally);
    w->session.connection = conn;
    state.ResumeTiming();
    post(*conn, number);
    state.PauseTiming();
    w->session.connection = w->conn.get();
    conn->setStepHook(nullptr);
    statements += conn->statementCount() - before;
    commits += tally.commits();
    state.ResumeTiming();
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
  state.counters["commits"] = benchmark::Counter(static_cast<double>(commits) / state.iterations());
  state.counters["lines"] = lines;
  if (nax::testing::StatementTally::wanted())
    tally.print(std::cerr, std::string(name) + "/" + std::to_string(lines) + " (one invoice)");
}

void BM_SalesPosting(benchmark::State& state) {
  measure(state, "BM_SalesPosting", 0, false, [](db::Connection& conn, int number) {
    sales::posting::PSaldos("FCCR", number);
    (void)conn.commit();
    sales::posting::PAsiVen2("FCCR", number);
  });
}
BENCHMARK(BM_SalesPosting)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void confirmAndPost(db::Connection& conn, int number) {
  int status = -1;
  sales::driver::PVPrint("FCCR", number, 1, status, "");
  (void)conn.commit();
}

void BM_ConfirmAndPost(benchmark::State& state) { measure(state, "BM_ConfirmAndPost", -1, false, confirmAndPost); }
BENCHMARK(BM_ConfirmAndPost)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_ConfirmAndPostRelayed(benchmark::State& state) { measure(state, "BM_ConfirmAndPostRelayed", -1, true, confirmAndPost); }
BENCHMARK(BM_ConfirmAndPostRelayed)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
