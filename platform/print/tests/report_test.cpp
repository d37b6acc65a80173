// Reports on the page engine, read back from the PDF with pdftotext -layout:
// texts in their lines and columns, pages, the outputs, the status line.
#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "platform/print/listing.h"
#include "platform/print/print_settings.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/tests/sample_report.h"
#include "platform/print/units.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/headless_session.h"

namespace nax::print {
namespace {

namespace fs = std::filesystem;
using sample::RSample;
using sample::SaleLine;

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

std::string pdfText(const std::string& pdf) {
  return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
}

// The lines of one page of pdftotext's output, blank lines dropped.
std::vector<std::string> pageLines(const std::string& text, int page) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  int p = 1;
  while (std::getline(in, l)) {
    size_t ff;
    while ((ff = l.find('\f')) != std::string::npos) {
      ++p;
      l.erase(ff, 1);
    }
    if (p == page && l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
  }
  return out;
}

// Column (in characters, 0-based) where `what` ends on the line; -1 if absent.
long endColumn(const std::string& line, const std::string& what) {
  auto at = line.find(what);
  return at == std::string::npos ? -1 : static_cast<long>(at + what.size());
}

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("naxprint_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PrintSettings::setPath((dir_ / "nax-print.conf").string());
  }
  void TearDown() override {
    PrintSettings::setPath("nax-print.conf");
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  nax::testing::HeadlessSession headless_;
};

std::vector<SaleLine> someLines(int n) {
  std::vector<SaleLine> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({"FACT-" + std::to_string(1000 + i), Date::ymd(2024, 3, 1 + (i % 28)),
                   Decimal(std::to_string(i * 1000) + ".5")});
  return out;
}

// The report reads back in place: the company centred on top, the headings
// in one line left to right, each row's document, date and amount on one
// line with the amounts right-aligned under "Importe", the total last.
TEST_F(Reports, SampleReportReadsBackInPlace) {
  std::string pdf = path("ventas.pdf");
  ASSERT_TRUE(RSample("Cooperativa Retención", someLines(3), "FIL", pdf));
  auto lines = pageLines(pdfText(pdf), 1);
  ASSERT_EQ(lines.size(), 6u) << pdfText(pdf);
  EXPECT_NE(lines[0].find("Cooperativa Retención"), std::string::npos);
  EXPECT_GT(lines[0].find("Cooperativa"), 10u);  // centred, not at the margin

  const std::string& head = lines[1];
  EXPECT_LT(head.find("Documento"), head.find("Fecha"));
  EXPECT_LT(head.find("Fecha"), head.find("Importe"));
  long amountsEnd = endColumn(head, "Importe");

  const char* rows[][3] = {{"FACT-1001", "02/03/2024", "1,000.50"},
                           {"FACT-1002", "03/03/2024", "2,000.50"},
                           {"FACT-1003", "04/03/2024", "3,000.50"}};
  for (int i = 0; i < 3; ++i) {
    const std::string& l = lines[static_cast<size_t>(2 + i)];
    ASSERT_NE(l.find(rows[i][0]), std::string::npos) << l;
    EXPECT_LT(l.find(rows[i][0]), l.find(rows[i][1])) << l;
    EXPECT_LT(l.find(rows[i][1]), l.find(rows[i][2])) << l;
    EXPECT_NEAR(endColumn(l, rows[i][2]), amountsEnd, 2) << l;  // right-aligned in one column
    EXPECT_NEAR(static_cast<long>(l.find(rows[i][1])), static_cast<long>(head.find("Fecha")), 2) << l;
  }
  EXPECT_NE(lines[5].find("Total"), std::string::npos);
  EXPECT_NEAR(endColumn(lines[5], "6,001.50"), amountsEnd, 2) << lines[5];
}

// Rows that do not fit go to a new page with the header again; no row is
// lost or split.
TEST_F(Reports, LongReportBreaksPagesWithTheHeaderOnEach) {
  std::string pdf = path("largo.pdf");
  ASSERT_TRUE(RSample("Cooperativa", someLines(60), "FIL", pdf));
  std::string text = pdfText(pdf);
  auto p1 = pageLines(text, 1), p2 = pageLines(text, 2);
  ASSERT_FALSE(p2.empty());
  EXPECT_NE(p2[1].find("Documento"), std::string::npos);
  size_t rowsSeen = 0;
  for (const auto& page : {p1, p2})
    for (const auto& l : page) rowsSeen += l.find("FACT-") != std::string::npos;
  EXPECT_EQ(rowsSeen, 60u);
  EXPECT_NE(p2.back().find("Total"), std::string::npos);
  EXPECT_NE(p1.back().find("FACT-"), std::string::npos);
}

// While a document is open the status line says "Imprimiendo..."; the end
// clears it. A file output without a path goes to print.folder under the
// document's name, kept inside that folder whatever the name holds.
TEST_F(Reports, FileOutputGoesToThePrintFolder) {
  ASSERT_TRUE(PrintSettings::store("print.folder", path("")));
  Document doc("Informe ../de prueba", PageSetup::a4(), Output::File);
  ASSERT_TRUE(doc.open());
  EXPECT_EQ(headless_.messages.lastStatus(), "Imprimiendo...");
  doc.text(20, 20, "Hola");
  ASSERT_TRUE(doc.end());
  EXPECT_EQ(headless_.messages.lastStatus(), "");
  EXPECT_EQ(fs::path(doc.writtenPath()).parent_path(), fs::path(path("")).parent_path());
  EXPECT_TRUE(fs::exists(doc.writtenPath())) << doc.writtenPath();
  EXPECT_NE(pdfText(doc.writtenPath()).find("Hola"), std::string::npos);
}

// Under a capture every output ends as a listed PDF; a refused open ends the
// report before anything is drawn; a cancelled document sends nothing.
TEST_F(Reports, CaptureListsPrinterAndPreviewDocuments) {
  OutputCapture capture(path("captura"));
  ASSERT_TRUE(RSample("Cooperativa", someLines(2), "PRN"));
  ASSERT_TRUE(RSample("Cooperativa", someLines(2), "SCR"));
  ASSERT_EQ(capture.documents().size(), 2u);
  EXPECT_EQ(capture.documents()[0].output, Output::Printer);
  EXPECT_EQ(capture.documents()[1].output, Output::Preview);
  EXPECT_EQ(capture.documents()[0].name, "Listado de Ventas");
  EXPECT_NE(pdfText(capture.documents()[0].pdf).find("FACT-1002"), std::string::npos);

  Document cancelled("Cancelado", PageSetup::a4(), Output::Printer);
  ASSERT_TRUE(cancelled.open());
  cancelled.text(10, 10, "x");
  cancelled.cancel();
  EXPECT_FALSE(cancelled.alive());
  EXPECT_FALSE(cancelled.end());
  EXPECT_EQ(capture.documents().size(), 2u);

  capture.refuseOpen(true);
  EXPECT_FALSE(RSample("Cooperativa", someLines(2), "PRN"));
  EXPECT_EQ(capture.documents().size(), 2u);
}

// The preview window opens maximised with the document, and the call
// returns when the user closes it.
TEST_F(Reports, PreviewShowsTheDocumentUntilClosed) {
  QString title;
  bool maximised = false;
  screens::testing::whenModal([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<QPrintPreviewDialog*>(w), nullptr);
    title = w->windowTitle();
    maximised = w->windowState() & Qt::WindowMaximized;
    w->close();
  });
  ASSERT_TRUE(RSample("Cooperativa", someLines(2), "SCR"));
  EXPECT_EQ(title, QStringLiteral("Listado de Ventas"));
  EXPECT_TRUE(maximised);
}

// Page sizes given in twips are A4; a roll is as long as its ticket.
TEST_F(Reports, PageSizesInTwipsAndRolls) {
  PageSetup a4 = PageSetup::fromTwips(16838, 11906);
  EXPECT_NEAR(a4.width, 210.0, 0.05);
  EXPECT_NEAR(a4.height, 297.0, 0.05);
  EXPECT_NEAR(pageUnits(96), 25.4, 1e-9);

  Document ticket("Ticket", PageSetup::rollOf(80), Output::File);
  ticket.setFilePath(path("ticket.pdf"));
  ASSERT_TRUE(ticket.open());
  for (int i = 0; i < 10; ++i) ticket.text(5, 5 + i * 5, "Linea " + std::to_string(i), {"Courier New", 9});
  ASSERT_TRUE(ticket.end());
  std::string info = run(QStringLiteral("pdfinfo"), {QString::fromStdString(path("ticket.pdf"))});
  double w = 0, h = 0;
  auto at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
  EXPECT_NEAR(w / 72 * 25.4, 80, 0.5);
  EXPECT_GT(h / 72 * 25.4, 55);   // the ten lines
  EXPECT_LT(h / 72 * 25.4, 100);  // and not a whole sheet
}

// A printed listing pages its lines in a fixed-pitch font.
TEST_F(Reports, ListingPagesItsLines) {
  OutputCapture capture(path("captura"));
  std::vector<std::string> lines;
  for (int i = 1; i <= 120; ++i) lines.push_back("Linea " + std::to_string(i) + "  Pérez    1,234.50");
  ASSERT_TRUE(printLines("Reporte", lines, Output::Printer));
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_GE(capture.documents()[0].pages, 2);
  std::string text = pdfText(capture.documents()[0].pdf);
  EXPECT_NE(text.find("Linea 1 "), std::string::npos);
  EXPECT_NE(text.find("Linea 120 "), std::string::npos);
  EXPECT_NE(text.find("Pérez"), std::string::npos);
}

// The listing as a whole against its golden file: one line per row at the
// fixed pitch, the page full before the next starts.
TEST_F(Reports, ListingMatchesItsGoldenFile) {
  OutputCapture capture(path("captura"));
  std::vector<std::string> lines;
  for (int i = 1; i <= 80; ++i) lines.push_back("Linea " + std::to_string(i) + "  Pérez    1,234.50  01/03/2024");
  ASSERT_TRUE(printLines("Reporte", lines, Output::Printer));
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_TRUE(testing::matchesGoldenPrint(capture.documents()[0], "platform/print/tests/golden/listing.txt"));
}

// A band never splits over two pages: after bands of 300 and 16 units, rows
// of 18 fill the first page up to its writable height (the page's less 90
// units); the row that no longer fits starts the second page, whole, at the
// top of the writable area.
TEST_F(Reports, BandsAreNeverSplitOverTwoPages) {
  OutputCapture capture(path("captura"));
  Document doc("Bandas", PageSetup::a4(), Output::Printer);
  ASSERT_TRUE(doc.open());
  const double writable = toPageUnits(doc.height()) - 90;
  BandLayout r(doc, {.top = 0});
  r.band(300);
  r.band(16);
  for (int n = 1; n <= 50; ++n) {
    r.band(18);
    r.label(40, 0, "fila " + std::to_string(n));
  }
  EXPECT_EQ(r.pagesStarted(), 2);
  ASSERT_TRUE(doc.end());
  ASSERT_EQ(capture.documents().size(), 1u);
  std::string firstOfPageTwo;
  for (const Document::DrawnText& t : capture.documents()[0].texts) {
    EXPECT_LE(toPageUnits(t.box.y) + 18, writable + 1e-6) << t.text;
    if (t.page == 2 && firstOfPageTwo.empty()) {
      firstOfPageTwo = t.text;
      EXPECT_NEAR(t.box.y, 0, 1e-9);
    }
  }
  EXPECT_EQ(firstOfPageTwo, "fila 40");
}

// The settings file keeps its other lines when one key is stored, and a
// value cannot carry a second key in.
TEST_F(Reports, PrinterSettingsStoreOneKey) {
  {
    std::ofstream f(PrintSettings::path());
    f << "# impresoras\nprint.raw=/dev/usb/lp0\nprint.printer=Vieja\n";
  }
  ASSERT_TRUE(PrintSettings::store("print.printer", "Nueva\nprint.raw=/etc/passwd"));
  PrintSettings s = PrintSettings::load();
  EXPECT_EQ(s.raw(), "/dev/usb/lp0");
  EXPECT_EQ(s.printer(), "Nueva print.raw=/etc/passwd");
  std::ifstream f(PrintSettings::path());
  std::string first;
  std::getline(f, first);
  EXPECT_EQ(first, "# impresoras");
}

// A station without a printer of its own ("print.printer = pantalla") sees
// on the screen what goes to the printer.
TEST_F(Reports, APrinterOnTheScreenPreviewsWhatIsPrinted) {
  ASSERT_TRUE(PrintSettings::store("print.printer", "pantalla"));
  OutputCapture capture(dir_.string());
  ASSERT_TRUE(RSample("Cooperativa", someLines(2), "PRN", ""));
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_EQ(capture.documents()[0].output, Output::Preview);
  PrintSettings::store("print.printer", "");
  ASSERT_TRUE(RSample("Cooperativa", someLines(2), "PRN", ""));
  ASSERT_EQ(capture.documents().size(), 2u);
  EXPECT_EQ(capture.documents()[1].output, Output::Printer);
}

}  // namespace
}  // namespace nax::print
