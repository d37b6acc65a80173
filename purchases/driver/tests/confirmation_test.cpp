// The confirmation driver and the final status write with its follow-ups,
// each seen in what it leaves: the printout, the supplier's mail (the
// world's supplier has no address: the box says it was not sent), the
// event instance, the delivery visit, the credit-note analysis, the closing
// of a delivery note and the assembly's line chooser; and the print-format
// check.
#include "purchases/driver/confirmation_driver.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/print/testing/test_capture.h"
#include "platform/testing/faults.h"
#include "platform/testing/scoped_links.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/tests/purchase_world.h"
#include "purchases/driver/format_check.h"
#include "purchases/driver/tests/stations_at_once.h"
#include "purchases/reconciliation/invoice_credit_note.h"

namespace nax::purchases::driver {
namespace {

using confirm::testing::kProductA;
using confirm::testing::kProductB;
using confirm::testing::kSupplier;

class Confirmation : public confirm::testing::PurchaseWorld {
 protected:
  void SetUp() override {
    PurchaseWorld::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The assembly's chooser, the screen it opens first, only says it was
    // opened: nothing is assembled.
    assembly_->WArmaFCRE = [this](std::string& type, int& number, int&, array&, int&, std::string&) {
      chooser.push_back("chooser " + type + " " + std::to_string(number));
    };
    // Each type prints at branch 1, one copy, and has its name.
    for (const char* type : {"REMI", "FC", "NDRE", "NCRE", "NCDO", "DEVO", "NREG", "ORDC", "ORDCZ", "ENVI"}) {
      run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES (?, 1, 0, 1, "
          "'CF', 1)",
          type);
      run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES (?, ?)", type, type);
    }
    // Control code 0 prints the named copies: one.
    run("INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, 1, 'ORIGINAL')");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 2, 'REMI')");
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 1, 2)");
    mark();
  }
  void TearDown() override {
    Clock::reset();
    PurchaseWorld::TearDown();
  }
  void site(const std::string& marker) { run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, 1)", marker); }
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    auto& q = db().stmt("test:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    return out;
  }
  int count(const std::string& sql) { return static_cast<int>(number(sql).toInteger()); }
  int confirm(const std::string& type, int n, int code = 0) {
    int status = -1;
    PcPrint(type, n, kSupplier, code, status);
    return status;
  }
  // Events are raised from 00:15 on, and the task rows of the 'VRK' site
  // take one second each: a fixed clock moves on a second per document.
  void fixClock() { Clock::setFixed({Date::ymd(2026, 11, 20), 10, 0, 0}); }
  void nextSecond() { Clock::advance(1000); }

  // The follow-ups seen from here on.
  void mark() {
    printed_ = capture_->documents().size();
    shown_ = messages().entries().size();
    instances_ = count("SELECT COUNT(*) FROM INSTAN");
    visits_ = count("SELECT COUNT(*) FROM ENVILIN");
    chooser.clear();
  }
  // What they left since the mark, in one order: the printouts ("named"
  // for the copies of control code 0), the mails the box says were not
  // sent, the event instances, the delivery visits, the credit-note
  // analyses and the chooser of the assembly.
  std::vector<std::string> followUps() {
    std::vector<std::string> out;
    const auto& docs = capture_->documents();
    for (size_t i = printed_; i < docs.size(); ++i) {
      if (docs[i].name != "Impresión Comprobante Compras") continue;
      const bool named = std::any_of(docs[i].texts.begin(), docs[i].texts.end(),
                                     [](const auto& t) { return t.text.find("ORIGINAL") != std::string::npos; });
      out.push_back(named ? "printout named" : "printout");
    }
    const auto& entries = messages().entries();
    for (size_t i = shown_ <= entries.size() ? shown_ : 0; i < entries.size(); ++i)
      if (entries[i].kind == "exclaim" && entries[i].text.rfind("No se Pudo Enviar Comprobante", 0) == 0)
        out.push_back("mail not sent");
    auto& events = db().stmt("test:events", "SELECT EvenCod, InstAsoTip FROM INSTAN ORDER BY InstTStamp, InstNro");
    int seen = 0;
    for (int rc = events.tryExec(); rc == db::kOk; rc = events.next())
      if (++seen > instances_) out.push_back("event " + events.s(0) + " " + events.s(1));
    for (int v = count("SELECT COUNT(*) FROM ENVILIN"); v > visits_; --v) out.push_back("visit");
    for (size_t i = printed_; i < docs.size(); ++i)
      if (docs[i].name == reconciliation::kAnalysisName) out.push_back("credit note analysis");
    out.insert(out.end(), chooser.begin(), chooser.end());
    mark();
    return out;
  }

  std::vector<std::string> chooser;

 private:
  print::testing::TestCapture capture_;
  nax::testing::ScopedLinks<assembly::AssemblyLinks> assembly_{assembly::assemblyLinks()};
  size_t printed_ = 0, shown_ = 0;
  int instances_ = 0, visits_ = 0;
};

// Which steps each control code runs, on a receipt of an ordinary site.
TEST_P(Confirmation, ControlCodesRunTheirSteps) {
  struct Case { int code, after; bool matched; bool confirmed; };
  int n = 100;
  for (const Case& c : {Case{-1, -1, true, true}, Case{0, 0, true, true}, Case{1, 1, true, true},
                        Case{2, 2, true, true}, Case{3, 3, false, true}, Case{4, 4, false, true},
                        Case{5, 5, false, false}, Case{6, 6, false, true}, Case{10, 0, true, true},
                        Case{15, 5, false, false}, Case{20, 10, false, true}, Case{30, 20, false, true}}) {
    header("REMI", ++n, 10, -1);
    mark();
    int code = c.code, status = -1;
    PcPrint("REMI", n, kSupplier, code, status);
    const std::string what = "code " + std::to_string(c.code);
    EXPECT_EQ(code, c.after) << what;
    // The code in hand is the printout's: 0 prints the named copies.
    EXPECT_EQ(followUps(), std::vector<std::string>{c.after == 0 ? "printout named" : "printout"}) << what;
    const auto lines = audit();
    const bool ordered = !lines.empty() && lines[lines.size() - (c.confirmed ? 2 : 1)].rfind("Ordeno Confirmar: ", 0) == 0;
    EXPECT_EQ(ordered, c.matched) << what;
    EXPECT_EQ(status, c.confirmed ? 0 : -1) << what;
    EXPECT_EQ(this->status("REMI", n), c.confirmed ? 0 : -1) << what;
    char confirmed[64];
    std::snprintf(confirmed, sizeof confirmed, "Confirma: %-7s %7d %6d", "REMI", n, kSupplier);
    if (c.confirmed) {
      EXPECT_EQ(lines.back(), confirmed) << what;
    }
  }
  EXPECT_TRUE(messages().texts("info").empty());
}

TEST_P(Confirmation, RefusalsLeaveTheDocumentAsItWas) {
  header("REMI", 1, 10, -1);
  header("FC", 2, 10, -1);
  run("DELETE FROM CDSUC WHERE CDocuTip = 'FC'");
  // No printer and code 0: the right test, then only the box.
  EXPECT_EQ(confirm("FC", 2), -1);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"No existen Impresoras definidas para este Modo"});
  EXPECT_TRUE(audit().empty());
  EXPECT_EQ(number("SELECT CDocuFlag FROM CDOCUM WHERE CDocuTip = 'FC'"), Decimal(0));
  // Denied by the right: nothing at all. The right is tested on every
  // confirming code.
  run("UPDATE LOGIN SET WkstUsua = 2");
  for (int code : {0, 4, 6}) {
    messages().clear();
    EXPECT_EQ(confirm("REMI", 1, code), -1);
    EXPECT_EQ(messages().texts("exclaim"),
              std::vector<std::string>{"El Usuario no Tiene Permiso para Confirmar este Comprobante"});
  }
  // Nobody logged on.
  run("UPDATE LOGIN SET WkstUsua = 0");
  messages().clear();
  EXPECT_EQ(confirm("REMI", 1), -1);
  EXPECT_EQ(messages().texts("notice"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
  // Confirmed once, refused the second time, with nothing written again.
  run("UPDATE LOGIN SET WkstUsua = 1");
  EXPECT_EQ(confirm("REMI", 1), 0);
  const auto before = audit().size();
  messages().clear();
  EXPECT_EQ(confirm("REMI", 1), -1);
  EXPECT_EQ(audit().size(), before);
  ASSERT_EQ(messages().texts("info").size(), 1u);
  EXPECT_NE(messages().texts("info")[0].find("ya está Confirmado"), std::string::npos);
  EXPECT_EQ(confirm("REMI", 999), -1);
  EXPECT_EQ(followUps(), std::vector<std::string>{"printout named"}) << "the one confirmation printed";
}

// A receipt refused by the site edition is given back and can be
// confirmed once the order takes it.
TEST_P(Confirmation, RefusedMatchingGivesTheDocumentBack) {
  site("VRK");
  order(1, 1, {{kProductA, "5"}});
  header("REMI", 3, 10, -1, "ORDC", 1);
  line("REMI", 3, 1, kProductA, "8");
  EXPECT_EQ(confirm("REMI", 3), -1);
  EXPECT_EQ(messages().texts("error").size(), 1u);
  const auto lines = audit();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Abortó Confirmación de: REMI          3 Prov.    700");
  EXPECT_EQ(number("SELECT CDocuFlag FROM CDOCUM WHERE CDocuTip = 'REMI'"), Decimal(0));
  EXPECT_TRUE(followUps().empty());
  run("UPDATE CDOCUL SET CDocuCanti = 5 WHERE CDocuTip = 'REMI'");
  EXPECT_EQ(confirm("REMI", 3), 0);
  EXPECT_EQ(followUps(), (std::vector<std::string>{"printout named", "chooser REMI 3"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL WHERE TaskVTipo = 'REMI'"), 1);
}

// Which matching runs where, seen in the delivery records it leaves, and
// the follow-ups each type and site start.
TEST_P(Confirmation, SiteFlagsChooseTheMatchingAndTheFollowUps) {
  fixClock();
  order(1, 1, {{kProductA, "100"}});
  delivered(1, 1, 2, "REMI", 9, 1, "10", "10");
  struct Case { const char* site; const char* type; int records; std::vector<std::string> calls; int tasks; };
  int n = 20;
  for (const Case& c :
       {Case{"", "REMI", 1, {}, 0}, Case{"", "FC", 0, {}, 0}, Case{"", "NDRE", 0, {}, 0},
        Case{"", "NCRE", 0, {"event C-NCRE NCRE"}, 0}, Case{"VRK", "REMI", 1, {"chooser REMI 25"}, 1},
        Case{"VRK", "FC", 1, {}, 1}, Case{"VRK", "NDRE", 1, {}, 1}, Case{"VRK", "NCRE", 1, {"event C-NCRE NCRE"}, 1},
        Case{"VRK", "NCDO", 1, {"event C-NCRE NCDO"}, 0}}) {
    if (std::string(c.site) == "VRK" && count("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'VRK'") == 0) site("VRK");
    header(c.type, ++n, 10, -1, "ORDC", 1);
    line(c.type, n, 1, kProductA, "1");
    nextSecond();
    mark();
    const int tasksBefore = count("SELECT COUNT(*) FROM COBOL");
    EXPECT_EQ(confirm(c.type, n), 0) << c.site << c.type;
    EXPECT_EQ(count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoNr = " + std::to_string(n) +
                    " AND CEntrAsoTi <> 'ORDC'"),
              c.records)
        << c.site << c.type;
    std::vector<std::string> expected{"printout named"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(followUps(), expected) << c.site << c.type;
    EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL") - tasksBefore, c.tasks) << c.site << c.type;
  }
}

// The final status write, as the driver runs it with code 3 (no
// matching, a copy printed): the lines dated and given their depot, an
// order taking its import folder, and the follow-ups of each type.
TEST_P(Confirmation, StatusWriteDatesTheLinesAndTakesTheFolder) {
  struct Case { const char* rule; int depot; int lineDepot; };
  int n = 0;
  for (const Case& c : {Case{"N", 3, 3}, Case{"S", 3, 1}, Case{"N", 0, 1}}) {
    run("UPDATE PREFCO SET CPrefDepoA = ?", c.rule);
    header("REMI", ++n, 12, -1, "", 0, c.depot);
    line("REMI", n, 1, kProductA, "1");
    line("REMI", n, 2, kProductB, "1");
    EXPECT_EQ(confirm("REMI", n, 3), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNro = " + std::to_string(n) +
                    " AND Cod_deposi = " + std::to_string(c.lineDepot)),
              2)
        << c.rule << c.depot;
    EXPECT_EQ(value("SELECT CLogFecha FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNro = ?", n), "2026-11-12");
  }
  EXPECT_EQ(number("SELECT CDocuCoUsu FROM CDOCUM WHERE CDocuTip = 'REMI' AND CDocuNro = 1"), Decimal(1));
  mark();
  // An order opening its import folder.
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpStat) VALUES ('CIMP', 8, -1)");
  header("ORDC", 5, 3, -1, "", 0, 0, "CIMP", 8, "S");
  line("ORDC", 5, 1, kProductA, "4", -1);
  EXPECT_EQ(confirm("ORDC", 5, 3), 0);
  EXPECT_EQ(value("SELECT CarpStat FROM FOLDER WHERE CarpTipo = 'CIMP'"), "0");
  EXPECT_EQ(value("SELECT CarpDTipo FROM FOLDER WHERE CarpTipo = 'CIMP'"), "ORDC");
  EXPECT_EQ(value("SELECT CarpDCuent FROM FOLDER WHERE CarpTipo = 'CIMP'"), "700");
  EXPECT_EQ(value("SELECT CDocuVale FROM CDOCUM WHERE CDocuTip = 'ORDC'"), "N");
  EXPECT_EQ(value("SELECT CLinFlag FROM CDOCUL WHERE CDocuTip = 'ORDC'"), "0");
  EXPECT_EQ(followUps(), (std::vector<std::string>{"printout", "mail not sent"}))
      << "the order is mailed to the supplier";
  // No mail for ORDCZ; a shipment asking for a visit; an invoice against a
  // receipt; a return note against a receipt without lines, which it
  // settles.
  header("ORDCZ", 6, 3, -1);
  header("ENVI", 7, 3, -1, "", 0, 0, "", 0, "R");
  header("FC", 8, 3, -1, "REMI", 1);
  header("REMI", 4, 3, 0);
  header("NDRE", 9, 3, -1, "REMI", 4);
  for (const auto& [type, number] : std::vector<std::pair<std::string, int>>{{"ORDCZ", 6}, {"ENVI", 7}, {"FC", 8},
                                                                              {"NDRE", 9}})
    EXPECT_EQ(confirm(type, number, 3), 0) << type;
  EXPECT_EQ(followUps(), (std::vector<std::string>{"printout", "printout", "printout", "printout", "visit",
                                                   "credit note analysis"}));
  EXPECT_EQ(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'REMI' AND CDocuNro = 4"), Decimal(2))
      << "the receipt is closed";
  // Without a header: -1 and nothing written.
  const auto lines = audit().size();
  EXPECT_EQ(confirm("REMI", 77, 3), -1);
  EXPECT_EQ(audit().size(), lines);
  EXPECT_TRUE(followUps().empty());
}

// A credit note asking for its mail on the VRK site: the mail, the event
// and the task row.
TEST_P(Confirmation, CreditNoteMailsRaisesItsEventAndQueuesItsTask) {
  fixClock();
  site("VRK");
  header("NCRE", 4, 3, -1, "", 0, 0, "", 0, "A");
  EXPECT_EQ(confirm("NCRE", 4, 3), 0);
  EXPECT_EQ(followUps(), (std::vector<std::string>{"printout", "mail not sent", "event C-NCRE NCRE"}));
  EXPECT_EQ(value("SELECT TaskTipo FROM COBOL WHERE TaskVTipo = 'NCRE'"), "REMI");
  EXPECT_EQ(value("SELECT CoboStat FROM COBOL WHERE TaskVTipo = 'NCRE'"), "0");
}

// Two confirmations in the same second: the second task row waits for the
// next second.
TEST_P(Confirmation, TaskRowsOfOneSecondTakeTheNext) {
  site("VRK");
  header("REMI", 1, 3, -1);
  header("REMI", 2, 3, -1);
  EXPECT_EQ(confirm("REMI", 1, 3), 0);
  EXPECT_EQ(confirm("REMI", 2, 3), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 2);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT CoboID) FROM COBOL"), 2);
}

TEST_P(Confirmation, ReturnAppliesItsPendingToItselfWithoutEntry) {
  header("DEVO", 15, 8, -1);
  run("UPDATE CDOCUM SET CDocuPend = 150 WHERE CDocuTip = 'DEVO'");
  EXPECT_EQ(confirm("DEVO", 15, 1), 0);
  EXPECT_EQ(number("SELECT CDocuPagad FROM CVENCI WHERE CDocuTip = 'DEVO' AND CDocuAsoTi = 'DEVO'"), Decimal("-150"));
  EXPECT_EQ(value("SELECT CDocuFchVt FROM CVENCI WHERE CDocuTip = 'DEVO'"), "2026-11-08");
  for (const auto& s : messages().texts("status")) EXPECT_NE(s, "Procesando Generación de Asiento de Compras");
  EXPECT_FALSE(db().inTransaction());
}

// Without the switches' row the purchase system moves no stock.
TEST_P(Confirmation, StockMovesOnlyUnderThePurchaseSystemsSwitch) {
  order(1, 1, {{kProductA, "10"}, {kProductB, "10"}});
  run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'COM', 'S')");
  header("REMI", 1, 3, -1, "ORDC", 1);
  line("REMI", 1, 1, kProductA, "2");
  EXPECT_EQ(confirm("REMI", 1), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM STKMOV"), 0);
  run("INSERT INTO IMPLIM (Global) VALUES (0)");
  header("REMI", 2, 3, -1, "ORDC", 1);
  line("REMI", 2, 1, kProductB, "3");
  EXPECT_EQ(confirm("REMI", 2), 0);
  EXPECT_EQ(number("SELECT StkMLogCan FROM STKMOV WHERE StkMNro = 2"), Decimal(3));
}

// Two stations confirming one document at once: one confirms.
TEST_P(Confirmation, TwoStationsConfirmingOneDocumentOneConfirms) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  order(1, 1, {{kProductA, "100"}});
  header("REMI", 1, 3, -1, "ORDC", 1);
  line("REMI", 1, 1, kProductA, "10");
  for (const char* name : {"CAJA01", "CAJA02"})
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", name);
  db().commit();
  std::vector<std::function<int()>> runs;
  for (const char* name : {"CAJA01", "CAJA02"})
    runs.push_back([this, name] {
      auto mine = openStation(name);
      ScopedSession s(mine->session);
      int code = 0, status = -1;
      PcPrint("REMI", 1, kSupplier, code, status);
      return status == 0 ? 1 : 0;
    });
  const testing::AtOnce seen = testing::runAtOnce(runs);
  const int answers = seen.answers, sum = seen.confirmed;
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(number("SELECT SUM(CEntrRemit) FROM CENTRELE WHERE CEntrAsoTi = 'REMI'"), Decimal(10));
}

// A person who reads a box while it is on screen: another station runs its
// work meanwhile, and the box stays until that work has answered.
class ReadingPerson : public HeadlessMessages {
 public:
  using HeadlessMessages::exclaim;
  std::function<int()> meanwhile;  // answers the other station's exit code
  std::vector<int> answers;        // one per box read
  void exclaim(const std::string& text) override {
    HeadlessMessages::exclaim(text);
    if (meanwhile) answers.push_back(meanwhile());
  }
};

// The exit code of a station's process, or -1 when it has not ended within
// `seconds` (a station waiting on a row for good): then it is ended.
int exitWithin(pid_t child, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int waited = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child, &waited, WNOHANG) == child) return WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, &waited, 0);
  return -1;
}

// No row is held while a person reads a box: the lines no order covers are
// told once the status write is committed, so another station confirming a
// receipt of the same product while the box is on screen confirms it (the
// box shown in the matching held the document, its lines and the product's
// stock, and that station gave its work up or waited on).
TEST_P(Confirmation, ABoxOfTheMatchingHoldsNoOtherStationsConfirmation) {
  order(1, 1, {{kProductA, "10"}});
  run("INSERT INTO IMPLIM (Global) VALUES (0)");
  run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'COM', 'S')");
  header("REMI", 1, 3, -1, "ORDC", 1);
  line("REMI", 1, 1, kProductA, "2");
  line("REMI", 1, 2, kProductB, "1");  // no order for it: told
  header("REMI", 2, 3, -1, "ORDC", 1);
  line("REMI", 2, 1, kProductA, "3");
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('CAJA02', 1, 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  ReadingPerson person;
  person.meanwhile = [this] {
    const pid_t child = runOnOtherStation("CAJA02", [](nax::testing::Station&) {
      int code = 0, status = -1;
      PcPrint("REMI", 2, kSupplier, code, status);
      return status == 0 ? 0 : 2;
    });
    return exitWithin(child, 20);
  };
  Messages* own = session().messages;
  session().messages = &person;
  const int status = confirm("REMI", 1);
  session().messages = own;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(person.texts("exclaim"), std::vector<std::string>{"No se encontró ORDC para Remitir PRODUCTO 102000"});
  EXPECT_EQ(person.answers, std::vector<int>{0}) << "the other station could not confirm while the box was read";
  EXPECT_EQ(this->status("REMI", 2), 0);
  EXPECT_EQ(number("SELECT SUM(StkMLogCan) FROM STKMOV WHERE Cod_prod = ?", Decimal(kProductA)), Decimal(5));
}

// A run that told its order ("Ordeno Confirmar: ") and then lost the
// document to another station, between its check and its claim or by a
// claim not granted, ends with "Abortó Confirmación de: " as a refused run
// does, and writes nothing else.
TEST_P(Confirmation, ARunThatLosesItsClaimEndsItsOrderLine) {
  struct Case {
    const char* what;
    bool takenMeanwhile;  // else: the claim is not granted
  };
  int n = 40;
  for (const Case& c : {Case{"taken by another station", true}, Case{"claim not granted", false}}) {
    SCOPED_TRACE(c.what);
    run("DELETE FROM AUDITO");
    header("REMI", ++n, 3, -1);
    line("REMI", n, 1, kProductA, "2");
    ASSERT_EQ(db().commit(), db::kOk);
    nax::testing::FaultPlan plan;
    const nax::testing::Steps claim{.kinds = nax::testing::Steps::kWrites, .id = "PcPrint:4"};
    if (c.takenMeanwhile)
      plan.before(1, [this, n] {
        auto other = openStation("CAJA02");
        ScopedSession scope(other->session);
        auto& take = other->conn->stmt("test:take", "UPDATE CDOCUM SET CDocuFlag = 1 WHERE CDocuTip = 'REMI' "
                                                    "AND CDocuNro = ?");
        ASSERT_EQ(take.exec(n), db::kOk);
        ASSERT_EQ(other->conn->commit(), db::kOk);
      }, claim);
    else
      plan.fail(1, db::Fault::LockNotGranted, claim);
    db().setStepHook(&plan);
    EXPECT_EQ(confirm("REMI", n), -1);
    db().setStepHook(nullptr);
    EXPECT_TRUE(plan.allFired());
    const std::string key = confirm::documentKeyText("REMI", n, kSupplier, true);
    EXPECT_EQ(audit(), (std::vector<std::string>{"Ordeno Confirmar: " + key, "Abortó Confirmación de: " + key}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoTi = 'REMI'"), 0);
    EXPECT_EQ(this->status("REMI", n), -1);
  }
}

TEST_P(Confirmation, FormatCheckRefusesAStationWithoutUser) {
  PPruCFMT("REMI", 12, 0, "x");
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_EQ(messages().texts("status")[1], "Múltiples Vías en Fanfold Preimpreso");
  EXPECT_EQ(messages().texts("status")[0], "Nax Comprobando Comprobante REMI         12");
  run("UPDATE LOGIN SET WkstUsua = 0");
  PPruCFMT("REMI", 12, 0, "x");
  EXPECT_EQ(messages().texts("notice"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
  EXPECT_EQ(messages().lastStatus(), " ");
}

NAX_DB_TEST_SUITE(Confirmation);

}  // namespace
}  // namespace nax::purchases::driver
