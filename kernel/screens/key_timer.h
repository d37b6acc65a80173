// A timer that types keys: armed with a key sequence and an interval, it
// types the keys into the keyboard buffer at its first tick, as if the user
// had typed them, and disarms itself.
#pragma once

#include <string>

#include <QTimer>

namespace nax {

class naxtimer : public QTimer {
 public:
  explicit naxtimer(QObject* parent = nullptr);
  // "{F5}abc{ENTER}": the keys, typed after `milisegundos`.
  void start(const std::string& keys, int milisegundos);
  void stop();

  int estado = 0;  // 1 while a key sequence is waiting
  std::string teclas;
  int tiempo = 0;  // declared, not used
};

}  // namespace nax
