// Puts the retention screens where the procedures reach the person: the
// amount prompt of the run rate, the review of a list and the generation's
// confirmation window.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QSysInfo>

#include "platform/core/session.h"
#include "retention/screen_hooks.h"
#include "retention/screens/print_common.h"
#include "retention/screens/retention_screens.h"

namespace nax::retention::screens {
namespace {

// Watches the program's input for one key while the window waits.
class KeyWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      pressed = true;
      escape = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
      return true;
    }
    return false;
  }
  bool pressed = false;
  bool escape = false;
};

// The status line shows the text; Esc within `seconds` stops, any other
// key goes on at once, and without a key the generation goes on.
bool confirmationWindow(const std::string& text, int seconds) {
  messages().status(text);
  KeyWatch watch;
  qApp->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  while (!watch.pressed && clock.elapsed() < seconds * 1000LL) QApplication::processEvents(QEventLoop::AllEvents, 50);
  qApp->removeEventFilter(&watch);
  return !(watch.pressed && watch.escape);
}

}  // namespace

std::string stationComputerName() {
  if (auto s = settings().find("station"); s && !s->empty()) return *s;
  return QSysInfo::machineHostName().toStdString();
}

// Hooks already installed (a test's own, a program's) stay.
void installRetentionScreens() {
  ScreenHooks hooks = screenHooks();
  if (!hooks.askAmount)
    hooks.askAmount = [](std::string& description, Decimal& amount) { return askAmount(description, amount); };
  if (!hooks.review)
    hooks.review = [](Date& d, int& h, int& a, Decimal& r, array& list, int& rows) { WRetVen2(d, h, a, r, list, rows); };
  if (!hooks.confirmWindow) hooks.confirmWindow = confirmationWindow;
  setScreenHooks(std::move(hooks));
}

}  // namespace nax::retention::screens
