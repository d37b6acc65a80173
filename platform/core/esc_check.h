// The Esc check of long reads: after each row a pending Esc asks
// "¿Cancela el programa? (S/N)"; once the user said yes, the loop in hand
// stops after its current row and every later loop of the same procedure
// handles only its first row.
#pragma once

#include "platform/core/session.h"

namespace nax {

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
