// Every window of the demo road on a shop's common screen of 1366 x 768:
// each nax-backoffice example that README.md and docs/demo.md give, every
// window it leads to, and the terminal's screens, opened on the demo at the
// real today on an offscreen screen of that size (the program's font is
// the one that screen gets). Each window fits the screen with every control
// reachable, every field shows the longest value its picture allows, every
// grid heading shows whole, and no caption runs into what stands beside it
// (platform/screens/testing/screen_fit.h). The panels of the back office
// stand in its main window, whose status line shows a data-entry screen's
// mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/tests/demo_folder.h"
#include "cfe/model/crypto_session.h"
#include "common/station_row.h"
#include "platform/core/settings.h"
#include "platform/print/document.h"
#include "platform/print/print_settings.h"
#include "platform/screens/main_window.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/screens/testing/screen_fit.h"
#include "platform/testing/db_fixture.h"
#include "terminal/screens/terminal_form.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;

// The commands after "nax-backoffice " in a document, up to a comment or a
// closing backquote; those that open no window are left out: formato,
// evento and log-reparaciones write files, precio and etiquetas tell or
// print, eliminar-compra closes the demo's order.
std::vector<std::vector<std::string>> windowExamples(const fs::path& file) {
  std::vector<std::vector<std::string>> out;
  std::ifstream in(file);
  const std::string program = "nax-backoffice ";
  for (std::string line; std::getline(in, line);) {
    for (size_t at = line.find(program); at != std::string::npos; at = line.find(program, at + 1)) {
      std::string rest = line.substr(at + program.size());
      rest = rest.substr(0, std::min(rest.find('#'), rest.find('`')));
      std::istringstream words(rest);
      std::vector<std::string> command;
      for (std::string w; words >> w;) command.push_back(w);
      static const char* const kNoWindow[] = {"formato", "evento", "log-reparaciones", "precio", "etiquetas",
                                              "eliminar-compra"};
      if (command.empty() || std::find(std::begin(kNoWindow), std::end(kNoWindow), command[0]) != std::end(kNoWindow))
        continue;
      out.push_back(command);
    }
  }
  return out;
}

using testing::joined;

class ScreenFitRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The demo as scripts/demo leaves it: the terminal's station with ADMIN
    // logged on, the print settings sending to the screen's capture.
    demo_.emplace(db(), "naxfit_", 200);
    dir_ = demo_->dir();
    ASSERT_EQ(db().commit(), db::kOk);
    demo_->openAsStation(db(), "DEMO01");
    fs::create_directories(dir_ / "out");
    capture_ = std::make_unique<print::OutputCapture>((dir_ / "out").string());
  }
  void TearDown() override {
    capture_.reset();
    print::PrintSettings::setPath("nax-print.conf");
    cfe::model::xCrypClose();
    demo_.reset();
    DbTest::TearDown();
  }
  fs::path source() const {
    const char* s = std::getenv("NAX_SOURCE_DIR");
    return s && *s ? fs::path(s) : fs::path(NAX_SOURCE_TREE);
  }

  // Runs `open` and checks every window it opens once it has settled: its
  // faults, its picture under screenshots/, then Esc (again, should the
  // first only leave a level). `look` sees each window first, and answers
  // false to leave it open (it acts on it itself).
  std::vector<std::string> everyWindowOf(const std::string& name, const std::function<void()>& open,
                                         const std::function<bool(QWidget*)>& look = nullptr) {
    std::vector<std::string> faults;
    QPointer<QWidget> pending;
    QElapsedTimer since;
    int seen = 0;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      if (w != pending) {
        pending = w;
        since.start();
        return;
      }
      if (w->property("fitChecked").toBool()) {
        if (since.elapsed() > 400) {
          since.start();
          key(w, Qt::Key_Escape);
        }
        return;
      }
      if (since.elapsed() < 400) return;  // a panel fills its rows after it shows
      w->setProperty("fitChecked", true);
      for (auto& f : fitFaults(w)) faults.push_back(f);
      saveScreenshot(w, "fit_" + name + "_" + std::to_string(++seen));
      since.start();
      if (!look || look(w)) key(w, Qt::Key_Escape);
    });
    watch.start();
    open();
    watch.stop();
    EXPECT_GT(seen, 0) << name << ": a window opened";
    return faults;
  }

  std::optional<testing::DemoFolder> demo_;
  fs::path dir_;
  std::unique_ptr<print::OutputCapture> capture_;
};

// The test's screen is the shop's, and the program's font the one that
// screen gets: what is measured is what a person sees.
TEST_P(ScreenFitRoad, TheScreenIsACommonOne) {
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kCommonScreen);
}

// Every window of every README and demo guide example, within the screen
// with its controls reachable and its texts whole.
TEST_P(ScreenFitRoad, EveryExampleWindowFitsTheScreenWithItsTextsWhole) {
  std::vector<std::vector<std::string>> examples;
  for (const char* doc : {"README.md", "docs/demo.md"})
    for (auto& e : windowExamples(source() / doc))
      if (std::find(examples.begin(), examples.end(), e) == examples.end()) examples.push_back(e);
  ASSERT_FALSE(examples.empty());
  std::vector<std::string> faults;
  for (const auto& words : examples) {
    SCOPED_TRACE(joined(words));
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(words, command, error)) << error;
    std::string name = joined(words);
    std::replace(name.begin(), name.end(), ' ', '_');
    for (auto& f : everyWindowOf(name, [&] { runBackofficeInMainWindow(command); }))
      faults.push_back(joined(words) + ": " + f);
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The terminal's screens on the README's member.
TEST_P(ScreenFitRoad, TheTerminalsScreensFitTheScreenWithTheirTextsWhole) {
  using namespace terminal::screens;
  const std::pair<const char*, std::function<void()>> screens[] = {
      {"WTesmira", [] { int sigue = 0; WTesmira(sigue); }},
      {"WSocCred", [] { int account = 1001; WSocCred(account); }},
      {"WAnioCuenta", [] { int account = 1001; WAnioCuenta(account); }},
      {"WVRKCredCl", [] { int account = 1001; WVRKCredCl(account); }},
  };
  std::vector<std::string> faults;
  for (const auto& [name, open] : screens)
    for (auto& f : everyWindowOf(name, open)) faults.push_back(std::string(name) + ": " + f);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The back office's panels stand in its main window, below its status
// line: the short product form shows its mode there, and so does the family screen reached from
// the subfamily list's Agregar.
TEST_P(ScreenFitRoad, TheBackOfficesPanelsShowTheirModeOnItsStatusLine) {
  std::vector<std::string> modes;
  bool inMain = false;
  auto run = [&](const std::vector<std::string>& words, const std::function<bool(QWidget*)>& look) {
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(words, command, error)) << error;
    everyWindowOf(joined(words), [&] { runBackofficeInMainWindow(command); }, look);
  };
  run({"producto", "10005000"}, [&](QWidget* w) {
    screens::MainWindow* main = screens::MainWindow::instance();
    EXPECT_NE(main, nullptr);
    if (!main) return true;
    inMain = main->isVisible() && w->parentWidget() == main;
    // The panel stands below the status line, which stays in view (the
    // form once covered it, and its " Modificar" showed only once moved).
    const QWidget* line = main->findChild<QWidget*>(QStringLiteral("statusLine"));
    EXPECT_TRUE(line && w->frameGeometry().top() > line->mapToGlobal(QPoint(0, line->height() - 1)).y())
        << "the panel's top " << w->frameGeometry().top();
    modes.push_back(main->mode());
    return true;
  });
  bool added = false;
  run({"familia", "10"}, [&](QWidget* w) {
    if (w->windowTitle() == QStringLiteral("Seleccionar SubFamilia") && !added) {
      added = true;
      // Agregar opens the family screen; its windows are looked at too.
      QTimer::singleShot(0, w, [w] { clickButton(w, QStringLiteral("Agregar")); });
      return false;
    }
    if (w->windowTitle() == QStringLiteral("Familia Parametrizada"))
      modes.push_back(screens::MainWindow::instance()->mode());
    return true;
  });
  EXPECT_TRUE(inMain);
  EXPECT_EQ(modes, (std::vector<std::string>{"Modificar", " Modificar"}));
  EXPECT_EQ(screens::MainWindow::instance(), nullptr) << "the main window goes with the command";
}

// The status line shows its texts whole on the shop's screen, with the
// terminal's form up: the main window spans the screen's room whether or
// not a window manager maximises it (it opened 800 px wide, and the back
// office's strip ended there), and the form "Tesmira" stands below the
// status line (it stood in the screen's corner, over all of the text but
// its last letters).
TEST_P(ScreenFitRoad, TheStatusLineShowsItsTextsWholeOverTheTerminalsForm) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  screens::MainWindow main("Tesmira");
  // As a window manager leaves it, maximised or not.
  EXPECT_EQ(main.geometry().width(), room.width());
  EXPECT_EQ(main.geometry().height(), room.height());
  main.show();
  terminal::screens::TerminalForm form(&main);
  form.pauseMs = 0;
  bool released = false;
  form.onReleased = [&] { released = true; };
  std::vector<std::string> shown;
  form.queryScreen = [&](int& sigue) {
    auto* line = main.findChild<QLabel*>(QStringLiteral("statusLine"));
    ASSERT_NE(line, nullptr);
    for (const char* text : {terminal::screens::kClosedText, "No hay registros que cumplan la condición",
                             "Esperando un registro reservado por otro puesto... (Esc lo deja)"}) {
      main.setStatus(text);
      main.setMode("Modificar");
      wait(20);
      const QRect at(line->mapToGlobal(QPoint(0, 0)), line->size());
      EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text())) << text;
      EXPECT_TRUE(room.contains(at)) << text;
      EXPECT_FALSE(form.frameGeometry().intersects(at))
          << text << ": the form at " << form.frameGeometry().y() << ", the line's foot at " << at.bottom();
      shown.push_back(text);
    }
    sigue = terminal::screens::kCloseTerminal;
  };
  form.show();
  for (int i = 0; i < 200 && !released; ++i) wait(10);
  EXPECT_TRUE(released);
  EXPECT_EQ(shown.size(), 3u);
}

NAX_DB_TEST_SUITE(ScreenFitRoad);

}  // namespace
}  // namespace nax::program
