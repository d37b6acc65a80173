// The CFE builder on PostgreSQL: a 1-line and a 20-line e-Factura built
// from their rows into the data classes, with the statements one build
// runs. Signing, storing and posting are the emission's, not measured here.
//   NAX_TEST_PG="host=... dbname=postgres user=postgres" build/cfe/emission/cfe_builder_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cfe/emission/cfe_builder.h"
#include "cfe/emission/testing/cfe_documents.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/db_fixture.h"

namespace {

using namespace nax;
namespace fx = nax::cfe::emission::testing;

// Members are destroyed in reverse order, so the scope ends before the session it was opened on,
// and the connection closes before its database object goes.
struct World {
  std::unique_ptr<nax::testing::TestDatabase> database;
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
  std::unique_ptr<ScopedSession> scope;
  pki::testing::ScratchDir dir;
};

// Set up on the first call and shared by both sizes. `tried` is set before the PostgreSQL check,
// so without a server each later call returns null again instead of retrying.
World* world() {
  static std::unique_ptr<World> w;
  static bool tried = false;
  if (tried) return w.get();
  tried = true;
  if (!nax::testing::TestDatabase::postgresAvailable()) return nullptr;
  w = std::make_unique<World>();
  w->database = std::make_unique<nax::testing::TestDatabase>(db::Engine::PostgreSQL, true);
  w->conn = w->database->connect();
  w->session.connection = w->conn.get();
  w->session.messages = &w->messages;
  w->scope = std::make_unique<ScopedSession>(w->session);
  std::filesystem::current_path(w->dir.path());
  cfe::model::testing::useRepositoryTable();
  cfe::model::decpki();
  fx::installCompanyCertificate();
  fx::seedCfeWorld();
  fx::FixtureLine rice{1000001, Decimal(2), Decimal(100), Decimal(22)};
  // The document number doubles as its line count, which lets the benchmark argument pick the
  // document. The header amount matches the lines: 2 x 100 = 200 for one line, 20 x 200 = 4000 for
  // twenty.
  fx::insertDocument({.tip = "FCFACA", .nro = 1, .deudor = 3, .merca = Decimal(200)}, {rice});
  fx::insertDocument({.tip = "FCFACA", .nro = 20, .deudor = 3, .merca = Decimal(4000)},
                     std::vector<fx::FixtureLine>(20, rice));
  return w.get();
}

void BM_BuildEFactura(benchmark::State& state) {
  World* w = world();
  if (!w) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return;
  }
  const int nro = static_cast<int>(state.range(0));
  long long statements = 0;
  for (auto _ : state) {
    std::shared_ptr<cfe::model::xsdt> cfe;
    std::string stamp;
    int status = -1;
    long long before = w->conn->statementCount();
    // The build commits but does not store the CFE in the document, so the same document can be
    // built again in each iteration; one already holding a CFE would answer kCfeNothingBuilt.
    cfe::emission::PCargaCFE("FCFACA", nro, cfe, stamp, status);
    // Overwritten each time, so the counter reports the last build, not a sum or an average.
    statements = w->conn->statementCount() - before;
    if (status != cfe::emission::kCfeBuilt) state.SkipWithError("the document was not built");
  }
  state.counters["statements"] = static_cast<double>(statements);
}

BENCHMARK(BM_BuildEFactura)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
