// The national CFE of a 20-line e-Ticket with texts and customer names on
// PostgreSQL: its reads alone (statements per run printed beside the time)
// and the whole printout rendered to PDF; the character-printer template of
// the same document built by xinterpr.
//   NAX_TEST_PG="host=... dbname=postgres user=postgres" QT_QPA_PLATFORM=offscreen build/printing/printing_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/print/document.h"
#include "platform/testing/db_fixture.h"
#include "common/station_context.h"
#include "printing/demo_data.h"
#include "printing/national_cfe.h"
#include "printing/template_printer.h"
#include "printing/screens/printing_screens.h"

namespace {

using namespace nax;

// One seeded database with its connection and session, shared by the three benchmarks. Members are
// destroyed in reverse order, so the connection goes before the database it came from. The session
// keeps raw pointers to its sibling members, so a World must not be moved once it is set up.
struct World {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
  std::string folder;
};

// Builds the world on the first call and hands the same one to later callers, so seeding happens
// once per process and outside the timed loops. Returns null while PostgreSQL is unavailable; each
// benchmark tests for that before its loop.
World* world() {
  static std::unique_ptr<World> w;
  if (w || !nax::testing::TestDatabase::postgresAvailable()) return w.get();
  w = std::make_unique<World>();
  w->database = std::make_unique<nax::testing::TestDatabase>(db::Engine::PostgreSQL, true);
  w->conn = w->database->connect();
  w->session.connection = w->conn.get();
  w->session.messages = &w->messages;
  setSession(&w->session);
  w->folder = (std::filesystem::temp_directory_path() / "naxprint_bench").string();
  std::filesystem::create_directories(w->folder);
  auto& db = *w->conn;
  // The SQL text doubles as the statement's key, so the inserts repeated in the loops below share
  // one key each. Any result but kOk throws with the SQL as its message, so a failed seed cannot
  // pass for a fast benchmark.
  auto run = [&](const std::string& sql, auto... args) {
    if (db.stmt(sql, sql).tryExec(args...) != db::kOk) throw std::runtime_error(sql);
  };
  run("INSERT INTO EMPRES (Cod_empres, Des_empres, Ruc_empres, EmprResolD) VALUES (0, 'COOPERATIVA', "
      "'210000000012', 'Res. 1/2024')");
  // Keyed by the name this machine reports, so the seed fits wherever the benchmark runs.
  run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkstDGIPat) VALUES (?, 1, ?)", common::stationName(), w->folder);
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
  run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, CateTip) VALUES (50, 'CLIENTE', 2)");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRE', 'e-Ticket', 101)");
  // The total agrees with the lines below: 20 lines of 100 at 22 % make 2000 + 440 = 2440.
  run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuMoneda, SucuCod, DocuTotal, DocuDigest, "
      "DocuFirmaF) VALUES ('FCCREA', 1, 50, ?, 1, 1, ?, 'abcdefghijklmnopqrstuvwxyz01', ?)",
      Date::ymd(2024, 3, 3), Decimal("2440.00"), Date::ymd(2024, 3, 3));
  for (int i = 1; i <= 20; ++i) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)", Decimal(1000 + i), "PRODUCTO " + std::to_string(i));
    run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, DocuNetoLi, Por_iva) "
        "VALUES ('FCCREA', 1, ?, ?, 1, 100, 100, 22)", i, Decimal(1000 + i));
    if (i % 2 == 0) run("INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (50, ?, 'NOMBRE DEL CLIENTE')",
                        Decimal(1000 + i));
    if (i % 3 == 0) run("INSERT INTO LINT (DocuTip, DocuNro, DocuNroLin, LinTNro, LinTexto) VALUES ('FCCREA', 1, ?, 1, "
                        "'[TEXTO DE LA LINEA')", i);
  }
  // The demo's template and dictionary.
  const char* fields[][3] = {{"1", "padr(trim(docume.Nom_moneda), 20)", "20"}, {"2", "str(docume.DocuNro, 7)", "7"},
                             {"3", "dtoc(docume.DocuFchEmi)", "8"},           {"4", "padr(docume.Nom_deudor, 30)", "30"},
                             {"5", "_ctx", "11"},                              {"6", "str(doculi.DocuCantid, 8, 2)", "8"},
                             {"7", "padr(prodSinon(), 40)", "40"},             {"8", "str(_neto, 11, 2)", "11"},
                             {"9", "str(docume.DocuTotal, 12, 2)", "12"},      {"10", "padr(trim(_letra[1]), 60)", "60"}};
  // The codes are the numbers in the template's brackets, such as [7 for the product name. The
  // demo's own table is private to its source file, so a field changed there must be changed here
  // too.
  for (auto& f : fields)
    run("INSERT INTO NAXDEF (codigo, code_block, largo, may_hide) VALUES (?, ?, ?, 'F')", std::stoi(f[0]),
        db::Text{f[1]}, std::stoi(f[2]));
  run("INSERT INTO PREFVE (PrefCod, prefcantma, prefviauni) VALUES (0, 24, 'ORIGINAL')");
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // benchmark opens it. Binary mode keeps the template's \r\n line ends as they are.
  std::ofstream(std::filesystem::path(w->folder) / "NAXDEF.FMT", std::ios::binary) << printing::demoTemplate();
  db.commit();
  return w.get();
}

// The run is read first because the copy is read from it. Both are created anew in each iteration,
// so nothing read earlier carries over.
void RImpCFEReads(benchmark::State& state) {
  World* w = world();
  if (!w) return state.SkipWithError("NAX_TEST_PG is not set");
  long long statements = 0;
  for (auto _ : state) {
    const long long before = w->conn->statementCount();
    printing::PrintCancel cancel;
    printing::NationalCfeRun run;
    printing::readNationalCfeRun("FCCREA ", 1, run, cancel);
    printing::NationalCfeCopy copy;
    printing::readNationalCfeCopy(run, "", copy, cancel);
    benchmark::DoNotOptimize(copy.rows.size());
    // Overwritten, not summed: the counter shows the last iteration's statements, whatever number
    // of iterations the library chooses.
    statements = w->conn->statementCount() - before;
  }
  state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(RImpCFEReads)->Unit(benchmark::kMillisecond);

void RImpCFEToPdf(benchmark::State& state) {
  World* w = world();
  if (!w) return state.SkipWithError("NAX_TEST_PG is not set");
  // Stands outside the loop so that it covers every printout and can still be asked for the last
  // one's page count afterwards.
  print::OutputCapture capture(w->folder);
  for (auto _ : state) printing::screens::RImpCFE("FCCREA ", 1, 1, "FIL");
  state.counters["pages"] = capture.documents().empty() ? 0 : capture.documents().back().pages;
}
BENCHMARK(RImpCFEToPdf)->Unit(benchmark::kMillisecond);

// Times the build of the template's bytes only; the path is put together before the loop, and the
// file is the one world() wrote.
void XinterprTemplate(benchmark::State& state) {
  World* w = world();
  if (!w) return state.SkipWithError("NAX_TEST_PG is not set");
  const std::string fmt = (std::filesystem::path(w->folder) / "NAXDEF.FMT").string();
  long long statements = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const long long before = w->conn->statementCount();
    const printing::TemplateRun run = printing::xinterprBuild("FCCREA ", 1, 1, fmt, "");
    bytes = run.bytes.size();
    statements = w->conn->statementCount() - before;
  }
  state.counters["statements"] = static_cast<double>(statements);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(XinterprTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out because the Qt application object must exist before anything is rendered and outlive
// the runs. Qt takes its own options out of argv first and leaves the rest to the benchmark
// library.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
