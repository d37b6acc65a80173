// One core, one CFE at a time: fill an e-Factura of 20 lines, write its
// envelope, sign it and run our self-check; then the same with the schema
// check; and a 700-line e-Ticket, which grows with its lines.
//   build/cfe/model/cfe_bench  (run from the source tree, or set NAX_SOURCE_DIR)
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "platform/core/session.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/pki/xml.h"

namespace {

using namespace nax::cfe::model;

// Gives the benchmarks what signing needs: the repository's table, a scratch working folder, a
// session and a signing key opened from files made here. One object serves all the benchmarks and
// must outlive the last of them, because setSession is given the address of a member.
struct World {
  World() {
    testing::useRepositoryTable();
    old = std::filesystem::current_path();
    // The certificate files below are named without a folder, so the working folder moves first;
    // they land in the scratch folder and xCrypCreate finds them there.
    std::filesystem::current_path(dir.path());
    session.messages = &messages;
    nax::setSession(&session);
    auto tc = nax::pki::testing::makeCertificate();
    nax::pki::testing::writeCertificatePem("bench.pem", tc.certificate);
    // The key file's password goes through xencripta, while xCrypCreate gets it plain; both must
    // start from the same word for the key to open.
    nax::pki::testing::writePkcs12("bench.pfx", tc.key, tc.certificate, nax::xencripta("bench-pw"));
    xCrypCreate("bench.pem", "bench-pw");
  }
  nax::pki::testing::ScratchDir dir;
  std::filesystem::path old;
  nax::HeadlessMessages messages;
  nax::Session session;
};

World& world() {
  // Built on the first call only. Each benchmark calls world() before its timed loop, so making
  // the certificate and writing its files stay out of the measurements.
  static World w;
  return w;
}

std::string oneCfe(const testing::Kind& kind, int lines) {
  auto env = testing::makeEnvelope(testing::makeCfe(kind, lines), cryptoSession()->x509certificate);
  std::string signedText = xCryptoSign(1, env->toXml(), "CFE", 0);
  // A failure throws, so a run cannot report the time of a signing that gave up early.
  if (signedText.empty() || !xCheckSigned(signedText)) throw std::runtime_error("signing failed");
  return signedText;
}

void BM_EFactura20_FillWriteSignCheck(benchmark::State& state) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(oneCfe(testing::allKinds()[1], 20));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EFactura20_FillWriteSignCheck)->Unit(benchmark::kMicrosecond);

void BM_EFactura20_WithSchemaCheck(benchmark::State& state) {
  world();
  // Static because the library may call this function several times while it settles on an
  // iteration count; the schema is parsed once, outside the timed loop.
  static nax::pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE.xsd");
  for (auto _ : state) {
    std::string s = oneCfe(testing::allKinds()[1], 20);
    if (!schema.validate(s).empty()) throw std::runtime_error("not valid");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EFactura20_WithSchemaCheck)->Unit(benchmark::kMicrosecond);

void BM_ETicket_Lines(benchmark::State& state) {
  world();
  // The argument is the line count: 20 can be set beside the 20-line e-Factura, 700 shows the
  // growth.
  for (auto _ : state) benchmark::DoNotOptimize(oneCfe(testing::allKinds()[0], static_cast<int>(state.range(0))));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ETicket_Lines)->Arg(20)->Arg(700)->Unit(benchmark::kMicrosecond);

// The steps apart, to see where the time goes.
void BM_Step_Fill(benchmark::State& state) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(testing::makeCfe(testing::allKinds()[1], 20));
}
BENCHMARK(BM_Step_Fill)->Unit(benchmark::kMicrosecond);

void BM_Step_Write(benchmark::State& state) {
  world();
  auto env = testing::makeEnvelope(testing::makeCfe(testing::allKinds()[1], 20), cryptoSession()->x509certificate);
  for (auto _ : state) benchmark::DoNotOptimize(env->toXml());
}
BENCHMARK(BM_Step_Write)->Unit(benchmark::kMicrosecond);

void BM_Step_Sign(benchmark::State& state) {
  world();
  // The text is written before the loop, so only xCryptoSign is timed, and each pass signs the
  // same unsigned envelope again.
  std::string xml =
      testing::makeEnvelope(testing::makeCfe(testing::allKinds()[1], 20), cryptoSession()->x509certificate)->toXml();
  for (auto _ : state) benchmark::DoNotOptimize(xCryptoSign(1, xml, "CFE", 0));
}
BENCHMARK(BM_Step_Sign)->Unit(benchmark::kMicrosecond);

void BM_Step_SelfCheck(benchmark::State& state) {
  world();
  std::string s = oneCfe(testing::allKinds()[1], 20);
  for (auto _ : state) benchmark::DoNotOptimize(xCheckSigned(s));
}
BENCHMARK(BM_Step_SelfCheck)->Unit(benchmark::kMicrosecond);

void BM_Step_SchemaCheck(benchmark::State& state) {
  world();
  static nax::pki::SchemaSet schema(testing::pinnedXsdDir() + "/EnvioCFE.xsd");
  std::string s = oneCfe(testing::allKinds()[1], 20);
  for (auto _ : state) benchmark::DoNotOptimize(schema.validate(s));
}
BENCHMARK(BM_Step_SchemaCheck)->Unit(benchmark::kMicrosecond);

void BM_Step_Parse(benchmark::State& state) {
  world();
  std::string s = oneCfe(testing::allKinds()[1], 20);
  for (auto _ : state) benchmark::DoNotOptimize(nax::pki::XmlDocument::parse(s));
}
BENCHMARK(BM_Step_Parse)->Unit(benchmark::kMicrosecond);

void BM_RsaSha1Sign(benchmark::State& state) {
  world();
  // Signs a short constant, leaving out the XML work; set against BM_Step_Sign it shows how much
  // of a signature is the private-key operation.
  for (auto _ : state) benchmark::DoNotOptimize(cryptoSession()->privatekey.signSha1("<SignedInfo></SignedInfo>"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RsaSha1Sign)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
