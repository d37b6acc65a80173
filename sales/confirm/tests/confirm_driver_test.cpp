// The confirmation driver: the split of the control code, and what a call
// prints, writes and shows for each code, print set-up, status, type and
// station; the posting steps behind the gate through their links.
#include "sales/confirm/confirm_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/testing/scoped_links.h"
#include "sales/confirm/control_code.h"
#include "sales/confirm/posting_links.h"
#include "sales/confirm/tests/confirm_fixture.h"

namespace nax::sales::confirm {
namespace {

using namespace testing;

// Each code: no print, no confirm, auto-apply, base, right check, the
// status-line words and the printer column.
TEST(ControlCodes, SplitInTheirOrder) {
  struct Case {
    int code;
    bool noPrint, noConfirm, autoApply;
    int base;
    bool right;
    const char *mode, *form, *column;
  };
  // In these rows the code less its base is a multiple of ten that carries the switches: 30 no
  // print, 20 no confirm, 10 auto-apply, 40 no print with auto-apply. So 25 is 20 + 5, and 9 is 10
  // - 1, which is why its base is -1. The right is checked for bases below 4, except that 31 skips
  // it while 30 does not. Only base 0 prints "Múltiples Vías".
  for (const Case& c : {
           Case{31, true, false, false, 1, false, "Vía Unica", "Blanco", "VDTiImprDi"},
           Case{30, true, false, false, 0, true, "Múltiples Vías", "Preimpreso", "VDTiImprRe"},
           Case{9, false, false, true, -1, true, "Vía Unica", "Blanco", "VDTiImprRe"},
           Case{25, false, true, false, 5, false, "Vía Unica", "Blanco", "VDTiImprDi"},
           Case{44, true, false, true, 4, false, "Vía Unica", "Preimpreso", "VDTiImprRe"},
           Case{4, false, false, false, 4, false, "Vía Unica", "Preimpreso", "VDTiImprRe"},
           Case{5, false, false, false, 5, false, "Vía Unica", "Blanco", "VDTiImprDi"},
           Case{6, false, false, false, 6, false, "Vía Unica", "Preimpreso", "VDTiImprDi"},
           Case{2, false, false, false, 2, true, "Vía Unica", "Preimpreso", "VDTiImprDi"},
           Case{3, false, false, false, 3, true, "Vía Unica", "Preimpreso", "VDTiImprDi"},
           Case{-1, false, false, false, -1, true, "Vía Unica", "Blanco", "VDTiImprRe"},
       }) {
    // The code is streamed into each check because the loop goes on after a failure, and the
    // message must name its row.
    ControlCode s = splitControlCode(c.code);
    EXPECT_EQ(s.noPrint, c.noPrint) << c.code;
    EXPECT_EQ(s.noConfirm, c.noConfirm) << c.code;
    EXPECT_EQ(s.autoApply, c.autoApply) << c.code;
    EXPECT_EQ(s.base, c.base) << c.code;
    EXPECT_EQ(s.rightCheck, c.right) << c.code;
    EXPECT_EQ(s.mode, c.mode) << c.code;
    EXPECT_EQ(s.form, c.form) << c.code;
    EXPECT_EQ(s.printerColumn, c.column) << c.code;
  }
}

// Runs PVPrint against a real database with the printout and the posting steps replaced by
// recorders. The posting slots stay empty until a test calls recordPosting(); until then a
// confirmation that needs them ends with "Función no disponible en esta versión", which several
// expectations rely on.
class ConfirmDriver : public ConfirmTest {
 protected:
  void SetUp() override {
    ConfirmTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before going on.
    if (IsSkipped() || HasFailure()) return;
    links_.emplace(driverLinks());
    (*links_)->RImpCFE = [this](const std::string& type, int number, int copies, const std::string& output) {
      // Keeps the type with its trailing blanks, so a print of "FCCR   " number 1 reads "FCCR    1
      // 1 SCR".
      printed.push_back(std::string(type) + " " + std::to_string(number) + " " + std::to_string(copies) + " " +
                        output);
    };
    posting_.emplace(postingLinks());
  }
  void TearDown() override {
    // The recorders capture `this`, so the links are given up before the test object goes, in the
    // reverse of the order they were taken. After a skipped SetUp both optionals are empty and the
    // resets do nothing.
    posting_.reset();
    links_.reset();
    ConfirmTest::TearDown();
  }
  // Posting slots that record their calls.
  void recordPosting() {
    // The first star opens the optional, the second reaches the slots themselves.
    auto& p = **posting_;
    p.PVencim = [this](const std::string& at, int an, const std::string& t, int n, const Date& due, Decimal& amount,
                       int profile, const std::string& vencTipo, const Date& fallback) {
      // An empty fallback date is written as "-", and the brackets make a type of blanks visible.
      // The in-out amount is left as it came, so the driver sees no cap.
      posted.push_back("PVencim " + at + std::to_string(an) + " " + t + std::to_string(n) + " " + due.iso() + " " +
                       amount.str(2) + " " + std::to_string(profile) + " [" + vencTipo + "] " +
                       (fallback == Date() ? "-" : fallback.iso()));
    };
    p.PSaldos = [this](const std::string& t, int n) { posted.push_back("PSaldos " + t + std::to_string(n)); };
    p.PCCDO = [this](const std::string& t, int n, std::string& ct, int& cn) {
      // Creates nothing: the cancellation type and number stay as the driver passed them, "[] 0"
      // in the expected text.
      posted.push_back("PCCDO " + t + std::to_string(n) + " [" + ct + "] " + std::to_string(cn));
    };
    p.PAsiVen2 = [this](const std::string& t, int n) { posted.push_back("PAsiVen2 " + t + std::to_string(n)); };
  }
  // One call of the driver as a caller would make it; returns the status handed back, which a test
  // compares with the stored one. `printed` and `posted` are not cleared here, so a test that
  // drives more than once clears them itself.
  int drive(const std::string& type, int number, int code, int statusIn) {
    // The rows a test has prepared are committed first, so nothing the driver undoes can take them
    // along.
    commit();
    // Leaves only this call's boxes for shown().
    messages().clear();
    int status = statusIn;
    PVPrint(type, number, code, status, "");
    // Makes permanent what the driver left pending, the part its caller plays.
    commit();
    return status;
  }
  std::vector<std::string> shown(const char* kind) { return messages().texts(kind); }

  std::vector<std::string> printed, posted;
  std::optional<nax::testing::ScopedLinks<DriverLinks>> links_;
  std::optional<nax::testing::ScopedLinks<PostingLinks>> posting_;
};

// The edge list: for each code, printer (0 none), format, status passed,
// type and station what is printed, the status handed back and stored,
// and the boxes shown.
TEST_P(ConfirmDriver, TheEdgeList) {
  // `statusIn` is the caller's variable, and `statusOut` is its value after the call; `stored` is
  // DocuStatus in the document's row.
  struct Case {
    const char* what;
    int code;
    int printer;  // both printer columns; -1: no VTSUC row
    const char* format;
    int statusIn;
    const char* type;
    bool remote;
    bool printedOne;
    int statusOut, stored;
    std::vector<std::string> exclaims, infos, audit;
  };
  // The type takes seven characters, so three of the ten blanks belong to "FCCR   " and seven
  // stand before the number. "FCCRA1 " has one blank of its own, hence eight in its row.
  const std::string confirmed = "Confirma: FCCR" + std::string(10, ' ') + "1   1001";
  // Rows that differ in one thing show what decides. With code 21 and no printer an invoice is
  // held at -8 but a payment is confirmed, and 23 confirms even the invoice. Rows with the
  // "Función no disponible" box still end at status 0 with their audit line: the confirmation
  // stands although the empty posting slots stop what follows. Code 5 shows no such box, as it
  // asks for no posting step.
  const std::vector<Case> cases = {
      {"5, printer, status 0: printed only", 5, 3, "FAC", 0, "FCCR   ", false, true, 0, 0, {}, {}, {}},
      {"5, printer, status -1: printed and confirmed", 5, 3, "FAC", -1, "FCCR   ", false, true, 0, 0, {}, {},
       {confirmed}},
      {"5, no printer: nothing", 5, 0, "", -1, "FCCR   ", false, false, -1, -1, {}, {}, {}},
      {"4, no printer: nothing", 4, 0, "", -1, "FCCR   ", false, false, -1, -1, {}, {}, {}},
      {"4, printer, remote: printed only", 4, 3, "FAC", -1, "FCCR   ", true, true, -1, -1, {}, {},
       {"Aprueba FCCR        1"}},
      {"0 without set-up: the printer error", 0, -1, "", -1, "FCCR   ", false, false, -1, -1,
       {"No se encontró Impresora en modo Diferido"}, {}, {}},
      {"0 with printer 0: the printer error", 0, 0, "FAC", -1, "FCCR   ", false, false, -1, -1,
       {"No se encontró Impresora en modo Diferido"}, {}, {}},
      {"30: no print, matched and confirmed", 30, 3, "FAC", -1, "FCCR   ", false, false, 0, 0,
       {"Función no disponible en esta versión"}, {}, {confirmed}},
      {"format *: nothing drawn, still confirmed", 5, 3, "*FAC", -1, "FCCR   ", false, false, 0, 0, {}, {},
       {confirmed}},
      {"25, printer: printed and held", 25, 3, "FAC", -1, "FCCR   ", true, true, -8, -8, {}, {},
       {"Aprueba FCCR        1"}},
      {"21, no printer, invoice: held", 21, 0, "", -1, "FCCR   ", false, false, -8, -8, {}, {}, {}},
      {"23, no printer: confirmed all the same", 23, 0, "", -1, "FCCR   ", false, false, 0, 0,
       {"Función no disponible en esta versión"}, {}, {confirmed}},
      {"21, no printer, payment: confirmed all the same", 21, 0, "", -1, "PAGO   ", false, false, 0, 0,
       {"Función no disponible en esta versión"}, {}, {"Confirma: PAGO" + std::string(10, ' ') + "1   1001"}},
      {"5, printer, remote: sent, confirmed", 5, 3, "FAC", -1, "FCCR   ", true, true, 0, 0, {},
       {"Impresión Enviada"}, {"Aprueba FCCR        1", "Imprime FCCR         1", confirmed}},
      {"0, electronic: never printed, confirmed", 0, 3, "FAC", -1, "FCCRA1 ", false, false, 0, 0,
       {"Función no disponible en esta versión"}, {}, {"Confirma: FCCRA1" + std::string(8, ' ') + "1   1001"}},
      {"5, electronic: nothing", 5, 3, "FAC", -1, "FCCRA1 ", false, false, -1, -1, {}, {}, {}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row uses document number 1 and drive() commits, so the previous row's document,
    // printer set-up and audit lines must go first.
    run("DELETE FROM DOCUME");
    run("DELETE FROM VTSUC");
    run("DELETE FROM AUDITO");
    // Written for both values, because the station's row outlives each case and would keep the
    // last "S".
    run("UPDATE LOGIN SET WkstRemoto = ? WHERE LogiWkSt = ?", c.remote ? "S" : "N", nax::testing::kTestStation);
    // Printer -1 leaves VTSUC without a row, while 0 inserts a row that names no printer; the two
    // must end in the same error for code 0. The set-up is keyed by the five-character sales type,
    // "FCCR " or "FCCRA".
    if (c.printer >= 0) printSetup(std::string(c.type).substr(0, 5), c.format, c.printer, c.printer);
    // The stored status starts equal to the one passed: 0 for the row already confirmed, -1 for
    // the others.
    doc({.type = c.type, .number = 1, .status = c.statusIn == 0 ? 0 : -1});
    printed.clear();
    int out = drive(c.type, 1, c.code, c.statusIn);
    EXPECT_EQ(printed.size(), c.printedOne ? 1u : 0u);
    if (c.printedOne) EXPECT_EQ(printed[0], std::string(c.type) + " 1 1 SCR");
    EXPECT_EQ(out, c.statusOut);
    EXPECT_EQ(status(c.type, 1), c.stored);
    EXPECT_EQ(shown("exclaim"), c.exclaims);
    EXPECT_EQ(shown("info"), c.infos);
    EXPECT_EQ(audit(), c.audit);
    ++number;
  }
}

// The right is checked below code 4 (not for 31), and a station without
// a user confirms nothing.
TEST_P(ConfirmDriver, RightsAndTheStationsUser) {
  // Once an option names FCCR, code 1 is refused to this user. The other tests add no such row and
  // confirm the same type with code 1.
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9020, 1, 'FCCR')");
  printSetup("FCCR ", "FAC", 3, 3);
  doc({.type = "FCCR   ", .number = 1});
  EXPECT_EQ(drive("FCCR   ", 1, 1, -1), -1);
  EXPECT_EQ(shown("exclaim"),
            std::vector<std::string>{"El Usuario no Tiene Permiso para Confirmar este Comprobante"});
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(status("FCCR   ", 1), -1);

  // Filled only now, so that 31 gets through the gate and the recorded steps show that it posted
  // as well as confirmed.
  recordPosting();
  EXPECT_EQ(drive("FCCR   ", 1, 31, -1), 0) << "31 skips the right";
  EXPECT_EQ(status("FCCR   ", 1), 0);
  EXPECT_TRUE(printed.empty()) << "31 prints nothing";
  EXPECT_EQ(posted, (std::vector<std::string>{"PSaldos FCCR   1", "PAsiVen2 FCCR   1"}));

  // Code 31 has just confirmed the document, so it goes back to -1 for the denials below.
  run("UPDATE DOCUME SET DocuStatus = -1");
  // User 0 counts as unknown, and so does a station with no LOGIN row, tried further down. Codes 5
  // and 6 check no right, so these refusals can only come from the missing user.
  run("UPDATE LOGIN SET WkstUsua = 0");
  EXPECT_EQ(drive("FCCR   ", 1, 5, -1), -1);
  // A status line is the last message, after the denial box.
  EXPECT_EQ(messages().entries().back().kind, "status");
  EXPECT_EQ(shown("info"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(status("FCCR   ", 1), -1);
  run("DELETE FROM LOGIN");
  EXPECT_EQ(drive("FCCR   ", 1, 6, -1), -1);
  EXPECT_EQ(shown("info"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"});
}

// Behind the gate, by type: what each posting step is asked.
TEST_P(ConfirmDriver, ThePostingStepsByType) {
  recordPosting();
  struct Case {
    const char* type;
    int code;
    std::vector<std::string> posted;
  };
  // An invoice asks for balance, then journal entry; the ten in code 11 puts the cancellation
  // document between them. Payments stop at the balance, and orders and delivery notes ask for
  // nothing. ENVI posts under 6 but not under 1. The order within each list is checked too, since
  // the vectors are compared whole.
  for (const Case& c : std::vector<Case>{
           {"FCCR   ", 1, {"PSaldos FCCR   1", "PAsiVen2 FCCR   1"}},
           {"FCCR   ", 11, {"PSaldos FCCR   1", "PCCDO FCCR   1 [] 0", "PAsiVen2 FCCR   1"}},
           {"FCCR   ", 6, {"PSaldos FCCR   1", "PAsiVen2 FCCR   1"}},
           {"FCCR   ", 5, {}},
           {"PEDI   ", 1, {}},
           {"REMI   ", 2, {}},
           {"PAGO   ", 1, {"PSaldos PAGO   1"}},
           {"SEÑA   ", 1, {"PSaldos SEÑA   1"}},
           {"CCDO   ", 1, {"PSaldos CCDO   1"}},
           {"ERESG  ", 1, {}},
           {"ENVI   ", 1, {}},
           {"ENVI   ", 6, {"PSaldos ENVI   1", "PAsiVen2 ENVI   1"}},
           {"DEVO   ", 1, {"PVencim DEVO   1 DEVO   1 2026-12-10 -100.00 0 [   ] -", "PSaldos DEVO   1"}},
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.code));
    run("DELETE FROM DOCUME");
    doc({.type = c.type, .number = 1});
    posted.clear();
    drive(c.type, 1, c.code, -1);
    EXPECT_EQ(posted, c.posted);
  }
}

// Code 6 without a printer posts without confirming; a refund that does
// not touch the credit writes its own instalment and stops.
TEST_P(ConfirmDriver, CodeSixAndARefundWithoutCredit) {
  recordPosting();
  doc({.type = "FCCR   ", .number = 1});
  // No printer is set up here. Code 5 does nothing at all in that case, while 6 leaves the status
  // at -1 and writes no audit line but still runs the posting steps.
  EXPECT_EQ(drive("FCCR   ", 1, 6, -1), -1);
  EXPECT_EQ(status("FCCR   ", 1), -1);
  EXPECT_TRUE(audit().empty());
  EXPECT_EQ(posted, (std::vector<std::string>{"PSaldos FCCR   1", "PAsiVen2 FCCR   1"}));

  // With "N" the refund's PSaldos call is missing; the DEVO row of the previous test, with no
  // PREFVE row, has it. The -100.00 is the document's pending 100 with its sign turned.
  run("INSERT INTO PREFVE (PrefCod, PrefDevoSa) VALUES (0, 'N')");
  doc({.type = "DEVO   ", .number = 2});
  posted.clear();
  drive("DEVO   ", 2, 1, -1);
  EXPECT_EQ(posted, std::vector<std::string>{"PVencim DEVO   2 DEVO   2 2026-12-10 -100.00 0 [   ] -"});
  EXPECT_EQ(shown("exclaim"), std::vector<std::string>{"DEVO NO afecta crédito"});
}

// Without the stock set-up nothing moves; with it an invoice of an order
// is matched before its confirmation, and moves its stock.
TEST_P(ConfirmDriver, MatchingAndStockByTheSwitch) {
  // The order is already confirmed and has one line of 5, with an ENTREG row that names the order
  // itself and foresees all 5. The invoice points back to it through DocuAfcTip and DocuAfcNro.
  doc({.type = "PEDI   ", .number = 3, .status = 0});
  line("PEDI   ", 3, 1, 501, "5");
  entreg("PEDI   ", 3, 1, "PEDI   ", 3, "5");
  doc({.type = "FCCR   ", .number = 1, .afcTip = "PEDI   ", .afcNro = 3});
  line("FCCR   ", 1, 1, 501, "5", "500");
  drive("FCCR   ", 1, 1, -1);
  EXPECT_EQ(moved("FCCR   ", 1, 501), Decimal(0)) << "no IMPLIM row: blank switch";
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip = 'FCCR'"), 1);
  EXPECT_EQ(status("FCCR   ", 1), 0);
  EXPECT_EQ(status("PEDI   ", 3), 2) << "invoiced in full";

  // Set between two calls on the same station, so the second invoice shows the switch taking
  // effect. That invoice comes from no order: its stock moves without any match, by -2 because a
  // sale takes goods out.
  stockSwitch("S");
  doc({.type = "FCCR   ", .number = 2});
  line("FCCR   ", 2, 1, 502, "2", "200");
  drive("FCCR   ", 2, 1, -1);
  EXPECT_EQ(moved("FCCR   ", 2, 502), Decimal(-2));
}

// Two stations confirming one invoice of an order at once: the second
// waits on the document's header until the first has committed, then
// re-stamps it, while the deliveries, the order line's invoiced quantity
// and the stock count once. The second station runs in a process of its
// own, as it would on its own computer.
TEST_P(ConfirmDriver, TwoStationsConfirmingOneDocumentCountItOnce) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations need a server";
  stockSwitch("S");
  doc({.type = "PEDI   ", .number = 3, .status = 0});
  line("PEDI   ", 3, 1, 501, "5");
  entreg("PEDI   ", 3, 1, "PEDI   ", 3, "5");
  doc({.type = "FCCR   ", .number = 1, .afcTip = "PEDI   ", .afcNro = 3});
  line("FCCR   ", 1, 1, 501, "5", "500");
  road::makeStation(db(), "CAJA02", kUser, 1);
  // The other station has its own connection and sees only committed rows.
  commit();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child opens its own connection and never uses the one inherited from the parent. It leaves
  // through _exit, so neither the test framework's teardown nor the parent's objects run a second
  // time.
  if (child == 0) {
    // Exit code 3 means an exception, 2 a refused commit or a status other than 0, and 0 a
    // confirmation.
    int rc = 3;
    try {
      auto other = openStation("CAJA02");
      ScopedSession scope(other->session);
      int status = -1;
      PVPrint("FCCR   ", 1, 1, status, "");
      rc = other->conn->commit() == db::kOk && status == 0 ? 0 : 2;
    } catch (...) {
    }
    ::_exit(rc);
  }
  int handed = -1;
  PVPrint("FCCR   ", 1, 1, handed, "");
  // Must come before the wait: the child may be waiting for the header lock that this commit
  // releases, and the two processes would then wait for each other.
  commit();
  int waited = 0;
  ASSERT_EQ(::waitpid(child, &waited, 0), child);
  // False when a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(waited));
  EXPECT_EQ(WEXITSTATUS(waited), 0) << "the other station confirmed too";
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(status("FCCR   ", 1), 0);
  // Counted twice, these would read 2 rows, 10 invoiced and -10 of stock. The audit alone has two
  // lines, because the second station stamps the document again.
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip = 'FCCR'"), 1);
  EXPECT_EQ(amount("SELECT SUM(EntrCantFa) FROM ENTREG WHERE DocuTip = 'PEDI'"), Decimal(5));
  EXPECT_EQ(amount("SELECT DocuCantFa FROM DOCULI WHERE DocuTip = 'PEDI' AND DocuNro = 3"), Decimal(5));
  EXPECT_EQ(moved("FCCR   ", 1, 501), Decimal(-5));
  EXPECT_EQ(audit().size(), 2u) << "both stations confirmed";
}

// Supplies the engine that GetParam() returns; without an instantiation the TEST_P bodies above
// would not run.
NAX_DB_TEST_SUITE(ConfirmDriver);

}  // namespace
}  // namespace nax::sales::confirm
