// The confirmation on the demo world through what the program installs:
// Imprimir Copia of a paper invoice previews and confirms it, and
// nax-backoffice confirmar on the invoice of an order matches its
// deliveries, moves its stock and orders its cash for collection.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "platform/print/document.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;

class SalesConfirmationRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::reset();
    loadDemo(20, Clock::today());
    ASSERT_EQ(db().commit(), db::kOk);
    installProgramLinks();
    dir_ = fs::temp_directory_path() / ("naxconfirm_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    capture_ = std::make_unique<print::OutputCapture>(dir_.string());
  }
  void TearDown() override {
    capture_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
    DbTest::TearDown();
  }
  void stationUser(int user) {
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, 1)", nax::testing::kTestStation, user);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  template <class... A>
  long long integer(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    long long v = q.exec(args...) == db::kOk ? q.i(0) : 0;
    q.close();
    return v;
  }
  template <class... A>
  Decimal amount(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    Decimal v = q.exec(args...) == db::kOk ? q.d(0) : Decimal(0);
    q.close();
    return v;
  }
  int confirmar(const std::string& type, int number, int code) {
    BackofficeCommand command;
    std::string error;
    EXPECT_TRUE(parseBackofficeCommand({"confirmar", type, std::to_string(number), std::to_string(code)}, command,
                                       error));
    whenModal([&](QWidget* header) { key(header, Qt::Key_Escape); });
    return runBackofficeCommand(command);
  }

  fs::path dir_;
  std::unique_ptr<print::OutputCapture> capture_;
};

// Imprimir Copia on the demo's paper invoice at -1: the copy is drawn and
// the invoice confirmed, with its salesman, its lines' sellers and the
// "Confirma: " audit line.
TEST_P(SalesConfirmationRoad, APrintedCopyConfirmsThePaperInvoice) {
  stationUser(1);
  std::string type = "FCCR   ", shown;
  int number = 9000001;
  whenModal([&](QWidget* w) {
    clickButton(w, QStringLiteral("Imprimir Copia"));
    shown = nax::screens::fieldText(w, "stat");
    key(w, Qt::Key_Escape);
  });
  sales::viewer::screens::WvVerCab(type, number);
  EXPECT_EQ(capture_->documents().size(), 1u) << "the copy was drawn";
  EXPECT_EQ(shown, "0");
  EXPECT_EQ(integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000001"), 0);
  EXPECT_GT(integer("SELECT DocuCorr FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000001"), 0);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM DOCULI WHERE DocuTip = 'FCCR' AND DocuNro = 9000001 AND DLinVend = 0"), 0);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto = ?", "Confirma: FCCR    9000001   1001"), 1);
}

// CAJERA may not confirm paper invoices; ADMIN confirms the invoice of the
// demo's order with code 1: its deliveries are matched, its stock moved,
// its cash instalment ordered for collection with its terminal sale header,
// and the order, now invoiced in full, closes.
TEST_P(SalesConfirmationRoad, ConfirmarMatchesMovesAndOrdersTheCash) {
  stationUser(2);
  EXPECT_EQ(confirmar("FCCR", 9000002, 1), 0);
  EXPECT_TRUE(messages().saw("El Usuario no Tiene Permiso para Confirmar este Comprobante"));
  EXPECT_EQ(integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000002"), -1);
  EXPECT_EQ(integer("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip = 'FCCR' AND EntrAsoNro = 9000002"), 0);

  stationUser(1);
  EXPECT_EQ(confirmar("FCCR", 9000002, 1), 0);
  EXPECT_EQ(integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000002"), 0);
  EXPECT_EQ(amount("SELECT SUM(EntrCantFa) FROM ENTREG WHERE EntrAsoTip = 'FCCR' AND EntrAsoNro = 9000002"),
            Decimal(7));
  EXPECT_EQ(amount("SELECT SUM(StkMLogCan) FROM STKMOV WHERE StkMTipo = 'FCCR' AND StkMNro = 9000002"), Decimal(-7));
  EXPECT_EQ(integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'PEDI' AND DocuNro = 9000001"), 2);
  EXPECT_EQ(amount("SELECT VencOrden FROM VENCIM WHERE DocuTip = 'FCCR' AND DocuNro = 9000002 AND DocuAsoTip = 'OCOB'"),
            Decimal(300));
  EXPECT_EQ(amount("SELECT DocuTotal FROM DOCUME WHERE DocuTip = 'OCOB' AND DocuNro = 9000002"), Decimal(300));
  EXPECT_EQ(amount("SELECT kvenpagomn FROM KVENTA WHERE kventip = 'OCOB' AND kvennro = 9000002"), Decimal(300));
  // The posting steps follow: the balance's trace note and the sales entry.
  EXPECT_EQ(integer("SELECT COUNT(*) FROM VMEMO WHERE DocuTip = 'FCCR' AND DocuNro = 9000002"), 1);
  EXPECT_GT(integer("SELECT DocuNAsie FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000002"), 0);

  // Confirmed again, nothing counts twice.
  EXPECT_EQ(confirmar("FCCR", 9000002, 1), 0);
  EXPECT_EQ(amount("SELECT SUM(StkMLogCan) FROM STKMOV WHERE StkMTipo = 'FCCR' AND StkMNro = 9000002"), Decimal(-7));
  EXPECT_EQ(amount("SELECT SUM(EntrCantFa) FROM ENTREG WHERE EntrAsoTip = 'FCCR' AND EntrAsoNro = 9000002"),
            Decimal(7));
}

// The status the command prints is the one stored, which the header it
// opens shows (it once printed the status the driver ran on, 0, beside a
// header at 2): the demo guide's invoice to post and the one a
// cancellation document closes.
TEST_P(SalesConfirmationRoad, ConfirmarPrintsTheStatusTheHeaderShows) {
  stationUser(1);
  struct Case {
    int number, code;
  } cases[] = {{990011, 1}, {990012, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand({"confirmar", "FCCR", std::to_string(c.number), std::to_string(c.code)},
                                       command, error));
    std::string shown;
    whenModal([&](QWidget* header) {
      shown = nax::screens::fieldText(header, "stat");
      key(header, Qt::Key_Escape);
    });
    std::ostringstream out;
    std::streambuf* was = std::cout.rdbuf(out.rdbuf());
    const int rc = runBackofficeCommand(command);
    std::cout.rdbuf(was);
    EXPECT_EQ(rc, 0);
    const long long stored =
        integer("SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = ?", c.number);
    EXPECT_EQ(shown, std::to_string(stored));
    EXPECT_NE(out.str().find("Estado de FCCR " + std::to_string(c.number) + ": " + std::to_string(stored) + "\n"),
              std::string::npos)
        << out.str();
  }
}

// A document that does not exist is told, and nothing opens.
TEST_P(SalesConfirmationRoad, ConfirmarOnAMissingDocument) {
  stationUser(1);
  BackofficeCommand command;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"confirmar", "FCCR", "8999999", "1"}, command, error));
  EXPECT_EQ(runBackofficeCommand(command), 1);
}

NAX_DB_TEST_SUITE(SalesConfirmationRoad);

}  // namespace
}  // namespace nax::program
