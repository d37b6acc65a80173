// The generation's confirmation window and the station's computer name that
// the printouts show.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QSysInfo>

#include "platform/core/session.h"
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

}  // namespace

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

std::string stationComputerName() {
  if (auto s = settings().find("station"); s && !s->empty()) return *s;
  return QSysInfo::machineHostName().toStdString();
}

}  // namespace nax::retention::screens
