// The shared keys and layout of every panel, driven as a user would on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/main_window.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/screens/tests/sample_panel.h"

namespace nax::screens {
namespace {

using sample::WSample;
using namespace nax::screens::testing;

QStringList captions(QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions()) out << a->text();
  return out;
}

// F5 reloads, F7/F8 and the Ctrl keys move the grid's current row, F2 shows
// and hides the object name, a key of the panel's own runs its handler, and
// Esc closes the panel: only then does run() return, with nothing picked.
TEST(Panels, SharedKeysDriveThePanel) {
  long long picked = -1;
  WSample panel(picked);
  bool drove = false;
  whenModal([&](QWidget* w) {
    drove = true;
    EXPECT_EQ(w, &panel);
    EXPECT_EQ(panel.refreshes, 1);  // the start event loaded the grid
    EXPECT_EQ(panel.grid->currentRow(), 0);
    key(w, Qt::Key_F5);
    EXPECT_EQ(panel.refreshes, 2);
    key(w, Qt::Key_F8);
    EXPECT_EQ(panel.grid->currentRow(), 1);
    key(w, Qt::Key_F8);
    key(w, Qt::Key_F8);  // the last row stays current
    EXPECT_EQ(panel.grid->currentRow(), 2);
    key(w, Qt::Key_F7);
    EXPECT_EQ(panel.grid->currentRow(), 1);
    key(w, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(panel.grid->currentRow(), 0);
    key(w, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(panel.grid->currentRow(), 2);

    EXPECT_FALSE(panel.panelIdShown());
    key(w, Qt::Key_F2);
    EXPECT_TRUE(panel.panelIdLabel()->isVisible());
    EXPECT_EQ(panel.panelIdLabel()->text(), QStringLiteral("WSample"));
    key(w, Qt::Key_F2);
    EXPECT_FALSE(panel.panelIdShown());

    key(w, Qt::Key_F9);
    EXPECT_EQ(panel.f9Presses, 1);
    key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(panel.run(), 0);
  EXPECT_TRUE(drove);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(picked, -1);
}

// Results go back through the caller's reference: Enter picks the current
// row's account and closes the panel.
TEST(Panels, EnterHandsTheCurrentRowBack) {
  long long picked = -1;
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F8);
    key(w, Qt::Key_Return);
  });
  EXPECT_EQ(runForm<WSample>(picked), 1);
  EXPECT_EQ(picked, 1002);
}

// A panel of a program with a main window stands below the window's status
// line, wherever the main window is and however tall the panel: once they
// opened at the screen's top and covered it, so a screen's mode and a
// procedure's progress were never read. A panel opened from a panel keeps
// it clear too. The main window here is the one a station without a
// window manager gets: 800 x 600 at the screen's corner.
TEST(Panels, APanelLeavesTheMainWindowsStatusLineInView) {
  MainWindow main("Nax");
  main.move(0, 0);
  main.show();
  wait(20);
  main.setStatus("Imprimiendo...");
  const QWidget* line = main.findChild<QWidget*>(QStringLiteral("statusLine"));
  ASSERT_NE(line, nullptr);
  const QRect status(line->mapToGlobal(QPoint(0, 0)), line->size());
  struct Tall : Panel {
    Tall(int height) : Panel("WTall", "Alto") { resize(700, height); }
  };
  std::vector<std::string> covered;
  auto check = [&](QWidget* w, const char* which) {
    if (w->frameGeometry().intersects(status) || w->frameGeometry().top() < status.bottom())
      covered.push_back(std::string(which) + " at " + std::to_string(w->frameGeometry().top()));
    if (w->frameGeometry().bottom() > w->screen()->availableGeometry().bottom())
      covered.push_back(std::string(which) + " runs off the screen");
  };
  for (const int height : {300, 2000}) {
    SCOPED_TRACE(height);
    covered.clear();
    whenModal([&](QWidget* w) {
      check(w, "the panel");
      whenModal([&](QWidget* inner) {
        check(inner, "the panel it opened");
        key(inner, Qt::Key_Escape);
      });
      Tall inner(height);
      inner.run();
      key(w, Qt::Key_Escape);
    });
    Tall panel(height);
    panel.run();
    EXPECT_EQ(covered, std::vector<std::string>{});
  }
}

// A panel that closes in its start event returns at once and never shows.
TEST(Panels, ClosingInTheStartEventNeverShowsTheForm) {
  struct Quick : Panel {
    Quick() : Panel("WQuick", "Rápido") {}
    bool shown = false;
    void onStart() override { closeForm(7); }
    void onShown() override { shown = true; }
  } quick;
  EXPECT_EQ(quick.run(), 7);
  wait(20);
  EXPECT_FALSE(quick.shown);
  EXPECT_FALSE(quick.isVisible());
}

// The menu bar and buttons of the shared layout, with the company name in
// the title band and the help topic handed to the program's help.
TEST(Panels, SharedLayoutOffersTheMenusAndButtons) {
  long long picked = 0;
  WSample panel(picked);
  panel.setHelpTopic(262244);
  EXPECT_EQ(captions(panel.menu(Form::Menu::Acciones)),
            (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Elegir"}));
  EXPECT_EQ(captions(panel.menu(Form::Menu::Ver)), (QStringList{"Primero", "Anterior", "Siguiente", "Ultimo"}));
  EXPECT_EQ(captions(panel.menu(Form::Menu::Ayuda)), QStringList{"Contenido"});
  EXPECT_EQ(panel.companyName(), "Cooperativa de Prueba");
  EXPECT_EQ(panel.titleBand()->toolTip(), QStringLiteral("Nombre de la Empresa"));
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Cuentas"));
  EXPECT_TRUE(panel.button(Form::Button::Confirm)->isHidden());  // a work panel confirms nothing by default
  EXPECT_EQ(panel.button(Form::Button::Close)->text(), QStringLiteral("Salir"));

  std::string helpedPanel;
  int helpedTopic = 0;
  setHelpHandler([&](const std::string& id, int topic) {
    helpedPanel = id;
    helpedTopic = topic;
  });
  panel.button(Form::Button::Help)->click();
  setHelpHandler(nullptr);
  EXPECT_EQ(helpedPanel, "WSample");
  EXPECT_EQ(helpedTopic, 262244);
}

// "Ayuda" without the help file in the working folder says so in a box
// (once the button did nothing and said nothing).
TEST(Panels, HelpWithoutTheHelpFileSaysSo) {
  ASSERT_FALSE(QFileInfo::exists(QStringLiteral("APPHLP.CHM")));
  HeadlessMessages told;
  Session s;
  s.messages = &told;
  ScopedSession scope(s);
  long long picked = 0;
  WSample panel(picked);
  panel.button(Form::Button::Help)->click();
  EXPECT_EQ(told.texts("exclaim"),
            std::vector<std::string>{"No se encontró el archivo de ayuda APPHLP.CHM en la carpeta de trabajo"});
}

// The program-wide company name fills the band of a form that was given
// none, when it opens.
TEST(Panels, CompanyNameComesFromTheProgramWhenNotGiven) {
  setCompanyNameProvider([] { return std::string("Nax Cooperativa"); });
  Panel p("WEmpty", "Vacío");
  whenModal([&](QWidget* w) { key(w, Qt::Key_Escape); });
  p.run();
  setCompanyNameProvider(nullptr);
  EXPECT_EQ(p.companyName(), "Nax Cooperativa");
}

// A form that refuses to close (unsaved entry, its own question answered
// No) stays open, however it is closed: Esc, the window's close box, Salir
// and "Cerrar" all ask the form first and do what its Esc does, so typed
// work is never dropped by one way out that another would keep.
TEST(Panels, CanCloseKeepsTheFormOpen) {
  struct Guarded : Transaction {
    Guarded() : Transaction("TGuard", "Guardado") {}
    bool allow = false;
    int asked = 0;
    bool canClose() override {
      ++asked;
      return allow;
    }
  };
  const std::pair<const char*, std::function<void(Guarded&)>> ways[] = {
      {"Esc", [](Guarded& t) { key(&t, Qt::Key_Escape); }},
      {"the window's close box", [](Guarded& t) { t.close(); }},
      {"Salir", [](Guarded& t) { t.button(Form::Button::Close)->click(); }},
      {"Cerrar", [](Guarded& t) { t.trigger(Form::Command::Close); }},
  };
  for (const auto& [way, closeBy] : ways) {
    SCOPED_TRACE(way);
    Guarded t;
    whenModal([&](QWidget*) {
      closeBy(t);
      EXPECT_TRUE(t.isVisible());
      t.allow = true;
      closeBy(t);
    });
    t.run();
    EXPECT_EQ(t.asked, 2);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(t.button(Form::Button::Confirm)->isHidden());  // a transaction confirms
  }
}

// The grid the export menu takes is the first on the form itself, not one
// inside a group box.
TEST(Panels, OwnGridsLeaveOutGridsInsideContainers) {
  Panel p("WTwo", "Dos grillas");
  auto* box = new QGroupBox(p.body());
  auto* inner = new Grid(box);
  (new QVBoxLayout(box))->addWidget(inner);
  p.bodyLayout()->addWidget(box);
  auto* own = new Grid(p.body());
  p.bodyLayout()->addWidget(own);
  auto grids = p.ownGrids();
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0], own);
}

// A picture of the sample panel for a person to look at.
TEST(Panels, ScreenshotOfTheSamplePanel) {
  long long picked = 0;
  WSample panel(picked);
  panel.resize(720, 320);
  std::string path;
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F2);
    wait(50);
    path = saveScreenshot(w, "sample_panel");
    key(w, Qt::Key_Escape);
  });
  panel.run();
  QImage img(QString::fromStdString(path));
  ASSERT_FALSE(img.isNull()) << path;
  EXPECT_GE(img.width(), 600);
}

}  // namespace
}  // namespace nax::screens
