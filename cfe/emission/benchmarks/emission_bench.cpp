// One e-Factura emitted on PostgreSQL with the post off: the build, the
// checks, the signature and the store of the six columns, for 1 and 20
// lines; "statements" is the round trips of one emission, which do not grow
// with the lines.
//   NAX_TEST_PG="host=... dbname=postgres user=postgres" build/cfe/emission/emission_bench
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cfe/emission/emission_driver.h"
#include "cfe/emission/testing/emission_world.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/db_fixture.h"

namespace {

using namespace nax;
namespace w = nax::cfe::emission::testing;

void emitInvoice(benchmark::State& state) {
  if (!nax::testing::TestDatabase::postgresAvailable()) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return;
  }
  const int lines = static_cast<int>(state.range(0));
  pki::testing::ScratchDir dir;
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  nax::testing::TestDatabase database(db::Engine::PostgreSQL, true);
  auto conn = database.connect();
  HeadlessMessages messages;
  Session session;
  session.connection = conn.get();
  session.messages = &messages;
  session.settings.set(cfe::model::kSchemaDirSetting, cfe::model::testing::pinnedXsdDir());
  session.settings.set(cfe::emission::kGatewayPostSetting, "0");
  ScopedSession scope(session);
  cfe::model::testing::useRepositoryTable();
  cfe::model::decpki();
  w::installCompanyCertificate();
  w::seedCfeWorld();
  Clock::setFixed(DateTime{Date::ymd(2026, 12, 26), 10, 20, 0, 0, -180});
  constexpr int kDocuments = 400;
  for (int n = 1; n <= kDocuments; ++n) w::writeDocument(w::kInvoice, n, w::kCompanyCustomer, lines);
  // The first emission reads the metadata and the schemas.
  Decimal error;
  cfe::emission::PnaxEnviaCFE2(w::kInvoice, 1, error);
  if (!error.isZero()) state.SkipWithError(("the emission answered " + error.str()).c_str());
  int n = 1;
  long long statements = 0, emitted = 0;
  for (auto _ : state) {
    if (++n > kDocuments) {
      state.SkipWithError("more iterations than documents");
      break;
    }
    long long before = conn->statementCount();
    cfe::emission::PnaxEnviaCFE2(w::kInvoice, n, error);
    statements += conn->statementCount() - before;
    ++emitted;
    if (!error.isZero()) {
      state.SkipWithError(("the emission answered " + error.str()).c_str());
      break;
    }
  }
  if (emitted) state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(emitted);
  Clock::reset();
  cfe::model::xCrypClose();
  std::filesystem::current_path(old);
}

BENCHMARK(emitInvoice)->Arg(1)->Arg(20)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
