#include "kernel/screens/key_timer.h"

#include "platform/screens/tools.h"

namespace nax {

naxtimer::naxtimer(QObject* parent) : QTimer(parent) {
  setSingleShot(false);
  QObject::connect(this, &QTimer::timeout, this, [this] {
    setInterval(0);
    QTimer::stop();
    estado = 0;
    screens::typeKeys(teclas);
  });
}

void naxtimer::start(const std::string& keys, int milisegundos) {
  teclas = keys;
  estado = 1;
  setInterval(milisegundos);
  QTimer::start();
}

void naxtimer::stop() {
  estado = 0;
  QTimer::stop();
}

}  // namespace nax
