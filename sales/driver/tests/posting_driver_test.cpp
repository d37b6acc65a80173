// The posting steps through the confirmation driver: which steps each type
// and code reach behind the gate; code 1 confirms and posts (balance, trace
// note, sales entry), 11 also cancels what the invoice owes, 31 does the
// same without printout or right check, 6 posts a confirmed document; a
// refund with the credit switch "N" stops after its instalment row, a
// payment moves the balance without an entry, a withholding certificate
// stops before the balance; a second run moves nothing.
#include "sales/driver/confirm_driver.h"
#include "sales/driver/tests/driver_steps.h"

#include <sys/wait.h>
#include <unistd.h>

#include "ledger/voucher_reference.h"
#include "platform/testing/faults.h"

#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::driver {
namespace {

using posting::testing::Doc;
using posting::testing::kToday;
using nax::testing::Steps;
using posting::testing::n;

const Decimal kTotal = n("122");

class PostingDriver : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customerWorld();
    product(n("1001"), "YERBA MATE 1KG", 7, 1);
    cancellationRange();
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // An invoice of 122 at -1 with its instalment inside the window.
  Doc invoice(int status = -1, const std::string& type = "FCCR") {
    Doc d;
    d.type = type;
    d.status = status;
    d.total = d.pending = 122;
    doc(d);
    docLine(d, 1, n("1001"), 1, 100, 100);
    ownInstalment(d, kToday.addDays(20), 122);
    EXPECT_EQ(db().commit(), db::kOk);
    return d;
  }
  int confirm(const Doc& d, int code) {
    int status = d.status;
    PVPrint(d.type, d.number, code, status, "");
    EXPECT_EQ(db().commit(), db::kOk);
    return status;
  }
  bool shown(const std::string& text) {
    for (const auto& e : messages().entries())
      if (e.text == text) return true;
    return false;
  }
};

// Behind the gate, by type and code, from documents at -1 without a
// printer: the confirmation, the balance (the trace note), the automatic
// cancellation, the refund's own instalment row and the sales entry, each
// where the driver calls it. Code 6 posts without confirming: the entry is
// asked for and not written for a document still at -1.
TEST_P(PostingDriver, ThePostingStepsByType) {
  struct Case {
    const char* type;
    int code;
    bool confirmed, balance, cancelled, ownRow, entryAsked, posted;
  };
  for (const Case& c : std::vector<Case>{
           {"FCCR", 1, true, true, false, false, true, true},
           {"FCCR", 11, true, true, true, false, true, true},
           {"FCCR", 6, false, true, false, false, true, false},
           {"FCCR", 5, false, false, false, false, false, false},
           {"PEDI", 1, true, false, false, false, false, false},
           {"REMI", 2, true, false, false, false, false, false},
           {"PAGO", 1, true, true, false, false, false, false},
           {"SEÑA", 1, true, true, false, false, false, false},
           {"CCDO", 1, true, true, false, false, false, false},
           {"ERESG", 1, true, false, false, false, false, false},
           {"ENVI", 1, true, false, false, false, false, false},
           {"ENVI", 6, false, true, false, false, true, false},
           {"DEVO", 1, true, true, false, true, false, false},
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.code));
    for (const char* table : {"DOCUME", "DOCULI", "VENCIM", "VMEMO"}) run(std::string("DELETE FROM ") + table);
    const Doc d = invoice(-1, c.type);
    messages().clear();
    const long long cancellations = count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Cancel:%'");
    EXPECT_EQ(confirm(d, c.code), c.confirmed ? 0 : -1);
    EXPECT_EQ(head(d.type, d.number).status, c.confirmed ? (c.cancelled ? 2 : 0) : -1);
    EXPECT_EQ(notes(d.type, d.number).size(), c.balance ? 1u : 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Cancel:%'") - cancellations,
              c.cancelled ? 1 : 0);
    bool ownRow = false;
    for (const auto& row : instalments(d.type, d.number))
      if (row.paid == -d.pending) ownRow = true;
    EXPECT_EQ(ownRow, c.ownRow);
    EXPECT_EQ(shown("Generando Asiento de Ventas"), c.entryAsked);
    EXPECT_EQ(head(d.type, d.number).posted > 0, c.posted);
  }
}

// Codes 1 and 31 confirm and post: balance, window, note and the entry.
TEST_P(PostingDriver, CodeOneConfirmsAndPosts) {
  for (int code : {1, 31}) {
    SCOPED_TRACE(code);
    run("DELETE FROM DOCUME");
    run("DELETE FROM DOCULI");
    run("DELETE FROM VENCIM");
    run("DELETE FROM VMEMO");
    run("UPDATE DEUDOR SET DeudAdeuda = 1000, DeudWindow = 500");
    const Doc d = invoice();
    EXPECT_EQ(confirm(d, code), 0);
    const auto h = head("FCCR", 12);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(account(1001).owed, Decimal(1122));
    EXPECT_EQ(account(1001).window, Decimal(378));
    EXPECT_EQ(notes("FCCR", 12).size(), 1u);
    ASSERT_GT(h.posted, 0);
    const auto l = lines(h.posted);
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3].account, kSales);
    EXPECT_EQ(l[l.size() - 2].account, kCustomerAcc);
    EXPECT_EQ(l[l.size() - 1].account, kVat22);
    expectTotalsMatchLines(h.posted, true);
    expectBalancesMatchLines();
  }
}

// Code 11: what the invoice owes is cancelled after the balance; the
// cancellation credits the customer back.
TEST_P(PostingDriver, CodeElevenCancelsWhatTheInvoiceOwes) {
  const Doc d = invoice();
  confirm(d, 11);
  const auto h = head("FCCR", 12);
  EXPECT_EQ(h.status, 2);
  EXPECT_EQ(h.pending, Decimal(0));
  EXPECT_GT(h.posted, 0);
  EXPECT_TRUE(head("CCDO A", 5).found);
  EXPECT_EQ(account(1001).owed, Decimal(1000));
  EXPECT_EQ(instalments("FCCR", 12).size(), 2u);
}

// Code 6 posts a confirmed document; a second run moves nothing again.
TEST_P(PostingDriver, CodeSixPostsAConfirmedDocumentOnce) {
  const Doc d = invoice(0);
  confirm(d, 6);
  const int entryNo = head("FCCR", 12).posted;
  ASSERT_GT(entryNo, 0);
  const size_t written = lines(entryNo).size();
  confirm(d, 6);
  EXPECT_EQ(account(1001).owed, Decimal(1122));
  EXPECT_EQ(notes("FCCR", 12).size(), 1u);
  EXPECT_EQ(lines(entryNo).size(), written);
  EXPECT_EQ(audit().back(), "(V)Asiento Existente: FCCR         12   1001");
}

// A box that notes whether the station holds uncommitted work (its rows
// locked) while the person reads it.
class HoldWatch : public HeadlessMessages {
 public:
  void exclaim(const std::string& text) override {
    heldWhileShown = heldWhileShown || db::Default().inTransaction();
    HeadlessMessages::exclaim(text);
  }
  bool heldWhileShown = false;
};

// A refund writes its own instalment row; with the switch "N" nothing more,
// and its box comes once the run is stored: no row is held while it is read.
TEST_P(PostingDriver, ARefundWithTheSwitchOffStopsAfterItsRow) {
  preferences("N", "N", "N");
  Doc r;
  r.type = "DEVO";
  r.number = 3;
  r.status = 0;
  r.total = r.pending = 80;
  doc(r);
  ASSERT_EQ(db().commit(), db::kOk);
  HoldWatch watch;
  Messages* own = session().messages;
  session().messages = &watch;
  int status = r.status;
  PVPrint(r.type, r.number, 6, status, "");
  session().messages = own;
  EXPECT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(watch.texts("exclaim"), std::vector<std::string>{"DEVO NO afecta crédito"});
  EXPECT_FALSE(watch.heldWhileShown) << "the refund's rows were still held while its box was read";
  const auto rows = instalments("DEVO", 3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].paid, Decimal(-80));
  EXPECT_EQ(account(1001).owed, Decimal(1000));
  EXPECT_TRUE(notes("DEVO", 3).empty());
}

// A payment moves the balance and writes no entry; a withholding
// certificate stops before the balance.
TEST_P(PostingDriver, APaymentMovesTheBalanceWithoutEntryAndACertificateStops) {
  Doc p;
  p.type = "PAGO";
  p.number = 4;
  p.status = 0;
  p.total = 100;
  doc(p);
  Doc c;
  c.type = "ERESGA";
  c.number = 5;
  c.status = 0;
  c.total = 100;
  doc(c);
  ASSERT_EQ(db().commit(), db::kOk);
  confirm(p, 6);
  EXPECT_EQ(account(1001).owed, Decimal(900));
  EXPECT_EQ(head("PAGO", 4).posted, 0);
  EXPECT_TRUE(entries().empty());
  confirm(c, 6);
  EXPECT_EQ(account(1001).owed, Decimal(900));
  EXPECT_TRUE(notes("ERESGA", 5).empty());
  EXPECT_EQ(head("ERESGA", 5).posted, 0);
}

NAX_DB_TEST_SUITE(PostingDriver);

// --- Driven with faults -------------------------------------------------------

// The sales confirmation with its posting as one chain, driven with faults:
// each write, locking read and commit of PVPrint with code 1 (confirm,
// balance, entry) and code 11 (the same, and the automatic cancellation)
// failing in turn, with an engine error and with a lock that gives up; and
// the station process killed before each of its steps. After every run the
// invoice is confirmed with what it committed standing whole, or not
// confirmed with nothing of it; a run answered 0 did everything; and a run
// again completes it: confirmed, the customer moved once, the entry posted
// once and balanced. Two stations confirming one invoice at once post it
// once.
class ConfirmChain : public PostingDriver {
 protected:
  // An invoice of 122 at -1 with its instalment, committed; the customer's
  // balance before it.
  void invoiceNumbered(int number) {
    // The audit lines of earlier rounds go: under the test's fixed clock
    // each new line steps past every earlier one, and every run must meet
    // the steps the counted run met.
    run("DELETE FROM AUDITO");
    Doc d;
    d.number = number;
    d.status = -1;
    d.total = d.pending = kTotal;
    doc(d);
    docLine(d, 1, n("1001"), 1, 100, 100);
    ownInstalment(d, kToday.addDays(20), kTotal);
    ASSERT_EQ(db().commit(), db::kOk);
    before_ = account(1001).owed;
  }

  // What the chain's invariants say of invoice `number` after any run;
  // `whole`: the run went through, or ran again after a failed one.
  void expectLeft(int number, int code, bool whole) {
    const auto h = head("FCCR", number);
    ASSERT_TRUE(h.found);
    const bool confirmed = h.status >= 0;
    const bool noted = !notes("FCCR", number).empty();
    const int ccdo = cancellation(number);
    const bool ccdoNoted = ccdo > 0 && !notes("CCDO A", ccdo).empty();
    const std::string voucher = ledger::documentReference("FCCR", number, 1001);
    EXPECT_LE(notes("FCCR", number).size(), 1u);
    // The customer's balance equals the documents that moved it.
    EXPECT_EQ(account(1001).owed, before_ + (noted ? kTotal : Decimal(0)) - (ccdoNoted ? kTotal : Decimal(0)));
    // A cancellation stands with its close and its balance move.
    if (ccdo > 0) {
      EXPECT_EQ(h.pending, Decimal(0));
      EXPECT_TRUE(ccdoNoted);
    }
    // Nothing of an invoice that is not confirmed.
    if (!confirmed) {
      EXPECT_FALSE(noted);
      EXPECT_EQ(h.posted, 0);
      EXPECT_EQ(ccdo, 0);
      EXPECT_EQ(countOf("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: FCCR%' AND AudiTexto LIKE '%' || "
                      "CAST(? AS VARCHAR(12)) || '%'",
                      number),
                0);
    }
    // The entry's lines of the invoice are there exactly when it is marked
    // posted, and balance; so does the entry.
    auto& q = db().stmt("t:voucher",
                        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN Debe_haber = 'D' THEN Imp_mn ELSE 0 END), 0), "
                        "COALESCE(SUM(CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE 0 END), 0) FROM LINAST "
                        "WHERE Asto_compr = ?");
    ASSERT_EQ(q.exec(voucher), db::kOk);
    const long long written = q.i(0);
    const Decimal debit = q.d(1), credit = q.d(2);
    q.close();
    EXPECT_EQ(written > 0, h.posted > 0);
    EXPECT_EQ(debit, credit);
    if (h.posted > 0) expectTotalsMatchLines(h.posted, true);
    if (whole) {
      // A run again confirms a closed invoice as 0 again, as the
      // confirmation step does for any status; what it owes stays closed.
      if (code == 11) EXPECT_TRUE(h.status == 2 || (h.status == 0 && ccdo > 0)) << h.status;
      else EXPECT_EQ(h.status, 0);
      EXPECT_TRUE(noted);
      EXPECT_GT(h.posted, 0);
      EXPECT_EQ(ccdo > 0, code == 11);
    }
  }

  // One invoice confirmed whole first: the day's entries and the
  // cancellation range are open, so every run meets the steps the counted
  // run met.
  void warmUp(int number, int code) {
    invoiceNumbered(number);
    ASSERT_EQ(confirmNumbered(number, code), db::kOk);
    ASSERT_EQ(db().commit(), db::kOk);
  }

  Decimal before_;
};

// Each write, locking read and commit failing in turn, with an engine
// error and with a lock that gives up: a run that failed is answered as
// one (never 0), leaves the invoice whole or untouched, and a run again
// completes it.
TEST_P(ConfirmChain, EachStepFailingInTurnLeavesAnInvoiceThatARunAgainCompletes) {
  for (int code : {1, 11}) {
    SCOPED_TRACE(code);
    int number = code * 100, rc = -1;
    warmUp(number, code);
    nax::testing::EachStepFailing chain;
    chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
    chain.prepare = [&] { invoiceNumbered(++number), rc = -1; };
    chain.run = [&] { rc = confirmNumbered(number, code); };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      expectLeft(number, code, r.step == 0 || r.rerun || (!r.ended && rc == db::kOk));
      if (r.step == 0 || r.rerun) { EXPECT_EQ(rc, db::kOk); }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const int steps = failEachStepInTurn(chain);
    EXPECT_GE(steps, 10);
    RecordProperty(code == 1 ? "code1Steps" : "code11Steps", steps);
  }
}

// The station process killed before each of its steps: the same holds,
// and the run to its end after each kill completes the invoice.
TEST_P(ConfirmChain, AStationKilledAnywhereLeavesAnInvoiceThatARunAgainCompletes) {
  for (int code : {1, 11}) {
    SCOPED_TRACE(code);
    int number = code * 1000;
    warmUp(number, code);
    nax::testing::KillEachStep chain;
    chain.prepare = [&] { invoiceNumbered(++number); };
    chain.run = [&] {
      if (confirmNumbered(number, code) != db::kOk) _exit(4);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      if (!r.killed) { EXPECT_EQ(r.exitCode, 0); }
      expectLeft(number, code, !r.killed);
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    EXPECT_EQ(counts.killed, counts.steps);
    RecordProperty(code == 1 ? "code1Kills" : "code11Kills", counts.killed);
  }
}

// Two stations confirming one invoice at once, the lock wait at its
// default: one posts it, the customer moves once, nothing is lost.
TEST_P(ConfirmChain, TwoStationsConfirmingOneInvoiceAtOncePostItOnce) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  for (int code : {1, 11}) {
    SCOPED_TRACE(code);
    const int number = 500 + code;
    invoiceNumbered(number);
    station("CAJA02", 5, 1);
    const pid_t child =
        runOnOtherStation("CAJA02", [&](testing::Station&) { return confirmNumbered(number, code) == db::kOk ? 0 : 2; });
    ASSERT_GE(child, 0);
    const int a = confirmNumbered(number, code);
    const int b = exitCodeOf(child);
    ASSERT_GE(b, 0);
    // The one that comes second finds the invoice carried and posted; a
    // station the layer stopped was told and a run again completes it.
    if (a != db::kOk) { EXPECT_EQ(confirmNumbered(number, code), db::kOk); }
    if (b != 0) { EXPECT_EQ(confirmNumbered(number, code), db::kOk); }
    expectLeft(number, code, true);
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM DOCUME WHERE DocuAfcTip = 'FCCR' AND DocuAfcNro = ? AND DocuTip LIKE 'CCDO%'",
                    number),
              code == 11 ? 1 : 0);
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// Two stations confirming and posting two invoices of one customer on the
// same products at once, the lock wait at its default: the customer's
// balance, the day's entry and the products' rows are the same rows for
// both. Each invoice ends confirmed with all its effects, once; a station
// whose run the layer gave up was told so, kept nothing, and a run again
// completes it.
TEST_P(ConfirmChain, TwoStationsPostingTwoInvoicesOfOneCustomerLoseNothingAndPostNothingTwice) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  run("INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, '')");
  run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
  run("INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, 'VEN', 1)");
  run("UPDATE SUBFAM SET StkActua = 'S' WHERE Cod_famili = 7 AND SFamCod = 1");
  product(n("1002"), "AZUCAR 1KG", 7, 1);
  run("DELETE FROM AUDITO");
  struct Line {
    Decimal product, quantity, net;
  };
  struct Invoice {
    int number;
    Decimal total;
    std::vector<Line> lines;
  };
  // The same products, the other way round on the second invoice.
  const std::vector<Invoice> invoices = {
      {601, n("244"), {{n("1001"), 1, 100}, {n("1002"), 2, 100}}},
      {602, n("427"), {{n("1002"), 3, 150}, {n("1001"), 2, 200}}},
  };
  for (const Invoice& v : invoices) {
    Doc d;
    d.number = v.number;
    d.status = -1;
    d.total = d.pending = v.total;
    doc(d);
    int line = 0;
    for (const Line& l : v.lines) docLine(d, ++line, l.product, l.quantity, l.net / l.quantity, l.net);
    ownInstalment(d, kToday.addDays(20), v.total);
  }
  ASSERT_EQ(db().commit(), db::kOk);
  const Decimal before = account(1001).owed;
  station("CAJA02", 5, 1);
  const auto told = [](const HeadlessMessages& m) {
    for (const auto& e : m.entries())
      if (e.kind == "error" && e.text.find(db::kWorkGivenUpText) != std::string::npos) return true;
    return false;
  };

  // The other station opens first and both start together.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = runOnOtherStation(
      "CAJA02",
      [&](testing::Station& other) {
        const int ran = confirmNumbered(602, 1);
        return ran == db::kOk ? 0 : told(other.messages) && ran == db::kLocked ? 2 : 4;
      },
      ready[1]);
  ASSERT_GE(child, 0);
  ::close(ready[1]);
  char go = 0;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  ::close(ready[0]);
  messages().clear();
  const int a = confirmNumbered(601, 1);
  const int b = exitCodeOf(child);
  ASSERT_GE(b, 0);
  RecordProperty("givenUp", (a != db::kOk ? 1 : 0) + (b != 0 ? 1 : 0));
  EXPECT_TRUE(b == 0 || b == 2) << "the other station failed untold: " << b;
  if (a != db::kOk) {
    EXPECT_EQ(a, db::kLocked);
    EXPECT_TRUE(told(messages()));
  }
  // What a given-up run left: nothing of its invoice.
  for (const auto& [number, lost] : {std::pair{601, a != db::kOk}, std::pair{602, b != 0}}) {
    if (!lost) continue;
    SCOPED_TRACE(number);
    EXPECT_EQ(head("FCCR", number).status, -1);
    EXPECT_TRUE(notes("FCCR", number).empty());
    EXPECT_EQ(head("FCCR", number).posted, 0);
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM STKMOV WHERE StkMTipo = 'FCCR' AND StkMNro = ?", number), 0);
    EXPECT_EQ(confirmNumbered(number, 1), db::kOk) << "a run again completes it";
  }
  ASSERT_EQ(db().commit(), db::kOk);

  Decimal owed = before;
  for (const Invoice& v : invoices) {
    SCOPED_TRACE(v.number);
    const auto h = head("FCCR", v.number);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(notes("FCCR", v.number).size(), 1u);
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Confirma: FCCR%' AND AudiTexto LIKE '%' || "
                      "CAST(? AS VARCHAR(12)) || '%'",
                      v.number),
              1);
    owed += v.total;
    // The invoice's entry lines balance at its total, posted once.
    ASSERT_GT(h.posted, 0);
    auto& q = db().stmt("t:voucher2",
                        "SELECT COUNT(DISTINCT Nro_asient), COALESCE(SUM(CASE WHEN Debe_haber = 'D' THEN Imp_mn ELSE 0 "
                        "END), 0), COALESCE(SUM(CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE 0 END), 0) FROM LINAST "
                        "WHERE Asto_compr = ?");
    ASSERT_EQ(q.exec(ledger::documentReference("FCCR", v.number, 1001)), db::kOk);
    EXPECT_EQ(q.i(0), 1);
    EXPECT_EQ(q.d(1), v.total);
    EXPECT_EQ(q.d(2), v.total);
    q.close();
    expectTotalsMatchLines(h.posted, true);
    // One sales movement per line, of its quantity.
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = 'FCCR' AND StkMNro = ?",
                      v.number),
              static_cast<long long>(v.lines.size()));
    for (const Line& l : v.lines) {
      auto& m = db().stmt("t:moved",
                          "SELECT SUM(StkMLogCan) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = 'FCCR' AND "
                          "StkMNro = ? AND Cod_prod = ?");
      ASSERT_EQ(m.exec(v.number, l.product), db::kOk);
      EXPECT_EQ(m.d(0), Decimal(0) - l.quantity) << l.product.str();
      m.close();
    }
  }
  // The customer's balance equals its documents.
  EXPECT_EQ(account(1001).owed, owed);
  expectBalancesMatchLines();
  ASSERT_EQ(db().commit(), db::kOk);
}

NAX_DB_TEST_SUITE(ConfirmChain);

}  // namespace
}  // namespace nax::sales::driver
