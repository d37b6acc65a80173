// The printed copies on the demo world as nax-backoffice runs them, in the
// demo's working folder with the pictures the demo drew there: Imprimir
// Copia of the sales header on the demo's receipt, e-Ticket, export
// e-Factura, e-Resguardo and ticket-type document shows each printout with
// its logo and, on a CFE, its QR, security code and CAE line; formato writes
// the demo template's bytes to the raw file; and the document billed from a
// ticket opens its addenda, its copy, the ticket and the ticket's papers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QPlainTextEdit>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/tests/demo_folder.h"
#include "platform/db/demo.h"
#include "platform/print/document.h"
#include "platform/print/print_settings.h"
#include "platform/screens/grid.h"
#include "platform/screens/option_grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "printing/cfe_footer.h"
#include "printing/template_printer.h"
#include "printing/testing/print_fixtures.h"
#include "platform/screens/panel_notes.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;
using nax::screens::fieldText;

// How many pictures a PDF holds, as pdfimages lists them.
int picturesIn(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(pdf)});
  p.waitForFinished(30000);
  std::istringstream lines(p.readAllStandardOutput().toStdString());
  int n = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find(" image ") != std::string::npos) ++n;
  return n;
}

class PrintedCopiesRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // As `nax-admin demo` builds it in the demo's working folder, where
    // nax-backoffice then runs.
    demo_.emplace(db(), "naxcopies_", 20);
    dir_ = demo_->dir();
    fs::create_directories(dir_ / "out");
    ASSERT_EQ(db().commit(), db::kOk);
    installProgramLinks();
    print::PrintSettings::setPath((dir_ / "nax-print.conf").string());
    capture_ = std::make_unique<print::OutputCapture>((dir_ / "out").string());
  }
  void TearDown() override {
    capture_.reset();
    print::PrintSettings::setPath("nax-print.conf");
    demo_.reset();
    DbTest::TearDown();
  }
  int run(const std::vector<std::string>& words) {
    BackofficeCommand command;
    std::string error;
    EXPECT_TRUE(parseBackofficeCommand(words, command, error)) << error;
    return runBackofficeCommand(command);
  }
  using DbTest::run;

  std::optional<testing::DemoFolder> demo_;
  fs::path dir_;
  std::unique_ptr<print::OutputCapture> capture_;
};

// Each copy is one printout; a CFE's carries its fiscal column, whose QR
// names the document's CFE type, and every one its logo beside the QR. The
// roll of ECDTA 1, a sample whose type no CAE range numbers, prints no CAE
// or range it has none of.
TEST_P(PrintedCopiesRoad, ImprimirCopiaShowsEachDemoPrintoutWithItsFiscalColumn) {
  ASSERT_TRUE(fs::is_regular_file(dir_ / "logotick.jpg"));
  ASSERT_TRUE(fs::is_regular_file(dir_ / "FOTOPRO" / "logo1.bmp"));
  auto& receipt = db().stmt("T:receipt", "SELECT MIN(DocuNro) FROM DOCUME WHERE DocuTip = 'PAGO'");
  ASSERT_EQ(receipt.exec(), db::kOk);
  const int receiptNumber = receipt.num(0);
  receipt.close();
  ASSERT_GT(receiptNumber, 0) << "the demo has a receipt";
  auto& signedTicket = db().stmt("T:signed", "SELECT MIN(DocuNro) FROM DOCUME WHERE DocuTip = 'FCCRTA' AND "
                                             "DocuDigest IS NOT NULL AND DocuDigest <> ''");
  ASSERT_EQ(signedTicket.exec(), db::kOk);
  const int eTicket = signedTicket.num(0);
  signedTicket.close();
  ASSERT_GT(eTicket, 0) << "the demo has a signed e-Ticket";
  struct Case {
    std::string type;
    int number;
    const char* cfeCode;  // in the QR text; none for the receipt
    const char* shows;
  };
  for (const Case& c : {Case{"PAGO", receiptNumber, nullptr, "Recibimos el Importe de"}, Case{"FCCRTA", eTicket, ",101,", "E-TICKET"},
                        Case{"FCEXPA", 1, ",121,", "FLETE INTERNACIONAL"}, Case{"ERESGA", 1, ",182,", "1000.00"},
                        Case{"ECDTA", 1, ",101,", "CAJA1-0001"}}) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.number));
    const size_t before = capture_->documents().size();
    whenModal([&](QWidget* header) {
      clickButton(header, QStringLiteral("Imprimir Copia"));
      key(header, Qt::Key_Escape);
    });
    EXPECT_EQ(run({"cabezal", c.type, std::to_string(c.number)}), 0);
    ASSERT_EQ(capture_->documents().size(), before + 1) << "one printout";
    const auto& doc = capture_->documents().back();
    const std::string text = printing::testing::pdfText(doc.pdf);
    EXPECT_NE(text.find(c.shows), std::string::npos) << text;
    if (!c.cfeCode) {
      EXPECT_EQ(picturesIn(doc.pdf), 1) << "the branch logo";
      continue;
    }
    EXPECT_EQ(picturesIn(doc.pdf), 2) << "the logo and the QR";
    auto& signed_ = db().stmt("T:digest", "SELECT DocuDigest FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    ASSERT_EQ(signed_.exec(c.type, c.number), db::kOk);
    const std::string digest = signed_.s(0);
    signed_.close();
    ASSERT_FALSE(digest.empty());
    const bool ranged = c.type != "ECDTA";
    for (const std::string& s : {std::string("Código de Seguridad"), printing::CfeSecurityCode(digest),
                                 std::string("Res. DGI 0123/2024")})
      EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const char* s : {"CAE", "Fecha de Vencimiento"})
      EXPECT_EQ(text.find(s) != std::string::npos, ranged) << s << "\n" << text;
    const std::string qr = printing::testing::pageQr(doc.pdf, 1, dir_.string());
    EXPECT_NE(qr.find(c.cfeCode), std::string::npos) << qr;
    EXPECT_NE(qr.find(digest), std::string::npos) << qr;
  }
}

// formato with the demo's raw printer setting writes the template's bytes,
// code page 850 with its printer commands, into the file it names.
TEST_P(PrintedCopiesRoad, FormatoWritesTheDemoTemplateToTheRawFile) {
  std::ofstream(dir_ / "nax-print.conf") << "print.printer = pantalla\nprint.raw = file:formato.prn\n";
  EXPECT_EQ(run({"formato", "FCCRTA", "3", "1", "NAXDEF.FMT"}), 0);
  std::ifstream in(dir_ / "formato.prn", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, printing::xinterprBuild("FCCRTA", 3, 1, "NAXDEF.FMT", "").bytes);
  for (const char* s : {"ORIGINAL", "\x1b" "E", "Total:"}) EXPECT_NE(bytes.find(s), std::string::npos) << s;
  EXPECT_EQ(bytes.find("****"), std::string::npos) << "no field failed";
  EXPECT_TRUE(capture_->documents().empty()) << "nothing to the preview";
}

// The e-Ticket billed from the terminal sale: Ver Adenda shows its addenda
// and impact note and its Imprimir Copia prints the ticket copy to the roll;
// Ver Asociado opens the ticket with its lines, VerDocu its payment papers,
// and option "1" a paper with its movements.
TEST_P(PrintedCopiesRoad, TheTicketsDocumentOpensItsAddendaTicketAndPapers) {
  int lines = 0, papers = 0, movements = 0;
  std::string impact, addenda, paper;
  auto onPaper = [&](QWidget* p) {
    paper = fieldText(p, "OpFiTipo");
    for (auto* g : gridsIn(p)) movements = std::max(movements, g->rowCount());
    key(p, Qt::Key_Escape);
  };
  auto onPapers = [&](QWidget* w) {
    auto* grid = w->findChild<screens::OptionGrid*>();
    ASSERT_NE(grid, nullptr);
    papers = grid->rowCount();
    grid->setFocus();
    grid->setCurrentRow(0);
    typeText(w, QStringLiteral("1"));
    whenModal(onPaper);
    clickButton(w, QStringLiteral("Confirmar"));
    key(w, Qt::Key_Escape);
  };
  auto onTicket = [&](QWidget* w) {
    for (auto* g : gridsIn(w)) lines = std::max(lines, g->rowCount());
    whenModal(onPapers);
    clickButton(w, QStringLiteral("VerDocu"));
    key(w, Qt::Key_Escape);
  };
  auto onAddenda = [&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Adenda"));
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("impactLine"))->isVisible());
    impact = fieldText(w, "Impacto");
    for (auto* text : w->findChildren<QPlainTextEdit*>()) addenda += text->toPlainText().toStdString();
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_Escape);
  };
  whenModal([&](QWidget* header) {
    whenModal(onAddenda);
    clickButton(header, QStringLiteral("Ver Adenda"));
    whenModal(onTicket);
    clickButton(header, QStringLiteral("Ver Asociado"));
    key(header, Qt::Key_Escape);
  });
  EXPECT_EQ(run({"cabezal", "FCKVDA", "500001"}), 0);
  EXPECT_NE(impact.find("G:"), std::string::npos) << impact;
  EXPECT_FALSE(addenda.empty());
  ASSERT_EQ(capture_->documents().size(), 1u) << "the ticket copy";
  EXPECT_EQ(capture_->documents()[0].output, print::Output::Printer) << "to the roll on the demo's site";
  const std::string ticket = printing::testing::pdfText(capture_->documents()[0].pdf);
  EXPECT_NE(ticket.find("Código de Seguridad"), std::string::npos) << ticket;
  EXPECT_EQ(picturesIn(capture_->documents()[0].pdf), 2) << "logotick.jpg and the QR";
  EXPECT_EQ(lines, 9);
  EXPECT_EQ(papers, 4);
  EXPECT_FALSE(paper.empty()) << "option 1 opened a paper";
  EXPECT_GT(movements, 0);
}

// A paper invoice still at -1 goes, from the addenda, to the sales
// confirmation driver the program installs: the demo's FCCR 9000001 is
// neither drawn nor confirmed for a user without the right to confirm it,
// and drawn and confirmed for one with it.
TEST_P(PrintedCopiesRoad, TheAddendaCopyOfAPaperInvoiceGoesThroughTheConfirmationDriver) {
  auto status = [&] {
    auto& q = db().stmt("T:status", "SELECT DocuStatus FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 9000001");
    EXPECT_EQ(q.exec(), db::kOk);
    const int v = q.num(0);
    q.close();
    return v;
  };
  auto copyAs = [&](int user, const std::string& type, int number) {
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, 1)", nax::testing::kTestStation, user);
    ASSERT_EQ(db().commit(), db::kOk);
    whenModal([&](QWidget* header) {
      whenModal([&](QWidget* addenda) {
        clickButton(addenda, QStringLiteral("Imprimir Copia"));
        key(addenda, Qt::Key_Escape);
      });
      clickButton(header, QStringLiteral("Ver Adenda"));
      key(header, Qt::Key_Escape);
    });
    EXPECT_EQ(run({"cabezal", type, std::to_string(number)}), 0);
  };
  copyAs(2, "FCCR", 9000001);
  EXPECT_TRUE(capture_->documents().empty()) << "refused: nothing printed";
  EXPECT_EQ(status(), -1);
  copyAs(1, "FCCR", 9000001);
  EXPECT_EQ(capture_->documents().size(), 1u) << "the copy was drawn";
  EXPECT_EQ(status(), 0);
  EXPECT_FALSE(messages().saw("Función no disponible en esta versión"));
}

NAX_DB_TEST_SUITE(PrintedCopiesRoad);

}  // namespace
}  // namespace nax::program
