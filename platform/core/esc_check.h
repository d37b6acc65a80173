// The Esc check of long reads: after each row a pending Esc asks
// "¿Cancela el programa? (S/N)"; once the user said yes, the loop in hand
// stops after its current row and every later loop of the same procedure
// handles only its first row.
#pragma once

#include "platform/core/session.h"

namespace nax {

// For a scope, an Esc is not asked about: inside work that is stored whole
// with one commit or not at all (a sum read again under the row's lock), a
// "Sí" would cancel nothing of it, and the question would hold every row
// of it while it is up. Messages::cancelRequested answers false. A held
// run (db::HeldRun) answers the same for its own Esc checks.
class EscUnasked {
 public:
  EscUnasked() { ++depth(); }
  ~EscUnasked() { --depth(); }
  EscUnasked(const EscUnasked&) = delete;
  EscUnasked& operator=(const EscUnasked&) = delete;
  static bool active() { return depth() > 0; }

 private:
  static int& depth() {
    static int d = 0;
    return d;
  }
};

class EscCheck {
 public:
  // Call after a row; true when the loop stops there.
  bool afterRow() {
    if (!cancelled_) cancelled_ = messages().cancelRequested();
    return cancelled_;
  }
  bool cancelled() const { return cancelled_; }

 private:
  bool cancelled_ = false;
};

}  // namespace nax
