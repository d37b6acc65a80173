// The purchase entry of a 50-line invoice on PostgreSQL: each iteration
// posts a new invoice of 50 lines (two VAT codes, a rounding amount) into
// the day's purchase entry, which grows with every invoice, so a cost
// that rose with the entry's earlier lines would show as a rising time.
// Run at 10, 50 and 100 lines: the time per line stays flat. Needs
// NAX_TEST_PG (a libpq key=value string of a server); skipped without it.
#include <benchmark/benchmark.h>

#include <memory>

#include "ledger/purchase_entry.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"

namespace {

using namespace nax;

// Holds what the whole benchmark run shares: the test database, its connection, the session and
// the invoice counter. The session keeps bare pointers to conn and messages, so both must live as
// long as it is in use; conn is declared after database and is therefore destroyed before it.
struct World {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
  int next = 1;

  // Returns false before conn is set when no server is available, so a null conn is the mark by
  // which the benchmark skips itself. Otherwise it seeds the accounts, rates and products and
  // commits them.
  bool open() {
    if (!nax::testing::TestDatabase::postgresAvailable()) return false;
    database = std::make_unique<nax::testing::TestDatabase>(db::Engine::PostgreSQL, true);
    conn = database->connect();
    session.connection = conn.get();
    session.messages = &messages;
    session.settings.set("station", "BENCH01");
    setSession(&session);
    // The SQL text doubles as the statement's key, so two different texts never share a statement.
    // A refused insert throws with the text and the error, so nothing is timed on half-seeded
    // tables.
    auto run = [&](const std::string& sql, auto... args) {
      auto& st = conn->stmt(sql, sql);
      if (st.tryExec(args...) != db::kOk) throw std::runtime_error(sql + ": " + st.lastError());
    };
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('BENCH01', 1, 1)");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, 'DOLARES')");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, ?, ?)",
        Clock::today().addDays(-1), Decimal(40), Decimal(40), Decimal(40));
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip) VALUES (211, 'PROVEEDORES', 1, 'PROV')");
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip) VALUES (114, 'MERCADERIAS', 1, '')");
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 211)", Decimal("2111.001"));
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 114)", Decimal("1141.001"));
    run("INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa, Cod_sector, Cod_seccio) VALUES (0, 11, ?, 0, 0)",
        Decimal("6199.001"));
    run("INSERT INTO CONPRE (Con_pre, DeFecAS) VALUES (0, ?)", Clock::today().addDays(-40));
    run("INSERT INTO PREFCO (CPrefCod, CPrefAsien, CPrefPNSol) VALUES (0, 'D', 0)");
    // Code 2 carries 10 percent and account 11512, code 3 carries 22 percent and account 11511,
    // both in force from 2000, well before the invoices' date.
    for (int code : {2, 3}) {
      run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, 'IVA')", code);
      run("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, 'IC', ?)", code,
          Decimal(code == 2 ? "11512" : "11511"));
      run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (?, ?, ?, ?, ?)", code,
          Date::ymd(2000, 1, 1), Decimal(code == 2 ? 10 : 22), Decimal(0), Decimal(code == 2 ? 10 : 22));
    }
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Com_imputa) VALUES (10, 1, ?)", Decimal("1141.001"));
    for (int p = 1; p <= 50; ++p)
      run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 10, 1)", 1000 + p,
          "PRODUCTO " + std::to_string(p));
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa, PrTrIVA) VALUES (77, 'PROVEEDOR', ?, 0)",
        Decimal("2111.001"));
    conn->commit();
    return true;
  }

  // A new 50-line invoice, written and committed outside the timing.
  int invoice(int lines) {
    // The counter runs on across the 10, 50 and 100 line runs, so no two invoices share a number.
    const int number = next++;
    Decimal merchandise = 0;
    auto& line = conn->stmt("b:line",
                            "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuNetoL, "
                            "CDocuIvaLi) VALUES ('FCCR', ?, 77, ?, ?, ?, ?)");
    for (int l = 1; l <= lines; ++l) {
      const Decimal net = Decimal(100 + l) + Decimal("0.37");
      merchandise += net;
      line.tryExec(number, l, 1000 + l, net, l % 2 ? 2 : 3);
    }
    auto& head = conn->stmt("b:head",
                            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuFchEm, SucuCod, "
                            "CDocuDto1, CDocuDto2, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, C_NCRF_Nro, DREL_Inver) "
                            "VALUES ('FCCR', ?, 77, 1, ?, 1, 0, 0, ?, ?, ?, ?, 0, 0)");
    // VAT is a flat 900 whatever the lines hold, and 0.4 is the rounding amount: for ten lines the
    // total is 1058.70 + 900 + 0.4 = 1959.10.
    head.tryExec(number, Clock::today(), merchandise, Decimal("900"), merchandise + Decimal("900.4"), Decimal("0.4"));
    conn->commit();
    return number;
  }
};

World& world() {
  // Static locals are initialised once and in order, so the database is opened and seeded on the
  // first call and then serves all three line counts.
  static World w;
  static bool ready = w.open();
  (void)ready;
  return w;
}

void BM_PurchaseEntryOf50Lines(benchmark::State& state) {
  World& w = world();
  if (!w.conn) {
    state.SkipWithError("NAX_TEST_PG names no PostgreSQL server");
    return;
  }
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const int number = w.invoice(lines);
    state.ResumeTiming();
    nax::ledger::PAsiCom2("FCCR", number, 77);
  }
  // Counts lines, not invoices: 20 iterations of 50 lines are 1000 items, which makes the item
  // rate comparable between line counts.
  state.SetItemsProcessed(state.iterations() * lines);
}
// The iteration count is fixed, so the runs build on each other in a known way: the 100-line run
// starts with 40 invoices already posted.
BENCHMARK(BM_PurchaseEntryOf50Lines)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
