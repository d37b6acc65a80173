// The confirmation driver, the final status write with its follow-ups, the
// automatic credit notes of a return note and the print-format check.
#include "purchases/confirm/confirmation_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/testing/scoped_links.h"
#include "purchases/confirm/confirm_links.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/format_check.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/confirm/status_write.h"
#include "purchases/confirm/tests/purchase_world.h"

namespace nax::purchases::confirm {
namespace {

using testing::kProductA;
using testing::kProductB;
using testing::kSupplier;

// These tests confirm purchase documents against a seeded database and check what each
// confirmation leaves behind: status rows, audit lines, delivery records, stock movements, queued
// tasks and message boxes. The fixture fills the confirmation links with closures that append a
// short text to one shared list, so a test can compare which outside steps ran and in what order.
// A test normally writes headers and lines first, then runs the whole driver through PcPrint or
// just the final write through PcPutZer, and reads the tables back. The credit-note tests extend
// the same fixture, start from delivery records and call PcCarga3 directly.
class Confirmation : public testing::PurchaseWorld {
 protected:
  void SetUp() override {
    PurchaseWorld::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the database is used.
    if (IsSkipped() || HasFailure()) return;
    links_ = std::make_unique<nax::testing::ScopedLinks<ConfirmLinks>>(confirmLinks());
    auto& l = **links_;
    // Only type, number and mode are kept. The mode is the control code as the driver leaves it,
    // which the control-code test relies on.
    l.PCImpDoc = [this](const std::string& type, int number, int, int, int mode, int, const std::string&,
                        const std::string&) { calls.push_back("PCImpDoc " + type + " " + std::to_string(number) +
                                                              " mode " + std::to_string(mode)); };
    l.PSendPDF = [this](const std::string& type, int, int, int, const std::string& how, std::string&) {
      calls.push_back("PSendPDF " + type + " " + how);
    };
    l.PEvento = [this](const std::string& code, int, const std::string& type, int, int, const std::string&,
                       const std::string&) { calls.push_back("PEvento " + code + " " + type); };
    l.PGenPVAut = [this](int kind, const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, int, int, const std::string&, const std::string& type, int, int, int,
                         const Decimal&, int, const std::string&, const std::string&, int, const std::string&,
                         int) { calls.push_back("PGenPVAut " + std::to_string(kind) + " " + type); };
    l.PcCargaFC = [this](const std::string& type, int, int, const std::string& affected, int) {
      calls.push_back("PcCargaFC " + type + " " + affected);
    };
    l.PCancelaRemi = [this](const std::string& type, int, int, const std::string& affected, int) {
      calls.push_back("PCancelaRemi " + type + " " + affected);
    };
    l.PArmaFCRE = [this](const std::string& type, int, int) { calls.push_back("PArmaFCRE " + type); };
    // Each type needs its row here to be confirmed. Deleting the FC row is how the refusal test
    // gets a document without a printer.
    for (const char* type : {"REMI", "FC", "NDRE", "NCRE", "NCDO", "DEVO", "NREG", "ORDC", "ORDCZ", "ENVI"})
      run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES (?, 1, 0, 1, "
          "'CF', 1)",
          type);
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 2, 'REMI')");
    // The right goes to user 1 alone. The refusal test logs on user 2, for whom nothing is added
    // here, and expects to be denied.
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 1, 2)");
  }
  void TearDown() override {
    // The closures capture this fixture and write to its list, so they are dropped before the base
    // takes its world down.
    links_.reset();
    PurchaseWorld::TearDown();
  }
  // A site edition is switched on by the mere presence of a FOLDER row with its marker, and it
  // stays on for the rest of the test.
  void site(const std::string& marker) { run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, 1)", marker); }
  // Entries come oldest first, so the last element is the latest thing the confirmation wrote.
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    auto& q = db().stmt("test:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiFecha, AudiHora");
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    return out;
  }
  int count(const std::string& sql) { return static_cast<int>(number(sql).toInteger()); }
  // The code is a by-value copy, so what the driver turns it into is lost here; a test that needs
  // it calls PcPrint itself. Status starts at -1, so a driver that returns without touching it
  // reads as a refusal.
  int confirm(const std::string& type, int n, int code = 0) {
    int status = -1;
    PcPrint(type, n, kSupplier, code, status);
    return status;
  }

  std::vector<std::string> calls;

 private:
  std::unique_ptr<nax::testing::ScopedLinks<ConfirmLinks>> links_;
};

// Which steps each control code runs, on a receipt of an ordinary site.
TEST_P(Confirmation, ControlCodesRunTheirSteps) {
  // Holds the code passed in, the code PcPrint leaves behind, whether the order to confirm is
  // audited, and whether the document ends confirmed.
  struct Case { int code, after; bool matched; bool confirmed; };
  int n = 100;
  // Codes from 10 upwards come back lowered by ten, once per call: 15 returns 5, while 30 returns
  // 20 and not 0. Code 10 acts like 0 and 15 like 5, but 20 and 30 confirm without the audited
  // order.
  for (const Case& c : {Case{-1, -1, true, true}, Case{0, 0, true, true}, Case{1, 1, true, true},
                        Case{2, 2, true, true}, Case{3, 3, false, true}, Case{4, 4, false, true},
                        Case{5, 5, false, false}, Case{6, 6, false, true}, Case{10, 0, true, true},
                        Case{15, 5, false, false}, Case{20, 10, false, true}, Case{30, 20, false, true}}) {
    // Every case gets a receipt of its own, because a document confirmed by an earlier case would
    // be refused.
    header("REMI", ++n, 10, -1);
    calls.clear();
    int code = c.code, status = -1;
    PcPrint("REMI", n, kSupplier, code, status);
    const std::string what = "code " + std::to_string(c.code);
    EXPECT_EQ(code, c.after) << what;
    // Exactly one print call is expected even for codes 5 and 15, which do not confirm.
    EXPECT_EQ(calls, std::vector<std::string>{"PCImpDoc REMI " + std::to_string(n) + " mode " +
                                              std::to_string(c.after)})
        << what;
    const auto lines = audit();
    // A confirmation adds its own line after the order line, so the order is looked for one place
    // further back. The audit grows across the cases; where no order was written, the line found
    // there is another entry and the prefix does not match.
    const bool ordered = !lines.empty() && lines[lines.size() - (c.confirmed ? 2 : 1)].rfind("Ordeno Confirmar: ", 0) == 0;
    EXPECT_EQ(ordered, c.matched) << what;
    EXPECT_EQ(status, c.confirmed ? 0 : -1) << what;
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    EXPECT_EQ(this->status("REMI", n), c.confirmed ? 0 : -1) << what;
    char confirmed[64];
    // The widths are part of the expected text: the type is padded to 7 on the right, the number
    // to 7 and the supplier to 6 on the left.
    std::snprintf(confirmed, sizeof confirmed, "Confirma: %-7s %7d %6d", "REMI", n, kSupplier);
    if (c.confirmed) EXPECT_EQ(lines.back(), confirmed) << what;
  }
  // With all links filled there is no missing step to report, so no information box may appear in
  // any case.
  EXPECT_TRUE(messages().texts("info").empty());
}

// Goes through the refusals one after the other: no printer, no right, no user, already confirmed
// and no such document. Each must answer -1, and the one success in between proves that the
// receipt itself was fit to be confirmed.
TEST_P(Confirmation, RefusalsLeaveTheDocumentAsItWas) {
  header("REMI", 1, 10, -1);
  header("FC", 2, 10, -1);
  run("DELETE FROM CDSUC WHERE CDocuTip = 'FC'");
  // No printer and code 0: the right test, then only the box.
  EXPECT_EQ(confirm("FC", 2), -1);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"No existen Impresoras definidas para este Modo"});
  EXPECT_TRUE(audit().empty());
  // The flag must be back at 0 after a refusal.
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
  EXPECT_EQ(messages().texts("info"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
  // Confirmed once, refused the second time, with nothing written again.
  run("UPDATE LOGIN SET WkstUsua = 1");
  EXPECT_EQ(confirm("REMI", 1), 0);
  // The number of audit entries after the success is the baseline; the refused repeat may not add
  // to it.
  const auto before = audit().size();
  messages().clear();
  EXPECT_EQ(confirm("REMI", 1), -1);
  EXPECT_EQ(audit().size(), before);
  ASSERT_EQ(messages().texts("info").size(), 1u);
  EXPECT_NE(messages().texts("info")[0].find("ya está Confirmado"), std::string::npos);
  EXPECT_EQ(confirm("REMI", 999), -1);
  // The single call is the print of the one successful confirmation; none of the refusals reached
  // the printer.
  EXPECT_TRUE(calls.size() == 1u);
}

// A receipt refused by the site edition is given back and can be
// confirmed once the order takes it.
TEST_P(Confirmation, RefusedMatchingGivesTheDocumentBack) {
  site("VRK");
  order(1, 1, {{kProductA, "5"}});
  header("REMI", 3, 10, -1, "ORDC", 1);
  // The receipt brings 8 against an order for 5, so the VRK matching refuses it by 3.
  line("REMI", 3, 1, kProductA, "8");
  EXPECT_EQ(confirm("REMI", 3), -1);
  EXPECT_EQ(messages().texts("error").size(), 1u);
  const auto lines = audit();
  // The attempt leaves two entries, the order to confirm and then the abort, so the audit keeps a
  // trace although the document is given back.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Abortó Confirmación de: REMI          3 Prov.    700");
  EXPECT_EQ(number("SELECT CDocuFlag FROM CDOCUM WHERE CDocuTip = 'REMI'"), Decimal(0));
  EXPECT_TRUE(calls.empty());
  // Lowering the line to the 5 ordered is the only change made; the second attempt succeeds
  // because the abort left status and flag ready for it.
  run("UPDATE CDOCUL SET CDocuCanti = 5 WHERE CDocuTip = 'REMI'");
  EXPECT_EQ(confirm("REMI", 3), 0);
  // The order counts too: the document is printed before the follow-up is started.
  EXPECT_EQ(calls, (std::vector<std::string>{"PCImpDoc REMI 3 mode 0", "PArmaFCRE REMI"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL WHERE TaskVTipo = 'REMI'"), 1);
}

// Which matching runs where, seen in the delivery records it leaves, and
// the follow-ups each type and site start.
TEST_P(Confirmation, SiteFlagsChooseTheMatchingAndTheFollowUps) {
  order(1, 1, {{kProductA, "100"}});
  // Puts 10 received and 10 invoiced on the order line before the first case. Its document number
  // 9 lies below the numbers used by the loop, which start at 21, so it is not counted there.
  delivered(1, 1, 2, "REMI", 9, 1, "10", "10");
  // Records is the number of delivery rows the document leaves, calls are the follow-ups after
  // printing, and tasks is how many rows it adds to COBOL.
  struct Case { const char* site; const char* type; int records; std::vector<std::string> calls; int tasks; };
  int n = 20;
  // On an ordinary site only the receipt leaves a delivery record; on VRK all five types do. NCDO
  // raises the same event as NCRE but, unlike the other VRK cases, queues no task.
  for (const Case& c :
       {Case{"", "REMI", 1, {}, 0}, Case{"", "FC", 0, {}, 0}, Case{"", "NDRE", 0, {}, 0},
        Case{"", "NCRE", 0, {"PEvento C-NCRE NCRE"}, 0}, Case{"VRK", "REMI", 1, {"PArmaFCRE REMI"}, 1},
        Case{"VRK", "FC", 1, {}, 1}, Case{"VRK", "NDRE", 1, {}, 1}, Case{"VRK", "NCRE", 1, {"PEvento C-NCRE NCRE"}, 1},
        Case{"VRK", "NCDO", 1, {"PEvento C-NCRE NCDO"}, 0}}) {
    // The marker is never removed within the test, so the ordinary-site cases have to stand before
    // the VRK ones in the table.
    if (std::string(c.site) == "VRK" && count("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'VRK'") == 0) site("VRK");
    header(c.type, ++n, 10, -1, "ORDC", 1);
    line(c.type, n, 1, kProductA, "1");
    calls.clear();
    // Tasks pile up over the loop, so each case is measured by the difference.
    const int tasksBefore = count("SELECT COUNT(*) FROM COBOL");
    EXPECT_EQ(confirm(c.type, n), 0) << c.site << c.type;
    EXPECT_EQ(count("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoNr = " + std::to_string(n) +
                    " AND CEntrAsoTi <> 'ORDC'"),
              c.records)
        << c.site << c.type;
    std::vector<std::string> expected{"PCImpDoc " + std::string(c.type) + " " + std::to_string(n) + " mode 0"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(calls, expected) << c.site << c.type;
    EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL") - tasksBefore, c.tasks) << c.site << c.type;
  }
}

TEST_P(Confirmation, StatusWriteDatesTheLinesAndTakesTheFolder) {
  // Pairs the CPrefDepoA value and the header's depot with the depot expected on the lines. With N
  // and depot 3 the lines end at 3; with S, or with no depot on the header, they end at 1.
  struct Case { const char* rule; int depot; int lineDepot; };
  int n = 0;
  for (const Case& c : {Case{"N", 3, 3}, Case{"S", 3, 1}, Case{"N", 0, 1}}) {
    run("UPDATE PREFCO SET CPrefDepoA = ?", c.rule);
    header("REMI", ++n, 12, -1, "", 0, c.depot);
    line("REMI", n, 1, kProductA, "1");
    line("REMI", n, 2, kProductB, "1");
    int status = -1;
    PcPutZer("REMI", n, kSupplier, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNro = " + std::to_string(n) +
                    " AND Cod_deposi = " + std::to_string(c.lineDepot)),
              2)
        << c.rule << c.depot;
    // The lines take the header's own date: the 12 passed to header is the day in November 2026.
    EXPECT_EQ(value("SELECT CLogFecha FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNro = ?", n), "2026-11-12");
  }
  EXPECT_EQ(number("SELECT CDocuCoUsu FROM CDOCUM WHERE CDocuTip = 'REMI' AND CDocuNro = 1"), Decimal(1));
  // An order opening its import folder.
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpStat) VALUES ('CIMP', 8, -1)");
  // The closing S asks for the mail. The write sends it once and turns the mark into N, as the
  // checks below show.
  header("ORDC", 5, 3, -1, "", 0, 0, "CIMP", 8, "S");
  line("ORDC", 5, 1, kProductA, "4", -1);
  int status = -1;
  PcPutZer("ORDC", 5, kSupplier, status);
  EXPECT_EQ(value("SELECT CarpStat FROM FOLDER WHERE CarpTipo = 'CIMP'"), "0");
  EXPECT_EQ(value("SELECT CarpDTipo FROM FOLDER WHERE CarpTipo = 'CIMP'"), "ORDC");
  EXPECT_EQ(value("SELECT CarpDCuent FROM FOLDER WHERE CarpTipo = 'CIMP'"), "700");
  EXPECT_EQ(value("SELECT CDocuVale FROM CDOCUM WHERE CDocuTip = 'ORDC'"), "N");
  EXPECT_EQ(value("SELECT CLinFlag FROM CDOCUL WHERE CDocuTip = 'ORDC'"), "0");
  EXPECT_EQ(calls, std::vector<std::string>{"PSendPDF ORDC SND"});
  // No mail for ORDCZ; a shipment asking for a visit; an invoice and a
  // return note against a receipt.
  calls.clear();
  header("ORDCZ", 6, 3, -1);
  header("ENVI", 7, 3, -1, "", 0, 0, "", 0, "R");
  header("FC", 8, 3, -1, "REMI", 1);
  header("NDRE", 9, 3, -1, "REMI", 2);
  for (const auto& [type, number] : std::vector<std::pair<std::string, int>>{{"ORDCZ", 6}, {"ENVI", 7}, {"FC", 8},
                                                                              {"NDRE", 9}})
    PcPutZer(type, number, kSupplier, status);
  // One call per document in the order they were written, with ORDCZ leaving none. The invoice and
  // the return note pass on the type of the document they affect.
  EXPECT_EQ(calls, (std::vector<std::string>{"PGenPVAut 4 ENVI", "PcCargaFC FC REMI", "PCancelaRemi NDRE REMI"}));
  // Without a header: -1 and nothing written.
  PcPutZer("REMI", 77, kSupplier, status);
  EXPECT_EQ(status, -1);
}

// A credit note asking for its mail on the VRK site, and the follow-ups a
// program without them names once.
TEST_P(Confirmation, CreditNoteMailsRaisesItsEventAndQueuesItsTask) {
  site("VRK");
  // The closing A is the credit note's way of asking for its mail, where the order above uses S.
  header("NCRE", 4, 3, -1, "", 0, 0, "", 0, "A");
  int status = -1;
  PcPutZer("NCRE", 4, kSupplier, status);
  EXPECT_EQ(calls, (std::vector<std::string>{"PSendPDF NCRE SND", "PEvento C-NCRE NCRE"}));
  // The task's own type is REMI even for a credit note; the type of the document stands in
  // TaskVTipo.
  EXPECT_EQ(value("SELECT TaskTipo FROM COBOL WHERE TaskVTipo = 'NCRE'"), "REMI");
  EXPECT_EQ(value("SELECT CoboStat FROM COBOL WHERE TaskVTipo = 'NCRE'"), "0");

  // A second scope over the same links leaves them empty until the test ends, hiding the closures
  // of the fixture.
  nax::testing::ScopedLinks none(confirmLinks());
  header("NCRE", 5, 3, -1, "", 0, 0, "", 0, "A");
  messages().clear();
  // The missing links do not stop the confirmation: status still comes back 0 and the steps that
  // could not run are only named.
  EXPECT_EQ(confirm("NCRE", 5, 1), 0);
  // The journal entry tells its investment number; the missing steps come
  // last, in one message.
  EXPECT_EQ(messages().texts("info").back(),
            "Comprobante Confirmado. No disponible en esta versión: Impresión, Envío del PDF al Proveedor, Aviso del "
            "Evento C-NCRE");
}

// Two confirmations in the same second: the second task row waits for the
// next second.
TEST_P(Confirmation, TaskRowsOfOneSecondTakeTheNext) {
  site("VRK");
  header("REMI", 1, 3, -1);
  header("REMI", 2, 3, -1);
  int status = -1;
  // The final write is called directly, one right after the other, which puts both task rows as
  // close in time as possible.
  PcPutZer("REMI", 1, kSupplier, status);
  PcPutZer("REMI", 2, kSupplier, status);
  EXPECT_EQ(count("SELECT COUNT(*) FROM COBOL"), 2);
  // Two rows with two different identifiers show that the second one was neither lost nor written
  // over the first.
  EXPECT_EQ(count("SELECT COUNT(DISTINCT CoboID) FROM COBOL"), 2);
}

// A return note settles against itself: the pending 150 becomes an instalment of -150 whose
// document and associated document are both DEVO, due on the document's own day, the 8th. The
// status texts must show that no journal entry was started.
TEST_P(Confirmation, ReturnAppliesItsPendingToItselfWithoutEntry) {
  header("DEVO", 15, 8, -1);
  run("UPDATE CDOCUM SET CDocuPend = 150 WHERE CDocuTip = 'DEVO'");
  EXPECT_EQ(confirm("DEVO", 15, 1), 0);
  EXPECT_EQ(number("SELECT CDocuPagad FROM CVENCI WHERE CDocuTip = 'DEVO' AND CDocuAsoTi = 'DEVO'"), Decimal("-150"));
  EXPECT_EQ(value("SELECT CDocuFchVt FROM CVENCI WHERE CDocuTip = 'DEVO'"), "2026-11-08");
  for (const auto& s : messages().texts("status")) EXPECT_NE(s, "Procesando Generación de Asiento de Compras");
  // The driver has to end its transaction itself; one left open would hold its locks after the
  // confirmation.
  EXPECT_FALSE(db().inTransaction());
}

// Without the switches' row the purchase system moves no stock.
TEST_P(Confirmation, StockMovesOnlyUnderThePurchaseSystemsSwitch) {
  order(1, 1, {{kProductA, "10"}, {kProductB, "10"}});
  // This row alone turns stock on for COM, yet the first receipt moves nothing, because the IMPLIM
  // row is read as well.
  run("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'COM', 'S')");
  header("REMI", 1, 3, -1, "ORDC", 1);
  line("REMI", 1, 1, kProductA, "2");
  EXPECT_EQ(confirm("REMI", 1), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM STKMOV"), 0);
  run("INSERT INTO IMPLIM (Global) VALUES (0)");
  // The first receipt is already confirmed, so the switch is tried with a new one, on the other
  // product and with a quantity of 3 that cannot be mistaken for the earlier 2.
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
  // Each child process logs on as its own station and needs its own row.
  for (const char* name : {"CAJA01", "CAJA02"})
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", name);
  // The children open their own connections and would not see rows the parent has not committed.
  db().commit();
  // The first pipe holds the children back until both exist; the second brings their answers to
  // the parent.
  int start[2], out[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(out), 0);
  std::vector<pid_t> pids;
  for (const char* name : {"CAJA01", "CAJA02"}) {
    const pid_t pid = fork();
    if (pid == 0) {
      char go = 0;
      (void)!read(start[0], &go, 1);
      int confirmed = 0;
      try {
        // The session is opened after the fork. Using the connection inherited from the parent
        // would mix several processes on one database conversation.
        auto mine = openStation(name);
        ScopedSession s(mine->session);
        int code = 0, status = -1;
        PcPrint("REMI", 1, kSupplier, code, status);
        confirmed = status == 0 ? 1 : 0;
      } catch (...) {
        // An exception counts as -1, so it cannot pass for a plain refusal: one success and one
        // failure add up to 0, not 1.
        confirmed = -1;
      }
      (void)!write(out[1], &confirmed, sizeof confirmed);
      // Leaves without running the destructors and exit handlers copied from the parent, which
      // would otherwise tear down the test run and its connection from within the child.
      _exit(0);
    }
    pids.push_back(pid);
  }
  // The parent must give up its writing end, or the loop below would never see the end of the pipe
  // and would wait forever.
  close(out[1]);
  // Two bytes, one for each child, release both at nearly the same moment.
  ASSERT_EQ(write(start[1], "go", 2), 2);
  int sum = 0, answer = 0, answers = 0;
  while (read(out[0], &answer, sizeof answer) == sizeof answer) {
    sum += answer;
    ++answers;
  }
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  close(out[0]);
  close(start[0]);
  close(start[1]);
  EXPECT_EQ(answers, 2);
  // Together with the two answers, a sum of 1 means that one station confirmed and the other was
  // refused.
  EXPECT_EQ(sum, 1);
  // The received quantity is 10 and not 20, so the refused station left no second delivery record.
  EXPECT_EQ(number("SELECT SUM(CEntrRemit) FROM CENTRELE WHERE CEntrAsoTi = 'REMI'"), Decimal(10));
}

// --- Automatic credit notes ----------------------------------------------

class RecordedList : public CreditNoteList {
 public:
  // Keeps a reference to the test's vector, because the code under test owns the list object and
  // the rows must outlive it.
  explicit RecordedList(std::vector<std::string>& rows) : rows_(rows) {}
  // Answers that the list is ready, so the run goes on and reports its notes.
  bool open() override { return true; }
  void header(const std::string&, const std::string& type, int number, const Date&, const std::string&) override {
    rows_.push_back("header " + type + " " + std::to_string(number));
  }
  void created(int note) override { rows_.push_back("Se ha generarado la Nota de Crédito " + std::to_string(note)); }
  void close() override { rows_.push_back("close"); }

 private:
  std::vector<std::string>& rows_;
};

// Adds a known counter for the credit notes and a reader that turns the written notes into short
// texts.
class ReturnCredits : public Confirmation {
 protected:
  void SetUp() override {
    Confirmation::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // With the counter at 40 the first automatic note takes number 41.
    run("UPDATE CDSUC SET CDocuLast = 40 WHERE CDocuTip = 'NCRE'");
  }
  // The affected text is type, number and status of the note; the quantities are its lines as
  // quantity x price-discount, joined by commas.
  struct Note { std::string affected; std::string quantities; };
  std::vector<Note> notes() {
    std::vector<Note> out;
    auto& q = db().stmt("test:notes",
                        "SELECT H.CDocuNro, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuStatu FROM CDOCUM H "
                        "WHERE H.CDocuTip = 'NCRE' ORDER BY H.CDocuNro");
    auto& l = db().stmt("test:noteLines",
                        "SELECT CDocuCanti, CDocuDescL, CPrecio FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNro = ? "
                        "ORDER BY CDocuNroLi");
    // The headers are read to the end before the lines are fetched, so the two queries do not run
    // interleaved.
    std::vector<std::pair<int, std::string>> heads;
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next())
      heads.emplace_back(q.num(0), q.s(1) + " " + std::to_string(q.num(2)) + " status " + std::to_string(q.num(3)));
    for (const auto& [n, affected] : heads) {
      Note note{affected, ""};
      // A line of 3 at price 20 without discount reads 3x20-0. The discount is the second column
      // but is written last.
      for (int rc = l.tryExec(n); rc == db::kOk; rc = l.next())
        note.quantities += (note.quantities.empty() ? "" : ",") + l.d(0).str() + "x" + l.d(2).str() + "-" + l.d(1).str();
      out.push_back(note);
    }
    return out;
  }
};

// Three records return 3, 2 and 4 units. Invoice 100 has 3 and is used up by the first; invoice
// 120 has 4 and gives 2 to the second and its last 2 to the third. The 2 units left over find no
// invoice and get no note, as 130 is passed over.
TEST_P(ReturnCredits, ReturnedQuantityFallsOnTheInvoicesInOrder) {
  nax::testing::ScopedLinks list(confirmationReportLinks());
  std::vector<std::string> rows;
  list->creditNoteList = [&] { return std::make_unique<RecordedList>(rows); };
  order(1, 1, {{kProductA, "10"}, {kProductB, "10"}});
  // The notes take the price of 20 from the order line, while their own discount comes out as 0.
  run("UPDATE CDOCUL SET CPrecio = 20, CDocuDescL = 10 WHERE CDocuTip = 'ORDC'");
  delivered(1, 1, 2, "FC", 100, 1, "0", "3");
  delivered(1, 1, 3, "FC", 120, 1, "0", "4");
  delivered(1, 1, 4, "FC", 130, 1, "2", "2");  // it received too: not an invoicing record
  // The return note took 5 back from order line 1 (and two records on one
  // line never give the invoices twice).
  delivered(1, 1, 5, "NDRE", 7, 1, "-3", "0");
  delivered(1, 1, 6, "NDRE", 7, 2, "-2", "0");
  delivered(1, 1, 7, "NDRE", 7, 3, "-4", "0");
  PcCarga3("NDRE", 7, kSupplier);
  const auto made = notes();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].affected, "FC 100 status -1");
  EXPECT_EQ(made[0].quantities, "3x20-0");
  EXPECT_EQ(made[1].affected, "FC 120 status -1");
  EXPECT_EQ(made[1].quantities, "2x20-0,2x20-0");
  // The list is headed and closed once for the whole return note, with one row for each note in
  // between.
  EXPECT_EQ(rows, (std::vector<std::string>{"header NDRE 7", "Se ha generarado la Nota de Crédito 41",
                                            "Se ha generarado la Nota de Crédito 42", "close"}));
  EXPECT_EQ(number("SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 41") > Decimal(0), true);
}

// The return lines meet the invoices as FC 100, FC 20 and FCZ 5, but the notes come out by type
// and then by number. The number is compared as a number, since as text 100 would come before 20.
TEST_P(ReturnCredits, NotesAreMadeInTheOrderOfTheirInvoices) {
  order(1, 1, {{kProductA, "10"}});
  order(2, 1, {{kProductA, "10"}, {kProductB, "10"}});
  delivered(1, 1, 2, "FC", 100, 1, "0", "5");
  delivered(2, 1, 2, "FC", 20, 1, "0", "5");
  delivered(2, 2, 2, "FCZ", 5, 1, "0", "5");
  delivered(1, 1, 5, "NDRE", 8, 1, "-1", "0");
  delivered(2, 1, 5, "NDRE", 8, 2, "-1", "0");
  delivered(2, 2, 5, "NDRE", 8, 3, "-1", "0");
  PcCarga3("NDRE", 8, kSupplier);
  const auto made = notes();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0].affected, "FC 20 status -1");
  EXPECT_EQ(made[1].affected, "FC 100 status -1");
  EXPECT_EQ(made[2].affected, "FCZ 5 status -1");
  // Without a number for the notes nothing is written, and it is said.
  run("DELETE FROM CDSUC WHERE CDocuTip = 'NCRE'");
  delivered(1, 1, 9, "NDRE", 9, 1, "-1", "0");
  PcCarga3("NDRE", 9, kSupplier);
  // The return note 9 had something to credit, so the count staying at 3 comes from the missing
  // counter alone.
  EXPECT_EQ(notes().size(), 3u);
  EXPECT_EQ(messages().texts("info").size(), 1u);
}

// The same call is made twice, with a user and without. The first gives only status texts; the
// second adds the refusal and leaves the status line at a single blank.
TEST_P(Confirmation, FormatCheckRefusesAStationWithoutUser) {
  PPruCFMT("REMI", 12, 0, "x");
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_EQ(messages().texts("status")[1], "Múltiples Vías en Fanfold Preimpreso");
  EXPECT_EQ(messages().texts("status")[0], "Nax Comprobando Comprobante REMI         12");
  run("UPDATE LOGIN SET WkstUsua = 0");
  PPruCFMT("REMI", 12, 0, "x");
  EXPECT_EQ(messages().texts("info"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
  EXPECT_EQ(messages().lastStatus(), " ");
}

// Runs each test once for every database engine of the suite, which is why a test can ask for its
// engine with GetParam.
NAX_DB_TEST_SUITE(Confirmation);
NAX_DB_TEST_SUITE(ReturnCredits);

}  // namespace
}  // namespace nax::purchases::confirm
