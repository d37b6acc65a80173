// What a person reads during a sales confirmation comes before the run's
// first write or after its commit or rollback: the run holds its rows (on
// SQLite the whole file) until its one commit, and a box, preview, wait or
// question inside it held every other writing station for as long as the
// person took to read it. Each case puts station CAJA02 to write what the
// run holds (an audit line of the same instant, the invoice's own row)
// while each box of station A is up: it must finish before the box is
// closed, on both engines.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "common/audit.h"
#include "platform/core/messages.h"
#include "platform/print/testing/test_capture.h"
#include "sales/driver/confirm_driver.h"
#include "sales/driver/tests/driver_steps.h"

namespace nax::sales::driver {
namespace {

using posting::testing::Doc;
using posting::testing::kToday;
using posting::testing::n;

// Station A's person: at each box, wait and question, `whileUp` runs (the
// second station's work) and what it answered is kept by the box's text.
class ReadingPerson : public HeadlessMessages {
 public:
  explicit ReadingPerson(std::function<bool()> whileUp) : whileUp_(std::move(whileUp)) {}
  using HeadlessMessages::exclaim;
  void exclaim(const std::string& text) override { read(text, [&] { HeadlessMessages::exclaim(text); }); }
  void info(const std::string& title, const std::string& text) override {
    read(text, [&] { HeadlessMessages::info(title, text); });
  }
  void error(const std::string& title, const std::string& text) override {
    read(text, [&] { HeadlessMessages::error(title, text); });
  }
  void waitForKey(int ms) override {
    read("wait " + std::to_string(ms), [&] { HeadlessMessages::waitForKey(ms); });
  }
  // Whether the second station finished while each box was up.
  std::map<std::string, bool> finished;

 private:
  void read(const std::string& text, const std::function<void()>& show) {
    show();
    finished[text] = whileUp_();
  }
  std::function<bool()> whileUp_;
};

class BoxesOutsideTheRun : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customerWorld();
    product(n("1001"), "YERBA MATE 1KG", 7, 1);
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // Invoice 1 of 122 at -1 with its instalment inside the window.
  void invoice(int number = 1) {
    Doc d;
    d.number = number;
    d.status = -1;
    d.total = d.pending = 122;
    doc(d);
    docLine(d, 1, n("1001"), 1, 100, 100);
    ownInstalment(d, kToday.addDays(20), 122);
    ASSERT_EQ(db().commit(), db::kOk);
  }

  // CAJA02 writes an audit line at A's instant (the clock is held still:
  // the same key as A's pending line) and touches invoice 1, and commits:
  // true when it finished within three seconds.
  bool secondStationFinishes() {
    const pid_t child = runOnOtherStation("CAJA02", [](testing::Station&) {
      common::PAudit(0, "Otro puesto");
      auto& touch = db::Default().stmt(
          "t:touch", "UPDATE DOCUME SET DocuStatus = DocuStatus WHERE DocuTip = 'FCCR' AND DocuNro = 1");
      if (touch.exec() != db::kOk) return 4;
      return db::Default().commit() == db::kOk ? 0 : 5;
    });
    if (child < 0) return false;
    for (int waited = 0; waited < 3000; waited += 20) {
      int st = 0;
      if (::waitpid(child, &st, WNOHANG) == child) return WIFEXITED(st) && WEXITSTATUS(st) == 0;
      ::usleep(20 * 1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
  }
};

// Each box of a confirmation, shown while the second station writes: a
// remote station's preview, four-second wait and "Impresión Enviada" came
// behind its pending "Aprueba " line, its "No se encontró Impresora en
// modo Diferido" too; the cancellation's "No se encontró CAE" came with
// the whole confirmation pending; a write refused inside the run showed
// its "Error 105" before the run was rolled back. The outcome stays: the
// audit lines, the status stored.
TEST_P(BoxesOutsideTheRun, EveryBoxComesWhileNothingIsHeld) {
  struct Case {
    const char* what;
    int code;
    bool remote, printer, noCae;
    const char* refused;  // a table whose inserts the engine refuses
    std::vector<std::string> boxes;
    int stored;  // the invoice's status afterwards
    long long approvals;
  };
  // The refusal stays: its case comes last.
  const std::vector<Case> cases = {
      {"remote, printer: preview, wait and sent", 5, true, true, false, "", {"Impresión Enviada", "wait 4000"}, 0,
       1},
      {"remote, no printer, code 0", 0, true, false, false, "", {"No se encontró Impresora en modo Diferido"}, -1, 1},
      {"code 11 without a cancellation range", 11, false, false, true, "",
       {"No se encontró CAE, Imposible Generar Comprobantes"}, 0, 0},
      {"a write refused inside the run", 1, false, false, false, "VMEMO",
       {"Error 105: la tabla no existe"}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run("DELETE FROM DOCUME");
    run("DELETE FROM VENCIM");
    run("DELETE FROM DOCULI");
    run("DELETE FROM VMEMO");
    run("DELETE FROM AUDITO");
    run("DELETE FROM VTSUC");
    run("DELETE FROM VTIPSUC");
    run("UPDATE LOGIN SET WkstRemoto = ? WHERE LogiWkSt = ?", c.remote ? "S" : "N", nax::testing::kTestStation);
    if (c.printer)
      run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
          "VALUES ('FCCR', 1, 'FAC', 3, 3, 0, 0)");
    if (!c.noCae) cancellationRange();
    invoice();
    if (*c.refused) refuseWrites(c.refused, "INSERT");
    ASSERT_EQ(db().commit(), db::kOk);

    print::testing::TestCapture capture;
    ReadingPerson person([this] { return secondStationFinishes(); });
    Messages* own = session().messages;
    session().messages = &person;
    int status = -1;
    const int rc = PVPrint("FCCR", 1, c.code, status, "");
    session().messages = own;
    ASSERT_EQ(db().commit(), db::kOk);

    for (const std::string& box : c.boxes) {
      bool seen = false;
      for (const auto& shown : person.finished) seen = seen || shown.first.rfind(box, 0) == 0;
      EXPECT_TRUE(seen) << "not shown: " << box;
    }
    for (const auto& [box, done] : person.finished) EXPECT_TRUE(done) << "the second station waited on: " << box;
    EXPECT_EQ(count("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 1"), c.stored) << rc;
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'Aprueba FCCR%'"), c.approvals);
  }
}

// The Esc question inside the posting: answered "Sí" it cancelled nothing
// (the run is stored whole) and held the run's rows while it was up. It is
// not asked there: the run goes on and the invoice is stored confirmed and
// posted.
TEST_P(BoxesOutsideTheRun, EscInsideTheRunIsNotAskedAbout) {
  cancellationRange();
  invoice();
  messages().cancelAfter(0);
  int status = -1;
  ASSERT_EQ(PVPrint("FCCR", 1, 11, status, ""), db::kOk);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_TRUE(messages().texts("ask").empty());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 1"), 2) << "confirmed and cancelled";
  EXPECT_EQ(count("SELECT COUNT(*) FROM VMEMO WHERE DocuTip = 'FCCR' AND DocuNro = 1"), 1) << "its trace note";
  // Outside a run the question is asked as before.
  messages().cancelAfter(0);
  EXPECT_TRUE(messages().cancelRequested());
}

// A table the run reads or writes missing (a 105 at any of its
// statements: `SPRF`, `VMEMO`, ...): a refusal the run went on past was
// shown right before its commit, with the whole run pending (`confirmar
// FCCR n 1` showed five "Error 105" boxes so), and every other writer
// waited on it. Each refusal is kept with the run's other boxes and shown
// once the run is stored or rolled back: nothing while work is pending
// (the guard fails the test at any box then), and the invoice is whole or
// untouched.
TEST_P(BoxesOutsideTheRun, ARefusalAtAnyStatementIsShownOnceTheRunIsStored) {
  cancellationRange();
  // One invoice confirmed whole first: the day's entry and the
  // cancellation range are open, so every run meets the steps the counted
  // run met.
  int number = 100;
  invoice(number);
  ASSERT_EQ(confirmNumbered(number, 11), db::kOk);
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = nax::testing::Steps::kReads | nax::testing::Steps::kLocks | nax::testing::Steps::kWrites;
  chain.faults = {db::Fault::MissingTable};
  chain.rerun = false;
  chain.prepare = [&] {
    run("DELETE FROM AUDITO");
    invoice(++number);
  };
  chain.run = [&] { (void)confirmNumbered(number, 11); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const long long status = countOf("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = ?", number);
    const long long noted = countOf("SELECT COUNT(*) FROM VMEMO WHERE DocuTip = 'FCCR' AND DocuNro = ?", number);
    // Unconfirmed with nothing of the run, or confirmed with its trace.
    EXPECT_TRUE((status == -1 && noted == 0) || (status >= 0 && noted <= 1)) << status << " " << noted;
    if (r.step == 0) return;
    EXPECT_TRUE(r.told->saw("Error 105: la tabla no existe (" + r.failed.id + ")")) << "not told";
  };
  EXPECT_GE(failEachStepInTurn(chain), 30);
}

NAX_DB_TEST_SUITE(BoxesOutsideTheRun);

}  // namespace
}  // namespace nax::sales::driver
