/*
 * Shows the station's boxes as application-modal QMessageBoxes, and lets long procedures and timed
 * waits take in keys without other handlers acting on them. Each box comes from makeBox, blocks
 * its caller in exec() until it closes, and belongs to the calling method's unique_ptr. The wait
 * and the Esc check both put an event filter on qApp just while they run events, then take it off
 * again. The Esc check keeps its filter and its clock between calls, and turns a noted Esc into a
 * question through ask().
 */
#include "platform/screens/qt_messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/core/esc_check.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/main_window.h"

namespace nax::screens {

// Swallows user input while a procedure checks for Esc, noting the Esc.
class QtMessages::KeyWatch : public QObject {
 public:
  bool escSeen = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) escSeen = true;
        return true;
      case QEvent::ShortcutOverride:
        // Claimed for the check, so no shortcut (Esc = close) runs instead;
        // the key press itself comes next.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) escSeen = true;
        e->accept();
        return true;
      case QEvent::Shortcut:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      // Paints, timers and other events go on to their receivers, so windows keep repainting
      // during a long procedure.
      default:
        return QObject::eventFilter(o, e);
    }
  }
};

namespace {

// A box's text is plain text: answers of other systems shown in it carry
// markup ("<TS>", "<Motivo>") that must show as written. A CR, alone or
// before a LF, breaks the line as the texts of the procedures mean it to.
QString boxText(const std::string& text) {
  QString t = qs(text);
  // The pair goes first: were lone CRs replaced before it, "a\r\nb" would become "a\n\nb", with a
  // blank line in between.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// Every box of the station is made here: none is shown while the
// connection holds work that other stations wait on.
QMessageBox* makeBox(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
  checkNothingPending("box: " + text);
  auto* box = new QMessageBox(icon, qs(title.empty() ? std::string("Nax") : title), boxText(text),
                              QMessageBox::NoButton, QtMessages::frontWindow());
  box->setTextFormat(Qt::PlainText);
  // The caller's unique_ptr deletes the box, and some callers read clickedButton() after exec(). A
  // box that deleted itself on closing would break both.
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

QPushButton* addButton(QMessageBox* box, const char* text, QMessageBox::ButtonRole role) {
  return box->addButton(qs(text), role);
}

void showOk(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
  std::unique_ptr<QMessageBox> box(makeBox(icon, title, text));
  QPushButton* ok = addButton(box.get(), "Aceptar", QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  box->exec();
}

}  // namespace

QtMessages::QtMessages() : watch_(std::make_unique<KeyWatch>()) {}
// Defined here, where KeyWatch is complete; the header only declares it, and unique_ptr needs the
// whole type to delete it.
QtMessages::~QtMessages() = default;

// The modal window is tried first, so a box opened from a modal form or from another box gets that
// one as its parent. With no main window either, the result is null and the box has no parent.
QWidget* QtMessages::frontWindow() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return MainWindow::instance();
}

std::string QtMessages::activeTitle() {
  QWidget* w = frontWindow();
  std::string t = w ? us(w->windowTitle()) : std::string();
  return t.empty() ? std::string("Nax") : t;
}

void QtMessages::status(const std::string& text) {
  // Stored before the window is looked up, so currentStatus() answers even when there is no main
  // window.
  status_ = text;
  if (MainWindow* m = MainWindow::instance()) m->setStatus(text);
}

void QtMessages::exclaim(const std::string& text) { showOk(QMessageBox::Warning, activeTitle(), text); }

void QtMessages::exclaim(const std::string& title, const std::string& text) {
  showOk(QMessageBox::Warning, title, text);
}

void QtMessages::info(const std::string& title, const std::string& text) {
  showOk(QMessageBox::Information, title, text);
}

void QtMessages::notice(const std::string& title, const std::string& text) {
  showOk(QMessageBox::Question, title, text);
}

void QtMessages::error(const std::string& title, const std::string& text) {
  showOk(QMessageBox::Critical, title, text);
}

bool QtMessages::ask(const std::string& title, const std::string& question) {
  std::unique_ptr<QMessageBox> box(makeBox(QMessageBox::Question, title, question));
  QPushButton* yes = addButton(box.get(), "Sí", QMessageBox::YesRole);
  QPushButton* no = addButton(box.get(), "No", QMessageBox::NoRole);
  // No is both the default and the escape button, so a stray Enter or Esc never counts as a yes.
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  box->exec();
  return box->clickedButton() == yes;
}

Messages::Choice QtMessages::askYesNoCancel(const std::string& title, const std::string& question) {
  std::unique_ptr<QMessageBox> box(makeBox(QMessageBox::Warning, title, question));
  QPushButton* yes = addButton(box.get(), "Sí", QMessageBox::YesRole);
  QPushButton* no = addButton(box.get(), "No", QMessageBox::NoRole);
  QPushButton* cancel = addButton(box.get(), "Cancelar", QMessageBox::RejectRole);
  box->setDefaultButton(no);
  box->setEscapeButton(cancel);
  box->exec();
  if (box->clickedButton() == yes) return Choice::Yes;
  // Whatever is neither Yes nor No counts as Cancel, which covers Esc and closing the box.
  return box->clickedButton() == no ? Choice::No : Choice::Cancel;
}

void QtMessages::recordInUse(const std::string& text) {
  std::unique_ptr<QMessageBox> box(makeBox(QMessageBox::Information, activeTitle(), text));
  QPushButton* ok = addButton(box.get(), "Aceptar", QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  // The box is the timer's context object: if the person closes it sooner, its destruction drops
  // the pending call, and the lambda never touches a deleted box.
  QTimer::singleShot(recordInUseMs_, box.get(), [b = box.get()] { b->done(0); });
  box->exec();
}

void QtMessages::lockedPrompt(const std::string& text) { showOk(QMessageBox::Warning, activeTitle(), text); }

bool QtMessages::printerNotReady(const std::string& text) {
  std::unique_ptr<QMessageBox> box(makeBox(QMessageBox::Warning, activeTitle(), text));
  QPushButton* retry = addButton(box.get(), "Reintentar", QMessageBox::AcceptRole);
  QPushButton* cancel = addButton(box.get(), "Cancelar", QMessageBox::RejectRole);
  box->setDefaultButton(retry);
  box->setEscapeButton(cancel);
  box->exec();
  return box->clickedButton() == retry;
}

namespace {

// Ends a wait at the first key pressed, which goes nowhere else.
class KeyEndsWait : public QObject {
 public:
  explicit KeyEndsWait(QEventLoop& loop) : loop_(loop) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      loop_.quit();
      return true;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

void waitForKey(int ms) {
  // Zero or a negative time returns before the pending-work check and runs no events.
  if (ms <= 0) return;
  checkNothingPending("wait: " + std::to_string(ms) + " ms");
  QEventLoop loop;
  KeyEndsWait keys(loop);
  qApp->installEventFilter(&keys);
  // Whichever comes first, the time or a key, quits the loop. After an early key the timer goes
  // away with the loop, its context object.
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  qApp->removeEventFilter(&keys);
}

void QtMessages::waitForKey(int ms) { screens::waitForKey(ms); }

bool QtMessages::cancelRequested() {
  // The clock is not valid until the first check, so that one always looks. Later, a call 49 ms
  // after the last start answers false without running events; at 50 ms it looks again.
  if (lastCheck_.isValid() && lastCheck_.elapsed() < 50) return false;
  lastCheck_.start();
  watch_->escSeen = false;
  qApp->installEventFilter(watch_.get());
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents);
  // Taken off before the question is asked; left on, the filter would swallow the keys and clicks
  // meant to answer the box.
  qApp->removeEventFilter(watch_.get());
  if (!watch_->escSeen || EscUnasked::active()) return false;
  watch_->escSeen = false;
  bool yes = ask(activeTitle(), kCancelQuestion);
  // Started again after the answer, so the time the box was up does not count and the next check
  // within 50 ms is skipped.
  lastCheck_.start();
  return yes;
}

}  // namespace nax::screens
