// The fiscal lookups on the server among the documents of 100,000 members
// (300,000 e-Tickets with three instalments each, 100,000 terminal
// sales): the CFE kind, the CAE of a document and of a terminal sale, and
// the payment form. Each step reads by its key: the benchmark reads the
// server's plan of every lookup on the large tables and stops when one
// scans its table, and counts the statements of a call.
// The database is the one NAX_BENCH_PG names (nax-admin init); the rows are
// written there the first time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "cfe/model/fiscal_lookups.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/testing/bench_database.h"

using namespace nax;
using namespace nax::cfe::model;

namespace {

constexpr int kDocuments = 300000;
constexpr int kSales = 100000;
const Date kFrom = Date::ymd(2026, 1, 1);

int documentAt(int i) { return 1 + i; }

void prepare(db::Connection& db) {
  auto& have = db.stmt("CfeLookupsBench:have", "SELECT COUNT(*) FROM DOCUME WHERE DocuTip = ?");
  nax::testing::must(have.exec("FCCRTB "), "read");
  const long long present = have.i(0);
  have.close();
  if (present == kDocuments) return;
  auto run = [&](const char* sql, auto... args) { nax::testing::must(db.stmt(sql, sql).exec(args...), sql); };
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRT', 'E-TICKET', 101)");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('KTICK', 'E-TICKET', 101)");
  for (const char* type : {"FCCRT", "KTICK"}) {
    run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
        "VALUES (?, ?, ?, 'B', 1, 999999, 90120000194)",
        std::string(type), kFrom, kFrom.addMonths(24));
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
        "CAESUltNum) VALUES (?, 1, ?, ?, 90120000194, 'B', 1, 999999, 0)",
        std::string(type), kFrom, kFrom.addMonths(24));
  }
  db::BulkLoad load(db, 4000, db::BulkLoad::Order::ByStatement);
  for (int i = 0; i < kDocuments; ++i) {
    const Date issued = kFrom.addDays(i % 300);
    db::loadRow(db, "CfeLookupsBench:doc",
                "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod, Nro_deudor) VALUES (?, ?, ?, 1, ?)",
                "FCCRTB ", documentAt(i), issued, 1000 + i / 3);
    for (int k = 1; k <= 3; ++k)
      db::loadRow(db, "CfeLookupsBench:due",
                  "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
                  "DocuPagado) VALUES (?, ?, ?, ?, ?, 'B R', ?, 0)",
                  "FCCRTB ", documentAt(i), issued.addMonths(k), "FCCRTB ", documentAt(i), Decimal("402.13"));
  }
  for (int i = 0; i < kSales; ++i)
    db::loadRow(db, "CfeLookupsBench:sale",
                "INSERT INTO KVENTA (kventip, kvennro, kvenTimeSt, kvensucu) VALUES (?, ?, ?, 1)", "KTICKB ",
                1 + i, DateTime{kFrom.addDays(i % 300), 10, 0, 0, 0, -180});
  load.finish();
  for (const char* t : {"DOCUME", "VENCIM", "KVENTA"}) db.execDirect(std::string("ANALYZE ") + t);
  db.commit();
}

// The server's plan of a lookup, refused when it reads the whole table.
void expectIndex(db::Connection& db, const char* id, const char* sql, const std::string& type, int number) {
  auto& q = db.stmt(id, sql);
  std::string plan;
  for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next()) plan += q.text(0) + "\n";
  q.close();
  std::printf("%s\n%s", sql, plan.c_str());
  if (plan.find("Seq Scan") != std::string::npos) throw std::runtime_error(std::string("CfeLookupsBench: a scan in ") + sql);
}

void BM_LookupsGoByIndex(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto& db = db::Default();
  for (auto _ : state) {
    expectIndex(db, "CfeLookupsBench:plan:1",
                "EXPLAIN SELECT DocuFchEmi, SucuCod FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", "FCCRTB ", 150000);
    expectIndex(db, "CfeLookupsBench:plan:2",
                "EXPLAIN SELECT kvenTimeSt, kvensucu FROM KVENTA WHERE kventip = ? AND kvennro = ?", "KTICKB ", 50000);
    expectIndex(db, "CfeLookupsBench:plan:3",
                "EXPLAIN SELECT DocuFchVto, VencTipo, DocuMonto FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? "
                "AND DocuMonto > 0 ORDER BY DocuFchVto",
                "FCCRTB ", 150000);
  }
}
BENCHMARK(BM_LookupsGoByIndex)->Iterations(1);

// One lookup a call, on documents spread over the table; the statements a
// call runs are counted.
template <class F>
void timeLookup(benchmark::State& state, F lookup) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto& db = db::Default();
  long long statements = 0;
  int i = 0;
  for (auto _ : state) {
    const long long before = db.statementCount();
    lookup(i++ * 7919 % kDocuments);
    statements += db.statementCount() - before;
  }
  db.commit();
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements) / state.iterations());
}

void BM_PgetE2(benchmark::State& state) {
  timeLookup(state, [](int) {
    int code = 0;
    PgetE2("FCCRTB ", code);
    if (code != 101) throw std::runtime_error("CfeLookupsBench: PgetE2");
  });
}
BENCHMARK(BM_PgetE2)->Unit(benchmark::kMicrosecond);

void BM_PgetCAE(benchmark::State& state) {
  timeLookup(state, [](int i) {
    CaeData cae;
    PgetCAE("FCCRTB ", documentAt(i), cae);
    if (cae.caeNro.isZero()) throw std::runtime_error("CfeLookupsBench: PgetCAE");
  });
}
BENCHMARK(BM_PgetCAE)->Unit(benchmark::kMicrosecond);

void BM_PkgetCAE(benchmark::State& state) {
  timeLookup(state, [](int i) {
    CaeData cae;
    PkgetCAE("KTICKB ", 1 + i % kSales, cae);
    if (cae.caeNro.isZero()) throw std::runtime_error("CfeLookupsBench: PkgetCAE");
  });
}
BENCHMARK(BM_PkgetCAE)->Unit(benchmark::kMicrosecond);

void BM_PGetForma(benchmark::State& state) {
  timeLookup(state, [](int i) {
    int form = 0;
    std::string text;
    PGetForma("FCCRTB ", documentAt(i), form, text);
    if (form != 2) throw std::runtime_error("CfeLookupsBench: PGetForma");
  });
}
BENCHMARK(BM_PGetForma)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
