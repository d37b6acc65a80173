#include "terminal/screens/terminal_form.h"

#include <exception>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include "cfe/model/program_values.h"
#include "common/site_flags.h"
#include "common/station_row.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/application.h"
#include "platform/screens/form.h"
#include "platform/screens/program_application.h"
#include "platform/screens/qt_messages.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::terminal::screens {

void pauseForKey(int ms) { nax::screens::waitForKey(ms); }

void runTerminalLoop(const std::function<void(int&)>& queryScreen, int pauseMs) {
  int sigue = 1;
  // The 'PILU' site has no query screen of its own: both sites use this one.
  [[maybe_unused]] int pilu = 0;
  common::PesPilun(pilu);
  while (sigue != kCloseTerminal) queryScreen(sigue);
  leaveTerminal(pauseMs);
}

void leaveTerminal(int pauseMs) {
  messages().status(kClosedText);
  pauseForKey(pauseMs);
  common::PLogin(0);
  cfe::model::xBye();
}

TerminalForm::TerminalForm(QWidget* parent) : QWidget(parent, Qt::Window), queryScreen(WTesmira) {
  setWindowTitle(QStringLiteral("Tesmira"));
  setWindowIcon(icon(Icon::Terminal));
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* actions = bar->addMenu(QStringLiteral("&Acciones"));
  actions->addAction(QStringLiteral("Confirmar"));
  QAction* close = actions->addAction(QStringLiteral("Cerrar"));
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, [this] { release(); });
  actions->addAction(QStringLiteral("Renovar"))->setShortcut(QKeySequence(Qt::Key_F5));
  QMenu* view = bar->addMenu(QStringLiteral("&Ver"));
  view->addAction(QStringLiteral("Primero"));
  view->addAction(QStringLiteral("Anterior"))->setShortcut(QKeySequence(Qt::Key_F7));
  view->addAction(QStringLiteral("Siguiente"))->setShortcut(QKeySequence(Qt::Key_F8));
  view->addAction(QStringLiteral("Ultimo"));
  QMenu* help = bar->addMenu(QStringLiteral("A&yuda"));
  connect(help->addAction(QStringLiteral("Contenido")), &QAction::triggered, this,
          [] { nax::screens::openHelp("Tesmira", 262245); });
  auto* label = new QLabel(QStringLiteral("Terminal de Tesmira"), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  resize(320, 120);
}

void TerminalForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (started_) return;
  started_ = true;
  // Below the main window's status line, which it would otherwise cover
  // from the screen's corner.
  nax::screens::keepStatusLineInView(this);
  QTimer::singleShot(0, this, [this] { start(); });
}

void TerminalForm::start() {
  // The program's error handler: whatever escapes a screen is shown and
  // the terminal closes, the station logged out as F12 leaves it. An
  // engine error that ends the program was shown and closed the
  // connection: nothing more can be written.
  try {
    runTerminalLoop(queryScreen, pauseMs);
  } catch (const db::FatalError&) {
  } catch (const std::exception& e) {
    nax::screens::reportFault(e);
    try {
      leaveTerminal(pauseMs);
    } catch (const std::exception& again) {
      nax::screens::reportFault(again);
    }
  }
  release();
}

void TerminalForm::release() {
  if (released_) return;
  released_ = true;
  hide();
  if (onReleased) onReleased();
}

}  // namespace nax::terminal::screens
