// A sales confirmation with its posting, killed or failed anywhere, leaves
// its invoice confirmed with every effect (the stock movements, the
// balance and window with the trace note, the instalments and the payment
// row, the cancellation document, the journal entry and the "Confirma: "
// line) or unconfirmed with none of them. Its steps each committed as they
// went: the confirmation step committed before the matching's stock (after
// a printout) and before the balance, and finding the day's entry committed
// what the run held before the entry's lines were written, so a run cut in
// between left an invoice confirmed without its stock, balance or entry,
// and nobody was told. Now the run's steps are stored by one commit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "cfe/emission/emission_driver.h"
#include "cfe/emission/testing/emission_world.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/gateway_fixtures.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "ledger/voucher_reference.h"
#include "platform/net/testing/test_https_server.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/print/testing/test_capture.h"
#include "platform/testing/faults.h"
#include "sales/driver/confirm_driver.h"
#include "sales/driver/tests/driver_steps.h"
#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::driver {
namespace {

using nax::testing::Steps;
using posting::testing::Doc;
using posting::testing::kToday;
using posting::testing::n;

const Decimal kTotal = n("244");

// How a case confirms: with a printer the confirmation step runs before
// the matching; code 11 also cancels what the invoice owes.
struct Path {
  const char* name;
  bool printer;
  int code;
};
constexpr Path kNoPrinterCancelled{"no printer, code 11", false, 11};
constexpr Path kPrinterPosted{"printer, code 1", true, 1};

class WholeConfirmation : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customerWorld();
    customer(1002, 1000, 500, 5000, kCustomerAcc);
    run("UPDATE SUBFAM SET StkActua = 'S' WHERE Cod_famili = 7");
    // Whole thousands: on the 'VRK' site a code's last three digits name a
    // variant of the thousand's product, whose stock it moves.
    for (const char* code : {"1000", "2000", "3000", "4000"}) product(n(code), "PRODUCTO", 7, 1);
    run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
    run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
    run("INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)");
    cancellationRange(99999);
    ASSERT_EQ(db().commit(), db::kOk);
  }

  void usePath(const Path& p) {
    path_ = p;
    run("DELETE FROM VTSUC");
    // A printer of the type at the branch, and no printout of its own ("*").
    if (p.printer)
      run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
          "VALUES ('FCCR', 1, '*', 3, 3, 0, 0)");
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // Invoice `number` of customer `customer`, two stock lines, at -1 with
  // its instalment inside the window, committed; the customer as it was.
  void invoiceNumbered(int number, int customerNo = 1001, const Decimal& first = n("1000"),
                       const Decimal& second = n("2000")) {
    // The audit lines of earlier rounds go: every run meets the steps the
    // counted run met.
    run("DELETE FROM AUDITO");
    Doc d;
    d.number = number;
    d.customer = customerNo;
    d.status = -1;
    d.total = d.pending = kTotal;
    doc(d);
    docLine(d, 1, first, 1, 100, 100);
    docLine(d, 2, second, 2, 50, 100);
    ownInstalment(d, kToday.addDays(20), kTotal);
    ASSERT_EQ(db().commit(), db::kOk);
    const auto a = account(customerNo);
    owedBefore_ = a.owed, windowBefore_ = a.window;
  }

  // What is half done of invoice `number` after a run: "" when it is
  // confirmed with all its effects or unconfirmed with none; otherwise the
  // effects it has and lacks. `customerNo` is the invoice's customer.
  std::string halfDone(int number, int customerNo = 1001) {
    const auto h = head("FCCR", number);
    if (!h.found) return "no invoice";
    const bool confirmed = h.status >= 0;
    const bool cancels = path_.code == 11;
    const long long movements =
        countOf("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = 'FCCR' AND StkMNro = ?", number);
    const long long stamped =
        countOf("SELECT COUNT(*) FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = ? AND LogCantida <> 0", number);
    const size_t noted = notes("FCCR", number).size();
    const int ccdo = cancellation(number);
    const bool ccdoNoted = ccdo > 0 && notes("CCDO A", ccdo).size() == 1;
    const size_t rows = instalments("FCCR", number).size();
    const long long confirmLine = countOf(
        "SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: FCCR%' AND AudiTexto LIKE '%' || "
        "CAST(? AS VARCHAR(12)) || '%'",
        number);
    auto& q = db().stmt("t:voucher",
                        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN Debe_haber = 'D' THEN Imp_mn ELSE 0 END), 0), "
                        "COALESCE(SUM(CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE 0 END), 0) FROM LINAST "
                        "WHERE Asto_compr = ?");
    long long written = -1;
    Decimal debit, credit;
    if (q.exec(ledger::documentReference("FCCR", number, customerNo)) == db::kOk)
      written = q.i(0), debit = q.d(1), credit = q.d(2);
    q.close();
    const auto a = account(customerNo);

    std::string wrong;
    auto expect = [&](bool holds, const std::string& what) {
      if (!holds) wrong += (wrong.empty() ? "" : ", ") + what;
    };
    if (confirmed) {
      expect(movements == 2, "stock movements " + std::to_string(movements));
      expect(stamped == 2, "lines stamped " + std::to_string(stamped));
      expect(noted == 1, "trace notes " + std::to_string(noted));
      expect(h.posted > 0 && written > 0 && debit == credit && debit == kTotal,
             "entry " + std::to_string(h.posted) + " with " + std::to_string(written) + " lines");
      expect(confirmLine == 1, "confirmation lines " + std::to_string(confirmLine));
      if (cancels) {
        expect(ccdoNoted && h.pending == Decimal(0) && h.status == 2, "cancellation " + std::to_string(ccdo));
        expect(rows == 2, "instalment rows " + std::to_string(rows));
        expect(a.owed == owedBefore_ && a.window == windowBefore_,
               "balance " + a.owed.str() + " window " + a.window.str());
      } else {
        expect(ccdo == 0, "a cancellation");
        expect(rows == 1, "instalment rows " + std::to_string(rows));
        expect(a.owed == owedBefore_ + kTotal && a.window == windowBefore_ - kTotal,
               "balance " + a.owed.str() + " window " + a.window.str());
      }
    } else {
      expect(movements == 0, "stock movements " + std::to_string(movements));
      expect(stamped == 0, "lines stamped " + std::to_string(stamped));
      expect(noted == 0, "trace notes " + std::to_string(noted));
      expect(h.posted == 0 && written == 0, "entry " + std::to_string(h.posted));
      expect(confirmLine == 0, "confirmation lines " + std::to_string(confirmLine));
      expect(ccdo == 0, "a cancellation");
      expect(rows == 1, "instalment rows " + std::to_string(rows));
      expect(a.owed == owedBefore_ && a.window == windowBefore_,
             "balance " + a.owed.str() + " window " + a.window.str());
    }
    if (wrong.empty()) return "";
    return (confirmed ? "confirmed (" + std::to_string(h.status) + ") with " : "unconfirmed with ") + wrong;
  }
  bool whole(int number) { return head("FCCR", number).status >= 0 && halfDone(number).empty(); }

  // One invoice confirmed whole first: the day's entry and the cancellation
  // range are open, so every run meets the steps the counted run met.
  void warmUp(int number) {
    invoiceNumbered(number);
    ASSERT_EQ(confirmNumbered(number, path_.code), db::kOk);
    ASSERT_EQ(halfDone(number), "");
    ASSERT_TRUE(whole(number));
  }

  // The test works in a folder of its own (the emission's files), and
  // the signing session closes with it.
  struct ScratchFolder {
    pki::testing::ScratchDir dir;
    std::filesystem::path home = std::filesystem::current_path();
    ScratchFolder() { std::filesystem::current_path(dir.path()); }
    ~ScratchFolder() {
      cfe::model::xCrypClose();
      std::filesystem::current_path(home);
    }
  };

  // The CFE world of the builder's tests, with its VAT codes 1 (22 %) and
  // 2 (10 %) in place of this world's, posted at their rates; the company
  // certificate, the pinned schemas, no post to the gateway; product 5000
  // at the minimum rate.
  void ticketWorld() {
    run("DELETE FROM IVAHIS");
    run("DELETE FROM IVAS");
    ASSERT_EQ(db().commit(), db::kOk);
    cfe::emission::testing::seedCfeWorld();
    cfe::model::testing::useRepositoryTable();
    cfe::model::decpki();
    cfe::emission::testing::installCompanyCertificate();
    session().settings.set(cfe::model::kSchemaDirSetting, cfe::model::testing::pinnedXsdDir());
    session().settings.set(cfe::emission::kGatewayPostSetting, "0");
    run("UPDATE IVAHIS SET IvaPct1 = IvaPor, IvaPct2 = IvaPor");
    salesVat(2, kVat10);
    subfamily(8, 1, n("11401"), kSales, 2);
    product(n("5000"), "PRODUCTO MINIMA", 8, 1);
    // The indexed unit in force today: the e-Ticket needs no receiver.
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (97, ?, 0, 0, 6)",
        Date::ymd(2026, 1, 1));
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // e-Ticket `number` at -1, three lines at 22 % and three at 10 %, with its
  // instalment, committed.
  Doc ticket(int number) {
    Doc d;
    d.type = cfe::emission::testing::kTicket;
    d.number = number;
    d.status = -1;
    d.vat = n("2.97");
    d.total = d.pending = n("21.33");
    doc(d);
    run("UPDATE DOCUME SET DocuMerca = ?, DocuStatDG = 0 WHERE DocuTip = ? AND DocuNro = ?", n("18.36"), d.type,
        number);
    for (int line = 1; line <= 6; ++line) {
      const bool basic = line <= 3;
      docLine(d, line, basic ? n("1000") : n("5000"), 3, basic ? n("1.022") : n("1.015"),
              basic ? n("3.07") : n("3.05"));
      if (!basic)
        run("UPDATE DOCULI SET Por_iva = 10 WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ?", d.type, number,
            line);
    }
    ownInstalment(d, kToday.addDays(20), d.total);
    EXPECT_EQ(db().commit(), db::kOk);
    return d;
  }

  const Decimal kVat10 = n("21402");
  Path path_ = kNoPrinterCancelled;
  Decimal owedBefore_, windowBefore_;
};

// The shape a kill found: with a printer the confirmation step committed
// the invoice confirmed before the matching moved its stock, and the
// balance and entry came after. Killed just before the matching, the
// invoice stays unconfirmed with nothing of it; a run again makes it whole.
TEST_P(WholeConfirmation, AKillBetweenTheConfirmationAndTheMatchingLeavesTheInvoiceUntouched) {
  usePath(kPrinterPosted);
  int number = 100;
  warmUp(number);
  nax::testing::KillEachStep chain;
  chain.steps = Steps{.kinds = Steps::kLocks, .id = "PaPedi4:2"};
  chain.prepare = [&] { invoiceNumbered(++number); };
  chain.run = [&] {
    if (confirmNumbered(number, path_.code) != db::kOk) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    if (!r.killed) {
      EXPECT_EQ(r.exitCode, 0);
    }
    EXPECT_EQ(halfDone(number), "");
    if (!r.killed) {
      EXPECT_TRUE(whole(number));
    }
    if (r.killed) {
      EXPECT_EQ(head("FCCR", number).status, -1);
    }
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.steps, 1);
  EXPECT_EQ(counts.killed, 1);
}

// The other shape: another station holds the day's entry header while this
// one posts. Finding the entry committed the invoice confirmed with its
// stock, balance and note, and the entry's lines then waited for the
// header. Killed while it waits, or given up after its wait, the station
// leaves the invoice untouched; given up, it was told; a run again, with
// the header free, makes it whole.
TEST_P(WholeConfirmation, AStationStoppedWhileAnotherHoldsTheDaysEntryLeavesItsInvoiceUntouched) {
  // SQLite's locks are the whole database's: a station holding the header
  // there holds every write, and the other waits before its first one,
  // holding nothing.
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "a row held by another station, on the server";
  usePath(kNoPrinterCancelled);
  int number = 200;
  warmUp(number);
  const int entry = head("FCCR", number).posted;
  station("CAJA02", 5, 1);
  for (const bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "killed while it waits" : "given up after its wait");
    invoiceNumbered(++number);
    auto& hold = db().stmt("t:hold", "SELECT Cult_numer FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
    ASSERT_EQ(hold.exec(entry), db::kOk);
    hold.close();
    // The other station tells when it asks for the header; killed, it is
    // killed waiting for it.
    int asking[2];
    ASSERT_EQ(::pipe(asking), 0);
    const pid_t child = runOnOtherStation("CAJA02", [&](testing::Station& other) {
      nax::testing::FaultPlan plan;
      plan.before(1, [&] { (void)!::write(asking[1], "h", 1); }, Steps{.kinds = Steps::kLocks, .id = "PGrLiNew:1"});
      other.conn->setStepHook(&plan);
      const int rc = confirmNumbered(number, path_.code);
      other.conn->setStepHook(nullptr);
      bool told = false;
      for (const auto& e : other.messages.entries())
        if (e.text.find(db::kWorkGivenUpText) != std::string::npos) told = true;
      return rc == db::kLocked && told ? 2 : rc == db::kOk ? 0 : 4;
    });
    ASSERT_GE(child, 0);
    ::close(asking[1]);
    char asked = 0;
    const bool reached = ::read(asking[0], &asked, 1) == 1;
    ::close(asking[0]);
    int exit = -1;
    if (kill && reached) {
      // Well inside the station's wait for the header.
      ::usleep(200 * 1000);
      ::kill(child, SIGKILL);
      int waited = 0;
      ASSERT_EQ(::waitpid(child, &waited, 0), child);
      EXPECT_TRUE(WIFSIGNALED(waited)) << "the station ended before its kill";
    } else {
      exit = exitCodeOf(child);
    }
    if (kill && !reached) exit = exitCodeOf(child);
    db().rollback();
    EXPECT_TRUE(reached) << "the station never asked for the header";
    if (!kill || !reached) {
      EXPECT_EQ(exit, 2) << "given up and told";
    }
    EXPECT_EQ(halfDone(number), "");
    EXPECT_EQ(head("FCCR", number).status, -1);
    ASSERT_EQ(confirmNumbered(number, path_.code), db::kOk);
    EXPECT_TRUE(whole(number)) << halfDone(number);
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// Each write, locking read and commit failing in turn, with an engine error
// and with a lock that gives up, on both paths: the invoice is whole or
// untouched after every run, a run answered 0 made it whole, and a run
// again completes it.
TEST_P(WholeConfirmation, EachStepFailingInTurnLeavesTheInvoiceWholeOrUntouched) {
  for (const Path& p : {kNoPrinterCancelled, kPrinterPosted}) {
    SCOPED_TRACE(p.name);
    usePath(p);
    int number = p.printer ? 3000 : 4000, rc = -1;
    warmUp(number);
    nax::testing::EachStepFailing chain;
    chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
    chain.prepare = [&] { invoiceNumbered(++number), rc = -1; };
    chain.run = [&] { rc = confirmNumbered(number, path_.code); };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      EXPECT_EQ(halfDone(number), "");
      if (r.step == 0 || r.rerun || (!r.ended && rc == db::kOk)) {
        EXPECT_TRUE(whole(number));
      }
      if (r.step == 0 || r.rerun) {
        EXPECT_EQ(rc, db::kOk);
      }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const int steps = failEachStepInTurn(chain);
    EXPECT_GE(steps, 10);
    RecordProperty(p.printer ? "printerSteps" : "noPrinterSteps", steps);
  }
}

// The station process killed at random points (seeded: the same points on
// every run) of many confirmations, on both paths: no invoice is ever left
// half done, and the run to its end after each kill makes it whole. The
// half-done invoices are counted.
TEST_P(WholeConfirmation, StationsKilledAtRandomPointsLeaveNoInvoiceHalfDone) {
  // Half done after a kill, and after the run again that follows it.
  int halfDoneCount = 0, halfDoneAgain = 0, confirmations = 0, kills = 0;
  for (const Path& p : {kNoPrinterCancelled, kPrinterPosted}) {
    SCOPED_TRACE(p.name);
    usePath(p);
    int number = p.printer ? 10000 : 20000;
    warmUp(number);
    nax::testing::KillEachStep chain;
    chain.rounds = 110;
    chain.seed = p.printer ? 6401 : 6402;
    chain.prepare = [&] { invoiceNumbered(++number); };
    chain.run = [&] {
      if (confirmNumbered(number, path_.code) != db::kOk) _exit(4);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      if (!r.rerun) ++confirmations;
      if (!r.killed) {
        EXPECT_EQ(r.exitCode, 0);
      }
      const std::string half = halfDone(number);
      if (!half.empty()) ++(r.rerun ? halfDoneAgain : halfDoneCount);
      EXPECT_EQ(half, "");
      if (!r.killed) {
        EXPECT_TRUE(whole(number));
      }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    kills += counts.killed;
    EXPECT_GE(counts.killed, 100);
  }
  EXPECT_GE(confirmations, 200);
  EXPECT_EQ(halfDoneCount, 0);
  EXPECT_EQ(halfDoneAgain, 0);
  RecordProperty("confirmations", confirmations);
  RecordProperty("kills", kills);
  RecordProperty("halfDone", halfDoneCount);
  RecordProperty("halfDoneAfterARunAgain", halfDoneAgain);
  std::printf("[ counts   ] %d confirmations, %d killed at random: %d half done after the kill, %d after the run again\n",
              confirmations, kills, halfDoneCount, halfDoneAgain);
}

// On a site that signs at confirmation (the 'VRK' marker and a company
// certificate) the emission commits on every end, and posts the signed CFE
// to the gateway after that: called inside the confirmation step, its
// commit stored the invoice confirmed before its balance, note and entry.
// It now comes after the run's commit: a station killed as the emission
// starts leaves the invoice whole (to be signed by a later sending), one
// killed before it leaves it untouched.
TEST_P(WholeConfirmation, OnASiteThatSignsTheEmissionComesAfterTheInvoiceIsStoredWhole) {
  ScratchFolder folder;
  cfe::emission::testing::installCompanyCertificate();
  const std::string password = session().settings.get(cfe::model::kCertificatePasswordSetting);
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  run("INSERT INTO EMPRES (Cod_empres, Des_empres, Ruc_empres, EmprCertif) VALUES (0, ?, ?, ?)",
      "Cooperativa de Prueba", cfe::emission::testing::kCompanyRuc, "empresa");
  ASSERT_EQ(db().commit(), db::kOk);
  usePath(kNoPrinterCancelled);
  int number = 700;
  warmUp(number);
  for (const char* where : {"PgetE2:1", ""}) {
    SCOPED_TRACE(*where ? "killed as the emission starts" : "killed at random points");
    nax::testing::KillEachStep chain;
    chain.steps = Steps{.kinds = Steps::kAll, .id = where};
    if (!*where) chain.rounds = 40, chain.seed = 6403;
    // Killed as the emission starts, the invoice is whole already: a run
    // again would be a second confirmation.
    chain.rerun = !*where;
    chain.prepare = [&] { invoiceNumbered(++number); };
    chain.run = [&] {
      // The station's own settings hold the certificate's password.
      nax::session().settings.set(cfe::model::kCertificatePasswordSetting, password);
      if (confirmNumbered(number, path_.code) != db::kOk) _exit(4);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      EXPECT_EQ(halfDone(number), "");
      if (!r.killed || *where) {
        EXPECT_TRUE(whole(number)) << "the emission runs once the invoice is stored";
      }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    EXPECT_GE(counts.killed, 1);
  }
}

// A site that signs at confirmation, its station killed at each step after
// the confirmation's commit (the emission's reads, its store, its post):
// the e-Ticket stood confirmed and posted, and confirming it again (as
// `confirmar` does, on the status it holds) signed it only by confirming
// it all over again. The emission stays due now: that confirmation signs
// and stores it once, does nothing else and says so, and one after it
// leaves the CFE as it is.
TEST_P(WholeConfirmation, KilledAfterItsCommitTheNextConfirmationEmitsTheTicketOnce) {
  ScratchFolder folder;
  ticketWorld();
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string type = cfe::emission::testing::kTicket;
  int number = 60;
  auto read = [&](const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    const std::string v = q.exec(type, number) == db::kOk ? q.text(0) : "";
    q.close();
    return v;
  };
  auto signedCfe = [&] { return read("SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?"); };
  // Signed and stored once, its fiscal number claimed once, nothing due.
  auto emittedOnce = [&] {
    EXPECT_EQ(read("SELECT DocuStatDG FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?"), "1");
    EXPECT_EQ(read("SELECT COUNT(*) FROM CFENRO WHERE DocuTip = ? AND DocuNro = ?"), "1");
    EXPECT_EQ(read("SELECT COUNT(*) FROM PASOPEN WHERE PasoTip = ? AND PasoNro = ?"), "0");
  };
  auto confirmLines = [&] {
    return countOf("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: FCTCKA%' AND AudiTexto LIKE '%' "
                   "|| CAST(? AS VARCHAR(12)) || '%'",
                   number);
  };
  auto confirmAsTheCommand = [&] {
    int status = head(type, number).status;
    EXPECT_EQ(PVPrint(type, number, 1, status, ""), db::kOk);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  nax::testing::KillEachStep chain;
  chain.afterFirstCommit = true;
  chain.rerun = false;
  chain.prepare = [&] {
    for (const char* table : {"LINAST", "PIEAST", "CABAST", "AUDITO"}) run(std::string("DELETE FROM ") + table);
    ticket(++number);
  };
  const Settings& own = session().settings;
  chain.run = [&] {
    // The station's own settings, as the test's station has them.
    for (const char* setting :
         {cfe::model::kCertificatePasswordSetting, cfe::model::kSchemaDirSetting, cfe::emission::kGatewayPostSetting})
      nax::session().settings.set(setting, own.get(setting));
    int status = -1;
    if (PVPrint(type, number, 1, status, "") != db::kOk || db::Default().commit() != db::kOk) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    if (!r.killed) return emittedOnce();
    // Killed at the run's commit: nothing of it stands, and there is
    // nothing to complete.
    if (head(type, number).status < 0) return;
    const bool due = read("SELECT COUNT(*) FROM PASOPEN WHERE PasoTip = ? AND PasoNro = ?") != "0";
    messages().clear();
    confirmAsTheCommand();
    emittedOnce();
    if (due) {
      EXPECT_TRUE(messages().saw("ya estaba confirmado: se completó la emisión del CFE")) << "not told";
      EXPECT_EQ(confirmLines(), 1) << "the completion confirmed it again";
    }
    // A confirmation of the whole e-Ticket confirms it again, as the
    // confirmation step does for any status; its CFE stays as it was.
    const std::string cfe = signedCfe();
    confirmAsTheCommand();
    emittedOnce();
    EXPECT_EQ(signedCfe(), cfe) << "signed again";
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
  EXPECT_GE(counts.killed, 10) << "the emission's steps";
}

// A whole, signed e-Ticket confirmed again, as `confirmar` does on the
// status it holds: it was confirmed all over again, every time, with no
// box: another "Confirma: " line, and its CFE posted to the gateway again
// under a new request. Now a code that confirms changes nothing of a
// document stored whole: no post, no audit line, no stock, entry or
// balance, and it says the document stood confirmed.
TEST_P(WholeConfirmation, AWholeSignedDocumentConfirmedAgainChangesNothing) {
  ScratchFolder folder;
  ticketWorld();
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  net::testing::TestHttpsServer gateway([](const net::testing::Request&) {
    return cfe::model::testing::gatewayAnswer("00");
  });
  cfe::model::testing::pointGatewayAt(session().settings, gateway);
  session().settings.set(cfe::emission::kGatewayPostSetting, "1");
  const std::string type = cfe::emission::testing::kTicket;
  const int number = 90;
  ticket(number);
  int status = -1;
  ASSERT_EQ(PVPrint(type, number, 1, status, ""), db::kOk);
  ASSERT_EQ(db().commit(), db::kOk);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(gateway.requests().size(), 1u) << "the first confirmation posts its CFE";
  // Everything a confirmation writes, as the first one left it.
  auto written = [&] {
    std::string all;
    for (const char* sql :
         {"SELECT COUNT(*) FROM AUDITO", "SELECT COUNT(*) FROM STKMOV", "SELECT COUNT(*) FROM LINAST",
          "SELECT COUNT(*) FROM CABAST", "SELECT COUNT(*) FROM VENCIM", "SELECT COUNT(*) FROM CFENRO",
          "SELECT COUNT(*) FROM PASOPEN", "SELECT COUNT(*) FROM DOCUME", "SELECT SUM(DeudAdeuda) FROM DEUDOR"}) {
      auto& q = db().stmt(sql, sql);
      all += std::string(sql) + " = " + (q.exec() == db::kOk ? q.s(0) : "?") + "\n";
      q.close();
    }
    auto& cfe = db().stmt("t:cfe", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    all += "CFE " + std::to_string(std::hash<std::string>{}(cfe.exec(type, number) == db::kOk ? cfe.text(0) : ""));
    cfe.close();
    return all;
  };
  const std::string first = written();
  for (int again = 1; again <= 2; ++again) {
    SCOPED_TRACE("confirmed again, time " + std::to_string(again));
    messages().clear();
    status = head(type, number).status;
    EXPECT_EQ(PVPrint(type, number, 1, status, ""), db::kOk);
    ASSERT_EQ(db().commit(), db::kOk);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gateway.requests().size(), 1u) << "posted again";
    EXPECT_EQ(written(), first);
    EXPECT_TRUE(messages().saw("ya estaba confirmado.")) << "not told";
  }
}

// Two stations completing one e-Ticket at once: A's emission waits on the
// gateway while B confirms the ticket again, as `confirmar` does on the
// status it holds. The steps due were read with no claim, and B posted the
// same CFE again under a new request. The post is claimed right before it
// goes: B finds it taken, posts nothing and says the ticket stood
// confirmed; the CFE goes once.
TEST_P(WholeConfirmation, TwoStationsCompletingOneDocumentAtOnceTheCfeIsPostedOnce) {
  ScratchFolder folder;
  ticketWorld();
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  std::atomic<int> posts{0};
  std::atomic<bool> release{false};
  net::testing::TestHttpsServer gateway([&](const net::testing::Request&) {
    ++posts;
    for (int waited = 0; !release && waited < 15000; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return cfe::model::testing::gatewayAnswer("00");
  });
  const std::string type = cfe::emission::testing::kTicket;
  const int number = 95;
  ticket(number);
  const Settings& own = session().settings;
  auto stationSettings = [&] {
    for (const char* setting : {cfe::model::kCertificatePasswordSetting, cfe::model::kSchemaDirSetting})
      nax::session().settings.set(setting, own.get(setting));
    nax::session().settings.set(cfe::emission::kGatewayPostSetting, "1");
    cfe::model::testing::pointGatewayAt(nax::session().settings, gateway);
  };
  const pid_t a = runOnOtherStation(nax::testing::kTestStation, [&](nax::testing::Station&) {
    stationSettings();
    int status = -1;
    return PVPrint(type, number, 1, status, "") == db::kOk && status == 0 ? 0 : 1;
  });
  for (int waited = 0; posts == 0 && waited < 20000; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(posts, 1) << "A never posted";
  const pid_t b = runOnOtherStation(nax::testing::kTestStation, [&](nax::testing::Station& s) {
    stationSettings();
    int status = 0;
    const int rc = PVPrint(type, number, 1, status, "");
    return rc == db::kOk && s.messages.saw("ya estaba confirmado.") ? 0 : 1;
  });
  EXPECT_EQ(exitCodeOf(b), 0) << "B did not find the ticket whole";
  release = true;
  EXPECT_EQ(exitCodeOf(a), 0);
  db().rollback();
  EXPECT_EQ(posts, 1) << "the CFE posted again";
  EXPECT_EQ(countOf("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: FCTCKA%' AND AudiTexto LIKE '%' "
                    "|| CAST(? AS VARCHAR(12)) || '%'",
                    number),
            1);
  EXPECT_EQ(countOf("SELECT COUNT(*) FROM CFENRO WHERE DocuNro = ?", number), 1);
  EXPECT_EQ(countOf("SELECT COUNT(*) FROM PASOPEN WHERE PasoNro = ?", number), 0);
}

// A database the station cannot write (a read-only folder, a read-only
// session): the invoice's printout came first, and then the refusal of the
// confirmation's first write, so that with a printer the clerk held a
// printed invoice of a sale never stored. The printout is a step after the
// store: a confirmation that cannot be stored prints nothing, and once the
// database takes writes again it prints once.
TEST_P(WholeConfirmation, AConfirmationOnADatabaseThatCannotBeWrittenPrintsNothing) {
  print::testing::TestCapture capture;
  usePath(kPrinterPosted);
  // A printout of its own for the type.
  run("DELETE FROM VTSUC");
  run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
      "VALUES ('FCCR', 1, 'FCCR', 3, 3, 0, 0)");
  ASSERT_EQ(db().commit(), db::kOk);
  invoiceNumbered(810);
  // The station's session takes no write: the refusal ends its program.
  const char* readOnly = GetParam() == db::Engine::SQLite ? "PRAGMA query_only = ON"
                                                          : "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
  const pid_t station = runOnOtherStation(nax::testing::kTestStation, [&](nax::testing::Station& s) {
    if (s.conn->stmt("t:readonly", readOnly).tryExec() != db::kOk) return 1;
    bool refused = false;
    try {
      refused = confirmNumbered(810) != db::kOk;
    } catch (const db::FatalError&) {
      refused = true;
    }
    if (!refused) return 2;
    return capture->documents().empty() ? 0 : 3;
  });
  EXPECT_EQ(exitCodeOf(station), 0) << "1: not read-only, 2: stored, 3: printed before the store";
  EXPECT_LT(head("FCCR", 810).status, 0);
  EXPECT_EQ(countOf("SELECT COUNT(*) FROM PASOPEN WHERE PasoNro = ?", 810), 0);
  ASSERT_EQ(confirmNumbered(810), db::kOk);
  EXPECT_EQ(capture->documents().size(), 1u) << "the printout, once stored";
  EXPECT_EQ(halfDone(810), "");
  EXPECT_EQ(countOf("SELECT COUNT(*) FROM PASOPEN WHERE PasoNro = ?", 810), 0);
}

// Two stations posting invoices of two customers at once on a day with no
// entry yet: both open the day's entry at the same moment. Each invoice is
// confirmed and posted whole, once, and both post into one entry: the
// second to open waits on the counter and finds the entry the first
// opened. A station the layer gave up was told, kept nothing, and a run
// again completes it.
TEST_P(WholeConfirmation, TwoStationsOpeningOneDaysEntryBothPostIntoIt) {
  usePath(kPrinterPosted);
  station("CAJA02", 5, 1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    run("DELETE FROM LINAST");
    run("DELETE FROM PIEAST");
    run("DELETE FROM CABAST");
    run("DELETE FROM COSAME");
    const int mine = 300 + 2 * round, theirs = mine + 1;
    invoiceNumbered(mine, 1001, n("1000"), n("2000"));
    const Decimal mineOwed = owedBefore_, mineWindow = windowBefore_;
    invoiceNumbered(theirs, 1002, n("3000"), n("4000"));
    const Decimal theirsOwed = owedBefore_, theirsWindow = windowBefore_;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = runOnOtherStation(
        "CAJA02", [&](testing::Station&) { return confirmNumbered(theirs, 1) == db::kOk ? 0 : 2; }, ready[1]);
    ASSERT_GE(child, 0);
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    const int a = confirmNumbered(mine, 1);
    const int b = exitCodeOf(child);
    ASSERT_GE(b, 0);
    if (a != db::kOk) {
      EXPECT_EQ(confirmNumbered(mine, 1), db::kOk);
    }
    if (b != 0) {
      EXPECT_EQ(confirmNumbered(theirs, 1), db::kOk);
    }
    owedBefore_ = mineOwed, windowBefore_ = mineWindow;
    EXPECT_EQ(halfDone(mine, 1001), "");
    EXPECT_GT(head("FCCR", mine).posted, 0);
    owedBefore_ = theirsOwed, windowBefore_ = theirsWindow;
    EXPECT_EQ(halfDone(theirs, 1002), "");
    EXPECT_GT(head("FCCR", theirs).posted, 0);
    EXPECT_EQ(head("FCCR", mine).posted, head("FCCR", theirs).posted) << "one day's entry";
    EXPECT_EQ(entries().size(), 1u);
    if (head("FCCR", mine).posted > 0) expectTotalsMatchLines(head("FCCR", mine).posted, true);
    expectBalancesMatchLines();
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// On a site that signs at confirmation the entry is posted before the
// emission: it posted the VAT of the lines' bases, and the emission then
// moved the document's VAT to its CFE's, the format's VAT from the nets
// of the items (A-C121, A-C122), so entry, document and CFE parted by
// cents. Three lines at 22 % of 1.022 × 3 and three at 10 % of 1.015 × 3:
// the document sums its lines' VAT (2.04 and 0.93), the bases give 2.03
// and 0.92, the CFE states 2.02 and 0.91 and carries the 0.06 left of the
// 21.33 to pay as its "Redondeo" item. The document and its entry now
// state the CFE's VAT, the amount to pay unchanged, the entry balanced.
// A site that signs after the confirmation posts the entry before any CFE
// exists: it posts the VAT the CFE will state, and the later emission
// agrees with it.
TEST_P(WholeConfirmation, OnEitherKindOfSiteTheEntryPostsTheVatItsCfeStates) {
  ScratchFolder folder;
  ticketWorld();
  const std::string type = cfe::emission::testing::kTicket;
  // Confirms e-Ticket `number` (three lines at 22 % and three at 10 %),
  // signs it after the confirmation unless the site signs at it, and
  // checks that the document, its CFE and its entry state one VAT.
  auto confirmAndCompareVat = [&](int number, bool signsAtConfirmation) {
    const Doc d = ticket(number);
    int status = -1;
    ASSERT_EQ(PVPrint(type, number, 1, status, ""), db::kOk);
    ASSERT_EQ(db().commit(), db::kOk);
    if (!signsAtConfirmation) {
      // Signed later, by the emission alone: the entry stands already.
      Decimal error;
      cfe::emission::PnaxEnviaCFE2(type, number, error);
      ASSERT_TRUE(error.isZero()) << error.str();
      ASSERT_EQ(db().commit(), db::kOk);
    }

    auto& q = db().stmt("t:cfevat",
                        "SELECT DocuXML, DocuStatDG, DocuMerca, DocuIva, DocuTotal, DocuNAsie FROM DOCUME "
                        "WHERE DocuTip = ? AND DocuNro = ?");
    ASSERT_EQ(q.exec(type, number), db::kOk);
    const std::string xml = q.text(0);
    const int signedState = q.num(1);
    const Decimal merca = q.d(2), vat = q.d(3), total = q.d(4);
    const int entry = q.num(5);
    q.close();
    ASSERT_EQ(signedState, 1) << xml;
    const std::string totals = gettoken(xml, "Totales");
    auto stated = [&](const char* name) { return Decimal::parse(trimBlanks(getValue(gettoken(totals, name)))).value_or(Decimal(-1)); };
    EXPECT_EQ(stated("MntIVATasaBasica"), n("2.02")) << totals;
    EXPECT_EQ(stated("MntIVATasaMin"), n("0.91")) << totals;
    EXPECT_EQ(stated("MntPagar"), n("21.33")) << totals;
    EXPECT_EQ(vat, stated("MntIVATasaBasica") + stated("MntIVATasaMin"));
    EXPECT_EQ(total, stated("MntPagar"));
    EXPECT_EQ(merca + vat, total);
    ASSERT_GT(entry, 0);

    const std::string reference = ledger::documentReference(type, number, d.customer);
    auto posted = [&](const Decimal& account) {
      auto& l = db().stmt("t:cfevat:line",
                          "SELECT COALESCE(SUM(CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE -Imp_mn END), 0) "
                          "FROM LINAST WHERE Asto_compr = ? AND Cod_imputa = ?");
      const Decimal amount = l.exec(reference, account) == db::kOk ? l.d(0) : Decimal(-1);
      l.close();
      return amount;
    };
    EXPECT_EQ(posted(kVat22), stated("MntIVATasaBasica"));
    EXPECT_EQ(posted(kVat10), stated("MntIVATasaMin"));
    EXPECT_EQ(posted(kCustomerAcc), -total);
    auto& b = db().stmt("t:cfevat:balance",
                        "SELECT COALESCE(SUM(CASE WHEN Debe_haber = 'D' THEN Imp_mn ELSE 0 END), 0), "
                        "COALESCE(SUM(CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE 0 END), 0) FROM LINAST "
                        "WHERE Asto_compr = ?");
    ASSERT_EQ(b.exec(reference), db::kOk);
    EXPECT_EQ(b.d(0), b.d(1)) << "the entry balances";
    EXPECT_EQ(b.d(0), total);
    b.close();
  };
  for (const bool signsAtConfirmation : {true, false}) {
    SCOPED_TRACE(signsAtConfirmation ? "signed at confirmation" : "signed after it");
    if (signsAtConfirmation) run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
    else run("DELETE FROM FOLDER WHERE CarpTipo = 'VRK'");
    // Each document in a day's entry of its own: the entry merges equal
    // lines, such as two rounding lines, under the first one's voucher.
    for (const char* table : {"LINAST", "PIEAST", "CABAST"}) run(std::string("DELETE FROM ") + table);
    confirmAndCompareVat(signsAtConfirmation ? 41 : 42, signsAtConfirmation);
  }
}

NAX_DB_TEST_SUITE(WholeConfirmation);

}  // namespace
}  // namespace nax::sales::driver
