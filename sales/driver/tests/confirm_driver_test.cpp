// The confirmation driver: the split of the control code, and what a call
// prints, writes and shows for each code, print set-up, status, type and
// station. What the posting steps behind the gate write is in
// posting_driver_test.cpp.
#include "sales/driver/confirm_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/print/testing/test_capture.h"
#include "sales/confirm/tests/confirm_fixture.h"
#include "sales/driver/control_code.h"

namespace nax::sales::driver {
namespace {

using namespace confirm::testing;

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

class ConfirmDriver : public ConfirmTest {
 protected:
  int drive(const std::string& type, int number, int code, int statusIn) {
    commit();
    messages().clear();
    int status = statusIn;
    PVPrint(type, number, code, status, "");
    commit();
    return status;
  }
  std::vector<std::string> shown(const char* kind) { return messages().texts(kind); }
  // The printouts drawn so far: their names and outputs.
  std::vector<std::string> printed() {
    std::vector<std::string> out;
    for (const auto& d : capture_->documents())
      out.push_back(d.name + (d.output == print::Output::Preview ? " preview" : " elsewhere"));
    return out;
  }
  const std::vector<std::string> kPrintedOnce{"Rep. Impresa de CFE preview"};

  print::testing::TestCapture capture_;
};

// The edge list: for each code, printer (0 none), format, status passed,
// type and station what is printed, the status handed back and stored,
// and the boxes shown. The cases that pass the gate post: without a chart
// of accounts the invoice's entry line has no account, which its audit
// line tells.
TEST_P(ConfirmDriver, TheEdgeList) {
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
  const std::string confirmed = "Confirma: FCCR" + std::string(10, ' ') + "1   1001";
  const std::string noAccount = "Null A:1 I:   0.00 F:10/12/26 S:1";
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
      {"30: no print, matched, confirmed and posted", 30, 3, "FAC", -1, "FCCR   ", false, false, 0, 0, {}, {},
       {confirmed, noAccount}},
      {"format *: nothing drawn, still confirmed", 5, 3, "*FAC", -1, "FCCR   ", false, false, 0, 0, {}, {},
       {confirmed}},
      {"25, printer: printed and held", 25, 3, "FAC", -1, "FCCR   ", true, true, -8, -8, {}, {},
       {"Aprueba FCCR        1"}},
      {"21, no printer, invoice: held", 21, 0, "", -1, "FCCR   ", false, false, -8, -8, {}, {}, {}},
      {"23, no printer: confirmed and posted all the same", 23, 0, "", -1, "FCCR   ", false, false, 0, 0, {}, {},
       {confirmed, noAccount}},
      {"21, no printer, payment: confirmed all the same", 21, 0, "", -1, "PAGO   ", false, false, 0, 0, {}, {},
       {"Confirma: PAGO" + std::string(10, ' ') + "1   1001"}},
      {"5, printer, remote: sent, confirmed", 5, 3, "FAC", -1, "FCCR   ", true, true, 0, 0, {},
       {"Impresión Enviada"}, {"Aprueba FCCR        1", "Imprime FCCR         1", confirmed}},
      {"0, electronic: never printed, confirmed", 0, 3, "FAC", -1, "FCCRA1 ", false, false, 0, 0, {}, {},
       {"Confirma: FCCRA1" + std::string(8, ' ') + "1   1001", noAccount}},
      {"5, electronic: nothing", 5, 3, "FAC", -1, "FCCRA1 ", false, false, -1, -1, {}, {}, {}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run("DELETE FROM DOCUME");
    run("DELETE FROM VTSUC");
    run("DELETE FROM AUDITO");
    run("UPDATE LOGIN SET WkstRemoto = ? WHERE LogiWkSt = ?", c.remote ? "S" : "N", nax::testing::kTestStation);
    if (c.printer >= 0) printSetup(std::string(c.type).substr(0, 5), c.format, c.printer, c.printer);
    doc({.type = c.type, .number = 1, .status = c.statusIn == 0 ? 0 : -1});
    const size_t before = capture_->documents().size();
    int out = drive(c.type, 1, c.code, c.statusIn);
    const auto drawn = printed();
    EXPECT_EQ(std::vector<std::string>(drawn.begin() + static_cast<long>(before), drawn.end()),
              c.printedOne ? kPrintedOnce : std::vector<std::string>{});
    EXPECT_EQ(out, c.statusOut);
    EXPECT_EQ(status(c.type, 1), c.stored);
    EXPECT_EQ(shown("exclaim"), c.exclaims);
    EXPECT_EQ(shown("info"), c.infos);
    // A remote station waits up to four seconds for its printer before it
    // says the copy was sent.
    EXPECT_EQ(shown("wait"), c.infos.empty() ? std::vector<std::string>{} : std::vector<std::string>{"4000"});
    EXPECT_EQ(audit(), c.audit);
    ++number;
  }
}

// The right is checked below code 4 (not for 31), and a station without
// a user confirms nothing.
TEST_P(ConfirmDriver, RightsAndTheStationsUser) {
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9020, 1, 'FCCR')");
  printSetup("FCCR ", "FAC", 3, 3);
  doc({.type = "FCCR   ", .number = 1});
  EXPECT_EQ(drive("FCCR   ", 1, 1, -1), -1);
  EXPECT_EQ(shown("exclaim"),
            std::vector<std::string>{"El Usuario no Tiene Permiso para Confirmar este Comprobante"});
  EXPECT_TRUE(printed().empty());
  EXPECT_EQ(status("FCCR   ", 1), -1);

  EXPECT_EQ(drive("FCCR   ", 1, 31, -1), 0) << "31 skips the right";
  EXPECT_EQ(status("FCCR   ", 1), 0);
  EXPECT_TRUE(printed().empty()) << "31 prints nothing";
  EXPECT_EQ(count("SELECT COUNT(*) FROM VMEMO WHERE DocuTip = 'FCCR' AND DocuNro = 1"), 1) << "and posts";

  run("UPDATE DOCUME SET DocuStatus = -1");
  run("UPDATE LOGIN SET WkstUsua = 0");
  EXPECT_EQ(drive("FCCR   ", 1, 5, -1), -1);
  EXPECT_EQ(messages().entries().back().kind, "status");
  EXPECT_EQ(shown("notice"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"})
      << "a message box with the question-mark icon";
  EXPECT_TRUE(printed().empty());
  EXPECT_EQ(status("FCCR   ", 1), -1);
  run("DELETE FROM LOGIN");
  EXPECT_EQ(drive("FCCR   ", 1, 6, -1), -1);
  EXPECT_EQ(shown("notice"), std::vector<std::string>{"Confirmación Denegada, Usuario Desconocido"})
      << "a message box with the question-mark icon";
}

// Without the stock set-up nothing moves; with it an invoice of an order
// is matched before its confirmation, and moves its stock.
TEST_P(ConfirmDriver, MatchingAndStockByTheSwitch) {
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
  commit();
  const pid_t child = runOnOtherStation("CAJA02", [](testing::Station& other) {
    int status = -1;
    PVPrint("FCCR   ", 1, 1, status, "");
    return other.conn->commit() == db::kOk && status == 0 ? 0 : 2;
  });
  ASSERT_GE(child, 0);
  int handed = -1;
  PVPrint("FCCR   ", 1, 1, handed, "");
  commit();
  EXPECT_EQ(exitCodeOf(child), 0) << "the other station confirmed too";
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(status("FCCR   ", 1), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip = 'FCCR'"), 1);
  EXPECT_EQ(amount("SELECT SUM(EntrCantFa) FROM ENTREG WHERE DocuTip = 'PEDI'"), Decimal(5));
  EXPECT_EQ(amount("SELECT DocuCantFa FROM DOCULI WHERE DocuTip = 'PEDI' AND DocuNro = 3"), Decimal(5));
  EXPECT_EQ(moved("FCCR   ", 1, 501), Decimal(-5));
  const auto lines = audit();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Confirma: ", 0) == 0; }),
            2)
      << "both stations confirmed";
}

NAX_DB_TEST_SUITE(ConfirmDriver);

}  // namespace
}  // namespace nax::sales::driver
