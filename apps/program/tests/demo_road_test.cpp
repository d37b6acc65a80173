// The demo road as a newcomer takes it: the demo world built at the real
// today (never a fixed date: what breaks on the day a person tries it is
// what this guards) in its working folder, with the files and settings the
// demo and scripts/demo leave there and no others, then every
// nax-backoffice example that README.md and docs/demo.md give, run as the
// program runs it, and F8 on the credit screen of the README's member.
// Each example opens its panel with rows and shows no error box; F8 prints
// the "Retención Prevista" without a question a member at the terminal
// could not answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/tests/demo_folder.h"
#include "cfe/model/crypto_session.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "common/station_row.h"
#include "platform/print/document.h"
#include "platform/print/print_settings.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/core/settings.h"
#include "platform/testing/db_fixture.h"
#include "prices/vat_rate.h"
#include "retention/retention_links.h"
#include "platform/testing/scoped_links.h"
#include "sales/viewer/sales_header.h"
#include "terminal/screens/terminal_form.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;

// The nax-backoffice commands a document gives, in code blocks and in
// backquotes: the words after the program's name up to a comment, a closing
// backquote or the end of the line. A mention of the program alone is none.
// The examples whose command is `only`; without it, all but those that
// have tests of their own.
std::vector<std::vector<std::string>> examplesOf(const fs::path& file, const std::string& only = "") {
  std::vector<std::vector<std::string>> out;
  std::ifstream in(file);
  std::string line;
  const std::string program = "nax-backoffice ";
  while (std::getline(in, line)) {
    for (size_t at = line.find(program); at != std::string::npos; at = line.find(program, at + 1)) {
      std::string rest = line.substr(at + program.size());
      rest = rest.substr(0, std::min(rest.find('#'), rest.find('`')));
      std::istringstream words(rest);
      std::vector<std::string> command;
      for (std::string w; words >> w;) command.push_back(w);
      // The product viewer's and the selection lists' examples have tests
      // of their own, and formato opens no panel (TemplateDemo prints the
      // demo's template), nor do evento and log-reparaciones (their test
      // below) nor eliminar-compra (DemoInvoiceAssembly closes the demo's
      // order); every other command is run by the road's test.
      if (!command.empty() && (only.empty() ? (command[0] != "familia" && command[0] != "foto" &&
                                               command[0] != "seleccion" && command[0] != "formato" &&
                                               command[0] != "evento" && command[0] != "log-reparaciones" &&
                                               command[0] != "eliminar-compra")
                                            : command[0] == only))
        out.push_back(command);
    }
  }
  return out;
}

using testing::joined;

std::string pdfText(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

class DemoRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // As a newcomer has it: `nax-admin demo` in the working folder, at the
    // real today, on the demo's site, then what scripts/demo adds there
    // (the back office's station, the print settings, ADMIN logged on at
    // DEMO03 and DEMO01); the programs' settings are that folder's files and
    // nothing else.
    demo_.emplace(db(), "naxroad_", 200);
    dir_ = demo_->dir();
    ASSERT_EQ(db().commit(), db::kOk);
    demo_->openAsStation(db(), "DEMO03");
    // The README's road starts at the terminal, which scripts/demo runs as
    // DEMO01 with ADMIN logged on; F12 closes it and logs DEMO01 out. The
    // back-office examples come after, as the newcomer meets them (they
    // once met permission boxes here).
    ::setenv("NAX_STATION", "DEMO01", 1);
    common::PLogin(1);
    whenModal([](QWidget* query) { key(query, Qt::Key_F12); });
    terminal::screens::runTerminalLoop(terminal::screens::WTesmira, 0);
    int terminalUser = -1;
    ASSERT_TRUE(common::stationUser(terminalUser));
    ::unsetenv("NAX_STATION");
    ASSERT_EQ(terminalUser, 0) << "F12 logged the terminal's station out";
    ASSERT_EQ(common::stationName().substr(0, 6), "DEMO03");
    // A question for the run's rate is recorded and left unanswered.
    retention::RetentionLinks hooks = retention::retentionLinks();
    hooks.askAmount = [this](std::string&, Decimal& amount) {
      ++questions_;
      amount = Decimal(0);
      return false;
    };
    links_.emplace(retention::retentionLinks(), hooks);
    fs::create_directories(dir_ / "out");
    capture_ = std::make_unique<print::OutputCapture>((dir_ / "out").string());
  }
  void TearDown() override {
    capture_.reset();
    links_.reset();
    print::PrintSettings::setPath("nax-print.conf");
    // The certificate session is the process's: the next test's demo makes
    // a certificate of its own.
    cfe::model::xCrypClose();
    ::unsetenv("NAX_STATION");
    demo_.reset();
    DbTest::TearDown();
  }

  fs::path source() const {
    const char* s = std::getenv("NAX_SOURCE_DIR");
    return s && *s ? fs::path(s) : fs::path(NAX_SOURCE_TREE);
  }
  // The error boxes a newcomer met since `from` (the count of boxes then):
  // the database's and, unless the command's driver tells its outcome in
  // exclamation boxes, those too (the repair log's "No se Pudo Acceder").
  struct Boxes {
    size_t errors = 0, exclaims = 0;
  };
  Boxes boxCount() { return {messages().texts("error").size(), messages().texts("exclaim").size()}; }
  std::vector<std::string> boxesSince(const Boxes& from, bool exclaims = true) {
    const auto errors = messages().texts("error"), told = messages().texts("exclaim");
    std::vector<std::string> out(errors.begin() + static_cast<long>(from.errors), errors.end());
    if (exclaims) out.insert(out.end(), told.begin() + static_cast<long>(from.exclaims), told.end());
    return out;
  }

  int questions_ = 0;
  std::optional<testing::DemoFolder> demo_;
  fs::path dir_;
  std::unique_ptr<print::OutputCapture> capture_;
  std::optional<nax::testing::ScopedLinks<retention::RetentionLinks>> links_;
};

// The README's block of back-office lines as a newcomer types them in a
// second terminal, in the clone's folder, after scripts/demo: the lines
// before the first nax-backoffice one go to demo/ and put the programs that
// scripts/demo links there on the PATH (once the README named none, and
// nax-backoffice answered "command not found"). After them the name is the
// built program, the working folder the demo's, and the first example
// opens its panel and waits there, refusing nothing.
TEST_P(DemoRoad, TheReadmesLinesRunAsTypedAfterItsSetUp) {
  std::vector<std::string> setUp, lines;
  {
    std::ifstream in(source() / "README.md");
    std::vector<std::string> block;
    bool inBlock = false;
    for (std::string line; std::getline(in, line) && lines.empty();) {
      if (line.rfind("```", 0) == 0) {
        if (inBlock)
          for (const std::string& l : block) (l.rfind("nax-backoffice ", 0) == 0 || !lines.empty() ? lines : setUp).push_back(l);
        if (lines.empty()) setUp.clear();
        block.clear();
        inBlock = !inBlock;
        continue;
      }
      if (inBlock) block.push_back(line);
    }
  }
  ASSERT_FALSE(lines.empty()) << "a block of nax-backoffice lines";
  ASSERT_FALSE(setUp.empty()) << "the block says how its lines reach the programs";

  // The clone as scripts/demo leaves it: demo/ (the test's demo folder,
  // reading the test's database) with the build's programs linked into it.
  const fs::path clone = fs::temp_directory_path() / ("naxclone_" + std::to_string(::getpid()));
  fs::remove_all(clone);
  fs::create_directories(clone);
  fs::create_directory_symlink(dir_, clone / "demo");
  std::ofstream(dir_ / "nax.conf", std::ios::app) << "db = " << database().options().url << "\n";
  const std::string link = "'" + (source() / "scripts/demo-programs").string() + "' '" NAX_BUILD_TREE "' '" +
                           (clone / "demo").string() + "'";
  ASSERT_EQ(std::system(link.c_str()), 0) << link;

  auto typed = [&](const std::string& last) {
    std::string script = "cd '" + clone.string() + "'\n";
    for (const std::string& l : setUp) script += l + "\n";
    return script + last + "\n";
  };
  QProcess where;
  where.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromStdString(typed("type -P nax-backoffice; pwd -P"))});
  ASSERT_TRUE(where.waitForFinished(10000));
  const QStringList told = QString::fromUtf8(where.readAllStandardOutput()).split(QLatin1Char('\n'));
  ASSERT_GE(told.size(), 2) << where.readAllStandardError().toStdString();
  EXPECT_EQ(fs::canonical(told[0].toStdString()), fs::canonical(NAX_BUILD_TREE "/apps/nax-backoffice/nax-backoffice"));
  EXPECT_EQ(fs::path(told[1].toStdString()), fs::canonical(dir_));

  SCOPED_TRACE(lines.front());
  QProcess first;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.remove(QStringLiteral("NAX_STATION"));
  env.remove(QStringLiteral("NAX_DB"));
  first.setProcessEnvironment(env);
  first.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromStdString(typed("exec " + lines.front()))});
  ASSERT_TRUE(first.waitForStarted(10000));
  const bool ended = first.waitForFinished(4000);
  EXPECT_FALSE(ended) << "exit " << first.exitCode() << ": " << first.readAllStandardError().toStdString();
  if (!ended) {
    first.kill();
    first.waitForFinished(5000);
  }
  // The toolkit's notes on the offscreen screen may stand there; the shell's
  // and the program's own refusals may not.
  const std::string err = first.readAllStandardError().toStdString();
  EXPECT_EQ(err.find("not found"), std::string::npos) << err;
  EXPECT_EQ(err.find("nax-backoffice:"), std::string::npos) << err;
  fs::remove_all(clone);
}

// The event and repair-log examples open no panel: each leaves its record
// on the demo, an instance of the event and the shipment's line in the
// day's repair log of the folder the demo gave itself.
TEST_P(DemoRoad, EventAndRepairLogExamplesLeaveTheirRecords) {
  std::vector<std::vector<std::string>> examples;
  for (const char* doc : {"README.md", "docs/demo.md"})
    for (const char* only : {"evento", "log-reparaciones"})
      for (auto& e : examplesOf(source() / doc, only)) examples.push_back(e);
  ASSERT_FALSE(examples.empty());
  // After the time gate of a quarter past midnight.
  DateTime now = Clock::now();
  now.hour = 10;
  Clock::setFixed(now);
  auto count = [this](const char* sql) {
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(), db::kOk);
    return q.num(0);
  };
  for (const auto& words : examples) {
    SCOPED_TRACE(joined(words));
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(words, command, error)) << error;
    const int before = count("SELECT COUNT(*) FROM INSTAN");
    const Boxes boxes = boxCount();
    EXPECT_EQ(runBackofficeCommand(command), 0);
    if (command.command == "evento") {
      EXPECT_EQ(count("SELECT COUNT(*) FROM INSTAN"), before + 1);
      // Without the demo's mail server on localhost:2525 the notice cannot
      // go, and the box says so (once nothing showed); with one, no box.
      for (const std::string& box : boxesSince(boxes))
        EXPECT_EQ(box.rfind("No se pudo notificar el Evento C-NCRE a ADMIN: ", 0), 0u) << box;
      continue;
    }
    EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{});
  }
  char day[16];
  std::snprintf(day, sizeof day, "E%04d%02d%02d.log", now.date.year(), now.date.month(), now.date.day());
  const fs::path log = dir_ / settings().get("repairs.folder") / day;
  EXPECT_TRUE(fs::exists(log)) << log;
  EXPECT_EQ(fs::file_size(log) % 57, 0u);
  EXPECT_GT(fs::file_size(log), 0u);
  Clock::reset();
}

// Every example of the README and the demo's guide opens its panel with
// rows in it: the review with the member's instalments, the due dates,
// the papers, and the sales header with its document.
TEST_P(DemoRoad, EveryBackofficeExampleOpensItsPanelWithRows) {
  // An example both files give runs once: typed again, a confirmation
  // finds its document confirmed and is refused.
  std::vector<std::vector<std::string>> examples;
  for (const char* doc : {"README.md", "docs/demo.md"})
    for (auto& e : examplesOf(source() / doc))
      if (std::find(examples.begin(), examples.end(), e) == examples.end()) examples.push_back(e);
  ASSERT_FALSE(examples.empty()) << "no nax-backoffice example found under " << source();

  for (const auto& words : examples) {
    SCOPED_TRACE(joined(words));
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(words, command, error)) << error;
    const Boxes boxes = boxCount();
    // The confirmations tell their outcome in exclamation boxes.
    const bool driver = command.command == "confirmar" || command.command == "confirmar-compra";
    if (command.command == "precio" || command.command == "etiquetas") {
      // A price is told in a box, asked for in "Prompt para altas de
      // Precios" when no list has one; labels go to the printer.
      const size_t printed = capture_->documents().size();
      // Most of them open no window at all, so the watch for one ends with
      // the command: a pending watch would take the next example's window.
      QTimer watch;
      watch.setInterval(10);
      QObject::connect(&watch, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) key(w, Qt::Key_Escape);
      });
      watch.start();
      EXPECT_EQ(runBackofficeCommand(command), 0);
      watch.stop();
      if (command.command == "etiquetas") {
        // One label a document, as many as asked for.
        EXPECT_EQ(capture_->documents().size() - printed, std::stoul(command.quantity.round(0).str(0)))
            << "the labels were printed";
      } else {
        const auto told = messages().texts("info");
        ASSERT_FALSE(told.empty());
        EXPECT_NE(told.back().find("Precio de"), std::string::npos) << told.back();
      }
      EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{});
      continue;
    }
    std::string title;
    int rows = 0;
    whenModal([&](QWidget* w) {
      title = w->windowTitle().toStdString();
      auto count = [&] {
        for (auto* grid : screens::testing::gridsIn(w)) rows = std::max(rows, grid->rowCount());
        // The product form's rows are the product's barcodes, above the
        // grid's empty row.
        if (auto* barcodes = w->findChild<QTableWidget*>(QStringLiteral("codigos")))
          rows = std::max(rows, barcodes->rowCount() - 1);
        // The sales header has no grid: its row is the document, shown with
        // its customer.
        if (auto* customer = w->findChild<QLineEdit*>(QStringLiteral("Nro_deudor")))
          if (!customer->text().trimmed().isEmpty() && customer->text().trimmed() != QStringLiteral("0"))
            rows = std::max(rows, 1);
        // Nor has the purchase header: its row is the document with its
        // supplier's name.
        if (auto* supplier = w->findChild<QLineEdit*>(QStringLiteral("Nom_acreed")))
          if (!supplier->text().trimmed().isEmpty()) rows = std::max(rows, 1);
        return rows > 0;
      };
      // A panel may fill its rows from its start event, after it shows;
      // the rows counted are checked once the panel is closed.
      (void)QTest::qWaitFor(count, 2000);
      std::string name = "demo_road_" + joined(words);
      std::replace(name.begin(), name.end(), ' ', '_');
      saveScreenshot(w, name);
      key(w, Qt::Key_Escape);
    });
    // A panel a driver opens after its first (the header after a
    // confirmation) is closed too.
    QTimer watch;
    watch.setInterval(200);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!title.empty() && w && w->isVisible()) key(w, Qt::Key_Escape);
    });
    watch.start();
    EXPECT_EQ(runBackofficeCommand(command), 0);
    watch.stop();
    EXPECT_FALSE(title.empty()) << "a panel opened";
    EXPECT_GT(rows, 0) << title;
    EXPECT_EQ(boxesSince(boxes, !driver), std::vector<std::string>{});
  }
  EXPECT_EQ(questions_, 0) << "no rate was asked";
}

// The product viewer's examples of the README and the demo's guide, run as
// the demo's ADMIN (the subfamily list is for users who edit products):
// the family's subfamilies fill the list, the photo drawn by the demo shows.
TEST_P(DemoRoad, TheProductViewerExamplesOpenWithTheirRows) {
  int seen = 0;
  for (const char* doc : {"README.md", "docs/demo.md"}) {
    std::ifstream in(source() / doc);
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find("nax-backoffice ");
      if (at == std::string::npos) continue;
      std::istringstream words(line.substr(at + 15, line.find_first_of("#`", at) - at - 15));
      std::vector<std::string> command;
      for (std::string w; words >> w;) command.push_back(w);
      if (command.empty() || (command[0] != "familia" && command[0] != "foto")) continue;
      SCOPED_TRACE(joined(command));
      BackofficeCommand parsed;
      std::string error;
      ASSERT_TRUE(parseBackofficeCommand(command, parsed, error)) << error;
      bool shown = false;
      whenModal([&](QWidget* w) {
        for (auto* grid : screens::testing::gridsIn(w)) shown = shown || grid->rowCount() > 0;
        if (auto* picture = w->findChild<QLabel*>(QStringLiteral("picture")))
          shown = shown || (picture->isVisibleTo(w) && !picture->pixmap().isNull());
        key(w, Qt::Key_Escape);
      });
      EXPECT_EQ(runBackofficeCommand(parsed), 0);
      EXPECT_TRUE(shown);
      ++seen;
    }
  }
  EXPECT_GE(seen, 2);
}

// The selection examples of the README and the demo's guide: each list
// opens with the demo's rows; the account selection's confirm opens a
// browser with the chart's accounts, and leaving it keeps the code passed.
TEST_P(DemoRoad, TheSelectionExamplesOpenWithTheirRows) {
  int seen = 0;
  for (const char* doc : {"README.md", "docs/demo.md"}) {
    for (const auto& command : examplesOf(source() / doc, "seleccion")) {
      SCOPED_TRACE(joined(command));
      BackofficeCommand parsed;
      std::string error;
      ASSERT_TRUE(parseBackofficeCommand(command, parsed, error)) << error;
      const Boxes boxes = boxCount();
      int rows = 0;
      whenModal([&](QWidget* w) {
        if (parsed.type == "imputacion") {
          whenModal([&](QWidget* browser) {
            for (auto* grid : screens::testing::gridsIn(browser)) rows = std::max(rows, grid->rowCount());
            key(browser, Qt::Key_Escape);
          });
          clickButton(w, "Confirmar");
          return;
        }
        for (auto* grid : screens::testing::gridsIn(w)) rows = std::max(rows, grid->rowCount());
        key(w, Qt::Key_Escape);
      });
      EXPECT_EQ(runBackofficeCommand(parsed), 0);
      EXPECT_GT(rows, 0);
      EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{});
      ++seen;
    }
  }
  EXPECT_GE(seen, 5);
}

// A command that cannot open what it was asked for says so in a box, in
// the system's words, and nothing on the error output (the subfamily list
// once refused in English on stderr alone, and opened no window). CAJERA
// of the cash desk DEMO02 lacks the right to edit products.
TEST_P(DemoRoad, EveryRefusalIsABoxInSpanish) {
  struct Case {
    std::vector<std::string> words;
    const char* station;
    const char* told;
  } cases[] = {
      {{"retencion", "999999"}, "", "No se encontró la Cuenta 999999"},
      {{"confirmar", "FCCR", "8999999", "1"}, "", "No se encontró el Comprobante FCCR 8999999"},
      {{"armar-fcre", "REMI", "1", "502"}, "", "REMI 1 del Proveedor 502 no existe"},
      {{"familia", "65"}, "DEMO02", "El Usuario no tiene permiso para modificar productos (2150/20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.words));
    if (*c.station) ::setenv("NAX_STATION", c.station, 1);
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(c.words, command, error)) << error;
    const Boxes boxes = boxCount();
    std::ostringstream stderrText;
    std::streambuf* was = std::cerr.rdbuf(stderrText.rdbuf());
    const int rc = runBackofficeCommand(command);
    std::cerr.rdbuf(was);
    ::unsetenv("NAX_STATION");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{c.told});
    EXPECT_EQ(stderrText.str(), "");
  }
}

// Every purchase line of the demo is at the rate its VAT code has in
// IVAHIS at the document's date, and a header that names a code names its
// rate (lines at 22 % once stood under code 2, MINIMO, which is 10 %).
TEST_P(DemoRoad, EveryPurchaseLineIsAtTheRateOfItsVatCode) {
  auto& q = db().stmt("t:vat",
                      "SELECT L.CDocuTip, L.CDocuNro, L.CDocuNroLi, L.CDocuIvaLi, L.CPor_iva, M.CDocuFchEm, "
                      "M.CDocuCodIv, M.CDocuPorIv FROM CDOCUL L JOIN CDOCUM M ON M.CDocuTip = L.CDocuTip "
                      "AND M.CDocuNro = L.CDocuNro AND M.Nro_acreed = L.Nro_acreed ORDER BY 1, 2, 3");
  int lines = 0;
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
    SCOPED_TRACE(q.s(0) + " " + std::to_string(q.num(1)) + " line " + std::to_string(q.num(2)));
    ++lines;
    Decimal rate;
    prices::PGetIva(q.num(3), q.date(5), q.date(5), rate);
    EXPECT_EQ(q.d(4), rate) << "code " << q.num(3);
    if (q.num(6) > 0) {
      prices::PGetIva(q.num(6), q.date(5), q.date(5), rate);
      EXPECT_EQ(q.d(7), rate) << "header code " << q.num(6);
    }
  }
  q.close();
  EXPECT_GT(lines, 0);
}

// The status lines of the demo's documents that docs/demo.md calls
// unsigned say so in words: the printout samples (once "Firmado. Sin
// Enviar") and FCCRTA 3 with its mark (once shown with its tags).
TEST_P(DemoRoad, TheUnsignedDocumentsSayTheyAreUnsigned) {
  struct Case {
    const char* type;
    int number;
    const char* told;
  } cases[] = {
      {"FCCRTA", 3, "Sin Firmar. Faltan Datos del Cliente"},
      {"FCEXPA", 1, "Sin Firmar. Muestra de Impresión de la Demo"},
      {"ECDTA", 1, "Sin Firmar. Muestra de Impresión de la Demo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sales::viewer::loadSalesHeader(common::fixedWidth(c.type, 7), c.number).TextoDGI, c.told)
        << c.type << " " << c.number;
}

// F8 at "Crédito del Socio" of account 1001 prints the "Retención
// Prevista" of the member's instalments, and nothing is asked: the demo's
// site has the coming run's rate.
TEST_P(DemoRoad, F8OnTheReadmesMemberPrintsWithoutAQuestion) {
  int account = 1001;
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F8);
    key(w, Qt::Key_Escape);
  });
  terminal::screens::WSocCred(account);
  EXPECT_EQ(questions_, 0);
  EXPECT_EQ(boxesSince({}), std::vector<std::string>{});
  ASSERT_EQ(capture_->documents().size(), 1u);
  const std::string text = pdfText(capture_->documents()[0].pdf);
  EXPECT_NE(text.find("Retenciones a Descontar en el Presupuesto"), std::string::npos) << text;
  EXPECT_NE(text.find("FCCRTA"), std::string::npos) << text;
  EXPECT_NE(text.find("Fin del Reporte RRetPrev"), std::string::npos) << text;
}

NAX_DB_TEST_SUITE(DemoRoad);

}  // namespace
}  // namespace nax::program
