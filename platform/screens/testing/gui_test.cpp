/*
 * Drives real windows from test code: a polling timer finds a newly opened modal window and runs
 * the test's steps inside its event loop, while the call that opened it is still blocked.
 * whenModal therefore has to be called before the code that opens the window. The steps then use
 * the key, text and button helpers on the window they are handed.
 */
#include "platform/screens/testing/gui_test.h"

#include "platform/screens/grid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace nax::screens::testing {

std::vector<Grid*> gridsIn(QWidget* window) {
  std::vector<Grid*> out;
  for (QTableView* view : window->findChildren<QTableView*>())
    if (auto* grid = dynamic_cast<Grid*>(view)) out.push_back(grid);
  return out;
}

void whenModal(std::function<void(QWidget*)> act, int timeoutMs) {
  // A modal window already open does not count as the next one. QPointer turns null when that
  // window is destroyed, so a new one at the same address is not mistaken for it.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto elapsed = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [=, act = std::move(act)]() mutable {
    *elapsed += 10;
    QWidget* w = QApplication::activeModalWidget();
    if (w && w != before.data() && w->isVisible()) {
      // Stopped before the steps run: they may run events themselves, and another tick would then
      // call them again.
      timer->stop();
      timer->deleteLater();
      w->activateWindow();
      w->raise();
      QApplication::processEvents();
      act(w);
      return;
    }
    if (*elapsed >= timeoutMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window opened within " << timeoutMs << " ms";
    }
  });
  timer->start();
}

void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, k, mods);
}

void typeText(QWidget* window, const QString& text) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClicks(target, text);
}

bool clickButton(QWidget* window, const QString& text) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    if (t == text) {
      // The "&" is gone by now, so "&Aceptar" matches "Aceptar". The loop ends right after the
      // click, which may close the window and its buttons.
      b->click();
      return true;
    }
  }
  return false;
}

QString boxText(QWidget* window) {
  if (auto* box = dynamic_cast<QMessageBox*>(window)) return box->text();
  return {};
}

void wait(int ms) { QTest::qWait(ms); }

std::string saveScreenshot(QWidget* widget, const std::string& name) {
  QString dir = qEnvironmentVariable("NAX_SCREENSHOT_DIR");
  if (dir.isEmpty()) dir = QStringLiteral(NAX_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  QString path = dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
  widget->grab().save(path, "PNG");
  return path.toStdString();
}

}  // namespace nax::screens::testing
