// The emission of documents the builder builds, on both engines: the six
// columns as stored, the envelope valid and verifying with xmlsec1 cut from
// DocuXML, the refusals that store a mark or nothing, and the reruns after
// a station died at each point of the emission: every document ends at 0
// (empty or marked) or at 1 with a verifying envelope, and the gateway sees
// one CFE byte string per number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cfe/emission/cfe_builder.h"
#include "cfe/emission/emission_driver.h"
#include "cfe/emission/testing/emission_world.h"
#include "cfe/emission/tests/emission_fixture.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/cfe_totals_rules.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/gateway_fixtures.h"
#include "kernel/basics.h"
#include "kernel/dates_files.h"
#include "kernel/xml_text.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/faults.h"

namespace nax::cfe::emission {
namespace {

namespace m = nax::cfe::model;
namespace w = nax::cfe::emission::testing;
using net::testing::Reply;
using net::testing::Request;
using net::testing::TestHttpsServer;

const std::string kClientPassword = "Cl-6&pasarela";

class EmissionBuild : public w::EmissionTest {
 protected:
  EmissionBuild() : EmissionTest(kClientPassword) {}
  void SetUp() override {
    EmissionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    w::seedCfeWorld();
    Clock::setFixed(DateTime{Date::ymd(2026, 12, 26), 10, 20, 0, 0, -180});
  }
  struct Columns {
    std::string xml, stamp, digest;
    int status = 0;
    Date day;
    Decimal id;
  };
  Columns columns(const std::string& type, int number) {
    auto& q = db().stmt("EmissionBuildTest:1",
                        "SELECT DocuXML, DocuStatDG, DocuFirmaT, DocuFirmaF, DocuIdResp, DocuDigest FROM DOCUME "
                        "WHERE DocuTip = ? AND DocuNro = ?");
    Columns c;
    if (q.exec(type, number) == db::kOk) c = {q.text(0), q.s(2), q.s(5), q.num(1), q.date(3), q.d(4)};
    q.close();
    return c;
  }
  // The stored envelope is valid, passes our check and verifies with
  // xmlsec1 cut out of DocuXML.
  void expectSignedAndValid(const std::string& xml) {
    EXPECT_EQ(m::cfeSchemaError(xml, "EnvioCFE.xsd"), "");
    std::string why;
    EXPECT_TRUE(m::xCheckSigned(xml, &why)) << why;
    auto v = pki::testing::xmlsecVerify(gettoken(xml, "CFE"), company_.certificate);
    EXPECT_EQ(v.status, 0) << v.output;
  }

};

// A built document: the six columns as the emission writes them, the
// envelope's cover, and the gateway's CodRta as the code.
TEST_P(EmissionBuild, ADocumentIsSignedStoredAndPosted) {
  w::writeDocument(w::kTicket, 1234, w::kConsumer, 2);
  TestHttpsServer server([&](const Request&) { return m::testing::gatewayAnswer("11"); });
  m::testing::pointGatewayAt(session().settings, server);
  Decimal error;
  PnaxEnviaCFE2(w::kTicket, 1234, error);
  ASSERT_EQ(error, Decimal(11)) << (messages().entries().empty() ? "" : messages().entries().back().text);
  Columns c = columns(w::kTicket, 1234);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.stamp, w::kFixtureStamp);
  EXPECT_EQ(c.day, Date::ymd(2026, 12, 26));
  EXPECT_EQ(c.id, Decimal(1010001234LL));
  EXPECT_EQ(c.digest, m::xGetDigest(c.xml));
  EXPECT_EQ(c.digest.size(), 28u);
  expectSignedAndValid(c.xml);
  EXPECT_EQ(getValue(gettoken(c.xml, "RutReceptor")), "214844360018");
  EXPECT_EQ(getValue(gettoken(c.xml, "Idemisor")), "1010001234");
  EXPECT_EQ(getValue(gettoken(c.xml, "Fecha")), w::kFixtureStamp);
  EXPECT_EQ(getValue(gettoken(c.xml, "TmstFirma")), w::kFixtureStamp);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(m::gatewayRequestCfe(reqs[0].body), gettoken(c.xml, "CFE"));

  // The test marker sends the envelope to the authority's test RUT.
  std::ofstream("_dgiprueba.txt") << "";
  w::writeDocument(w::kTicket, 1235, w::kConsumer, 1);
  PnaxEnviaCFE2(w::kTicket, 1235, error);
  EXPECT_EQ(getValue(gettoken(columns(w::kTicket, 1235).xml, "RutReceptor")), "219999830019");
}

// A document without a preset signing stamp is signed at the clock's
// moment, Montevideo's in any zone the machine is set to: the envelope's
// date, the CFE's TmstFirma and the stored stamp are one and the same, at
// -03:00, and the signing day is Montevideo's.
TEST_P(EmissionBuild, ABlankSigningStampTakesTheClock) {
  session().settings.set(kGatewayPostSetting, "0");
  w::writeDocument(w::kTicket, 1240, w::kConsumer, 1);
  run("UPDATE DOCUME SET DocuFirmaT = ? WHERE DocuTip = ? AND DocuNro = ?", "", w::kTicket, 1240);
  Clock::setFixed(DateTime{Date::ymd(2026, 12, 27), 8, 5, 30, 0, -180});
  const std::string now = "2026-12-27T08:05:30-03:00";
  Decimal error(5);
  PnaxEnviaCFE2(w::kTicket, 1240, error);
  ASSERT_EQ(error, Decimal(0)) << (messages().entries().empty() ? "" : messages().entries().back().text);
  Columns c = columns(w::kTicket, 1240);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.stamp, now);
  EXPECT_EQ(c.day, Date::ymd(2026, 12, 27));
  EXPECT_EQ(getValue(gettoken(c.xml, "Fecha")), now);
  EXPECT_EQ(getValue(gettoken(c.xml, "TmstFirma")), now);
  expectSignedAndValid(c.xml);
}

// The sender's id is the CFE type code and the number in seven digits: an
// e-Factura 1234 is 1110001234, an e-Remito 7 is 1810000007, in the
// envelope's Idemisor and in DocuIdResp.
TEST_P(EmissionBuild, TheSendersIdIsTheTypeCodeAndTheNumber) {
  session().settings.set(kGatewayPostSetting, "0");
  struct Case {
    const char* type;
    int number, customer;
    long long id;
  } cases[] = {{w::kInvoice, 1234, w::kCompanyCustomer, 1110001234LL}, {"REMITA ", 7, w::kCompanyCustomer, 1810000007LL}};
  for (const Case& c : cases) {
    w::writeDocument(c.type, c.number, c.customer, 1);
    Decimal error(5);
    PnaxEnviaCFE2(c.type, c.number, error);
    ASSERT_EQ(error, Decimal(0)) << c.type << (messages().entries().empty() ? "" : messages().entries().back().text);
    Columns col = columns(c.type, c.number);
    EXPECT_EQ(col.status, 1) << c.type;
    EXPECT_EQ(col.id, Decimal(c.id)) << c.type;
    EXPECT_EQ(getValue(gettoken(col.xml, "Idemisor")), std::to_string(c.id)) << c.type;
    expectSignedAndValid(col.xml);
  }
}

// On the 'PILU' site a built document is stored at 1 and not posted: the
// code is 0.
TEST_P(EmissionBuild, ThePiluSiteStoresWithoutPosting) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
  w::writeDocument(w::kTicket, 181, w::kConsumer, 1);
  TestHttpsServer server([&](const Request&) { return m::testing::gatewayAnswer("11"); });
  m::testing::pointGatewayAt(session().settings, server);
  Decimal error(5);
  PnaxEnviaCFE2(w::kTicket, 181, error);
  EXPECT_EQ(error, Decimal(0));
  EXPECT_EQ(columns(w::kTicket, 181).status, 1);
  EXPECT_EQ(columns(w::kTicket, 181).id, Decimal(1010000181LL));
  EXPECT_TRUE(server.requests().empty());
}

// A mark left by an earlier refusal does not block the document for good;
// a refusal between signing and storing leaves its own mark and status 0.
TEST_P(EmissionBuild, MarksAreShownAndDoNotBlock) {
  session().settings.set(kGatewayPostSetting, "0");
  w::writeDocument(w::kTicket, 7, w::kConsumer, 1);
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?",
      db::Text{"<Motivos>Faltan Datos del Cliente</Motivos>\r\n(25/12/2026 10:00:00)"}, w::kTicket, 7);
  Decimal error(5);
  PnaxEnviaCFE2(w::kTicket, 7, error);
  EXPECT_EQ(error, Decimal(0));
  EXPECT_EQ(columns(w::kTicket, 7).status, 1);

  // Schemas that cannot be read judge nothing: the document stays unsigned.
  session().settings.set(m::kSchemaDirSetting, dir_.file("no-schemas"));
  w::writeDocument(w::kTicket, 8, w::kConsumer, 1);
  PnaxEnviaCFE2(w::kTicket, 8, error);
  EXPECT_EQ(error, Decimal(kEmitSchemaRefused));
  Columns c = columns(w::kTicket, 8);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.xml.rfind("<Motivos>El CFE no cumple el esquema: ", 0), 0u) << c.xml;
  EXPECT_NE(c.xml.find("</Motivos>\r\n(26/12/2026 10:20:00)"), std::string::npos) << c.xml;
  EXPECT_FALSE(holdsCfe(c.xml));

  // An envelope past DocuXML's 120,832 characters is refused, not cut.
  session().settings.set(m::kSchemaDirSetting, m::testing::pinnedXsdDir());
  w::writeDocument(w::kTicket, 9, w::kConsumer, 600, Decimal("0.10"));
  PnaxEnviaCFE2(w::kTicket, 9, error);
  EXPECT_EQ(error, Decimal(kEmitTooLong));
  c = columns(w::kTicket, 9);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.xml.rfind("<Motivos>El CFE firmado excede los 120832 caracteres</Motivos>", 0), 0u) << c.xml;
}

// The certificate signs only for the company whose tax number it carries:
// another company's certificate signs nothing.
TEST_P(EmissionBuild, AnotherCompanysCertificateSignsNothing) {
  w::installCompanyCertificate("211111110011");
  w::writeDocument(w::kTicket, 3, w::kConsumer, 1);
  Decimal error;
  PnaxEnviaCFE2(w::kTicket, 3, error);
  EXPECT_TRUE(error == Decimal(kEmitWrongCertificate) || error == Decimal(kCfeNoCertificate)) << error;
  Columns c = columns(w::kTicket, 3);
  EXPECT_EQ(c.status, 0);
  EXPECT_FALSE(holdsCfe(c.xml));
}

// Two stations emit one document: the other station has stored its CFE,
// uncommitted, when this one reads the row, and commits while this one's
// store waits for the row. The store then finds the row taken: this
// station's CFE is neither stored nor posted, and the other's stays.
TEST_P(EmissionBuild, TheStationThatComesSecondStoresAndPostsNothing) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  w::writeDocument(w::kTicket, 5, w::kConsumer, 1);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA02");
  auto& theirs = other->conn->stmt("EmissionBuildTest:theirs",
                                   "UPDATE DOCUME SET DocuXML = ?, DocuStatDG = 1 WHERE DocuTip = ? AND DocuNro = ?");
  ASSERT_EQ(theirs.tryExec(db::Text{"<CFE>de la otra caja</CFE>"}, w::kTicket, 5), db::kOk);
  // The other station commits once this one shows that it waits for the row.
  struct CommitOnWait : HeadlessMessages {
    db::Connection* other = nullptr;
    bool waited = false;
    void status(const std::string& text) override {
      HeadlessMessages::status(text);
      if (text != db::kWaitingText || waited) return;
      waited = true;
      other->commit();
    }
  } station;
  station.other = other->conn.get();
  Messages* own = session().messages;
  session().messages = &station;
  TestHttpsServer server([&](const Request&) { return m::testing::gatewayAnswer("00"); });
  m::testing::pointGatewayAt(session().settings, server);
  Decimal error;
  PnaxEnviaCFE2(w::kTicket, 5, error);
  session().messages = own;
  if (!station.waited) other->conn->commit();
  EXPECT_TRUE(station.waited) << "the store waited for the other station's row";
  EXPECT_EQ(error, Decimal(kEmitNotStored));
  EXPECT_TRUE(server.requests().empty());
  Columns c = columns(w::kTicket, 5);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.xml, "<CFE>de la otra caja</CFE>");
}

// A station that dies after the build, after the store or during the post,
// and runs again: each document ends signed once and posted with one byte
// string, never a second CFE under its number.
TEST_P(EmissionBuild, ReRunsAfterACrashIssueOneCfePerNumber) {
  std::map<std::string, std::vector<std::string>> seen;  // number -> CFE bytes posted
  int calls = 0;
  bool silent = false;
  TestHttpsServer server([&](const Request& r) {
    ++calls;
    std::string cfe = m::gatewayRequestCfe(r.body);
    seen[getValue(gettoken(cfe, "Nro"))].push_back(cfe);
    return silent ? Reply{"", 0, true} : m::testing::gatewayAnswer("00");
  });
  m::testing::pointGatewayAt(session().settings, server);
  for (int n : {21, 22, 23}) w::writeDocument(w::kInvoice, n, w::kCompanyCustomer, 3);
  Decimal error;

  // After the build: the store never happened.
  refuseWrites("DOCUME", "UPDATE");
  PnaxEnviaCFE2(w::kInvoice, 21, error);
  EXPECT_EQ(error, Decimal(kEmitNotStored));
  EXPECT_EQ(columns(w::kInvoice, 21).status, 0);
  EXPECT_EQ(calls, 0) << "nothing unstored is posted";
  ddl(GetParam() == db::Engine::SQLite ? "DROP TRIGGER DOCUME_refuse_0" : "DROP TRIGGER DOCUME_refuse ON DOCUME");
  // After the store, before the post.
  session().settings.set(kGatewayPostSetting, "0");
  PnaxEnviaCFE2(w::kInvoice, 22, error);
  EXPECT_EQ(columns(w::kInvoice, 22).status, 1);
  session().settings.set(kGatewayPostSetting, "1");
  // During the post: no answer.
  silent = true;
  PnaxEnviaCFE2(w::kInvoice, 23, error);
  EXPECT_EQ(error, Decimal(-1));
  silent = false;

  std::map<int, std::string> stored;
  for (int n : {22, 23}) stored[n] = columns(w::kInvoice, n).xml;
  for (int n : {21, 22, 23}) {
    PnaxEnviaCFE2(w::kInvoice, n, error);
    EXPECT_EQ(error, Decimal(0)) << n;
    Columns c = columns(w::kInvoice, n);
    EXPECT_EQ(c.status, 1) << n;
    expectSignedAndValid(c.xml);
    if (stored.count(n)) { EXPECT_EQ(c.xml, stored[n]) << n << ": stored once, never rebuilt"; }
    auto& posts = seen[std::to_string(n)];
    ASSERT_FALSE(posts.empty()) << n;
    for (const auto& p : posts) EXPECT_EQ(p, gettoken(c.xml, "CFE")) << n;
  }
}

// Each locking read, write and commit of an emission failing in turn (an
// engine error, a lock that gives up), and the station killed before each
// of its steps: the document stays at 0 without a CFE, or holds one
// signed envelope at 1; a run answered 0 stored it; a run again stores
// it. The builder's lock of a document whose receiver is incomplete, not
// granted, answers the work given up, never status 11 without its mark.
TEST_P(EmissionBuild, EachStepFailingOrKilledLeavesADocumentThatARunAgainSigns) {
  session().settings.set(kGatewayPostSetting, "0");
  int number = 40;
  Decimal error;
  auto expectLeft = [&](bool whole) {
    const Columns c = columns(w::kInvoice, number);
    if (c.status == 1) {
      expectSignedAndValid(c.xml);
    } else {
      EXPECT_FALSE(holdsCfe(c.xml));
    }
    EXPECT_TRUE(c.status == 0 || c.status == 1) << c.status;
    if (whole) {
      EXPECT_EQ(c.status, 1);
    }
  };
  nax::testing::EachStepFailing faults;
  faults.steps.kinds = nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits;
  faults.prepare = [&] {
    w::writeDocument(w::kInvoice, ++number, w::kCompanyCustomer, 3);
    ASSERT_EQ(db().commit(), db::kOk);
    error = Decimal(5);
  };
  // The running station works in the test's folder, with its settings.
  const Settings folder = session().settings;
  faults.run = [&] {
    nax::session().settings = folder;
    PnaxEnviaCFE2(w::kInvoice, number, error);
  };
  faults.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    expectLeft(r.step == 0 || r.rerun || (!r.ended && error.isZero()));
    if (r.step == 0 || r.rerun) {
      EXPECT_EQ(error, Decimal(0));
    }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const int steps = failEachStepInTurn(faults);
  EXPECT_GE(steps, 2);
  RecordProperty("emissionSteps", steps);

  nax::testing::KillEachStep kills;
  kills.prepare = faults.prepare;
  // A run again of a document stored before its kill sends nothing here
  // (posting is off) and leaves the code as it came: it comes as 0.
  kills.run = [&] {
    nax::session().settings = folder;
    error = Decimal(0);
    PnaxEnviaCFE2(w::kInvoice, number, error);
    if (!error.isZero()) _exit(4);
  };
  kills.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    if (!r.killed && !r.rerun) { EXPECT_EQ(r.exitCode, 0); }
    expectLeft(!r.killed);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(kills);
  EXPECT_EQ(counts.killed, counts.steps);
  RecordProperty("emissionKills", counts.killed);

  // The receiver's mark: its lock not granted is the work given up.
  w::writeDocument(w::kInvoice, 90, w::kCompanyCustomer, 1);
  run("UPDATE DEUDOR SET Dir_deudor = '' WHERE Nro_deudor = ?", w::kCompanyCustomer);
  ASSERT_EQ(db().commit(), db::kOk);
  for (bool granted : {false, true}) {
    SCOPED_TRACE(granted);
    nax::testing::FaultPlan plan;
    if (!granted) plan.fail(1, db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kLocks, .id = "PCargaCFE:9"});
    db().setStepHook(&plan);
    std::shared_ptr<model::xsdt> cfe;
    std::string stamp;
    int status = -1;
    PCargaCFE(w::kInvoice, 90, cfe, stamp, status);
    db().setStepHook(nullptr);
    EXPECT_EQ(status, granted ? kCfeCustomerDataMissing : kCfeNotStored);
    EXPECT_EQ(columns(w::kInvoice, 90).xml.find(kCustomerDataMissingReason) != std::string::npos, granted);
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// One sale states one amount. The sales document rounds each line's VAT on
// its own (three lines of 33.333 at 10 %: 99.99 and 9.99, 109.98 to pay);
// the format sums the items with VAT (3 × 36.67 = 110.01) and takes the net
// and VAT from the sum (100.01 and 10.00). The CFE keeps the format's nets
// and VAT and carries the document's rounding as a non-billable "Redondeo"
// item (IndFact 7, 0.03), so that MntPagar is the 109.98 the customer is
// charged; the document takes the CFE's VAT, its net the other way, its
// total unchanged. A document priced away from its lines keeps its own.
TEST_P(EmissionBuild, TheDocumentAndItsCfeStateOneAmountToPayAndOneVat) {
  session().settings.set(kGatewayPostSetting, "0");
  w::FixtureLine third{1000001, Decimal(1), Decimal("33.333"), Decimal(10)};
  w::insertDocument({.tip = w::kTicket, .nro = 1300, .merca = Decimal("99.99"), .total = Decimal("109.98"),
                     .iva = Decimal("9.99")},
                    {third, third, third});
  Decimal error(5);
  PnaxEnviaCFE2(w::kTicket, 1300, error);
  ASSERT_EQ(error, Decimal(0)) << (messages().entries().empty() ? "" : messages().entries().back().text);
  std::string xml = columns(w::kTicket, 1300).xml;
  expectSignedAndValid(xml);
  EXPECT_EQ(m::describe(m::cfeTotalsBreaches(xml)), "") << xml;
  std::string totals = gettoken(xml, "Totales");
  EXPECT_EQ(getValue(gettoken(totals, "MntNetoIvaTasaMin")), "100.01") << totals;
  EXPECT_EQ(getValue(gettoken(totals, "MntIVATasaMin")), "10") << totals;
  EXPECT_EQ(getValue(gettoken(totals, "MontoNF")), "-0.03") << totals;
  EXPECT_EQ(getValue(gettoken(totals, "MntPagar")), "109.98") << totals;
  EXPECT_EQ(getValue(gettoken(totals, "CantLinDet")), "4") << totals;
  EXPECT_NE(xml.find("<IndFact>7</IndFact>\n<NomItem>Redondeo</NomItem>"), std::string::npos) << xml;
  auto amounts = [&](int number) {
    auto& q = db().stmt("EmissionBuildTest:2",
                        "SELECT DocuMerca, DocuIva, DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    std::vector<std::string> out;
    if (q.exec(w::kTicket, number) == db::kOk) out = {q.d(0).str(), q.d(1).str(), q.d(2).str()};
    q.close();
    return out;
  };
  EXPECT_EQ(amounts(1300), (std::vector<std::string>{"99.98", "10", "109.98"}));

  // 500 stated for 110.01 of items is no rounding: the CFE states its items,
  // the document its own.
  w::insertDocument({.tip = w::kTicket, .nro = 1301, .merca = Decimal(450), .total = Decimal(500),
                     .iva = Decimal(50)},
                    {third, third, third});
  PnaxEnviaCFE2(w::kTicket, 1301, error);
  ASSERT_EQ(error, Decimal(0));
  xml = columns(w::kTicket, 1301).xml;
  EXPECT_EQ(m::describe(m::cfeTotalsBreaches(xml)), "") << xml;
  EXPECT_EQ(getValue(gettoken(gettoken(xml, "Totales"), "MntPagar")), "110.01");
  EXPECT_EQ(xml.find("Redondeo"), std::string::npos);
  EXPECT_EQ(amounts(1301), (std::vector<std::string>{"450", "50", "500"}));
}

NAX_DB_TEST_SUITE(EmissionBuild);

}  // namespace
}  // namespace nax::cfe::emission
