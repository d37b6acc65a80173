// What the retention procedures reach above themselves, where they need the
// person at the station beyond messages(): the amount prompt of the run
// rate, the review of a generated list and the generation's ten-second
// confirmation window. Only the program's links
// (apps/program/program_links.cpp) fill these slots with the retention
// screens; without them (tests, batch runs) the prompt answers nothing, the
// review shows nothing and the window goes on unless an Esc check says
// otherwise.
#pragma once

#include <functional>
#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

struct RetentionLinks {
  // Asks an amount under `description` with `amount` as start and ceiling;
  // answers true when the user confirmed (amount then holds the answer),
  // false when the prompt was left without confirming (amount 0).
  std::function<bool(std::string& description, Decimal& amount)> askAmount;
  // Shows a computed retention list: retention date, habilitation,
  // account, run rate, list and row count.
  std::function<void(Date&, int&, int&, Decimal&, array&, int&)> review;
  // Shows `text` on the status line and waits up to `seconds` for a key;
  // false when the key was Esc.
  std::function<bool(const std::string& text, int seconds)> confirmWindow;
};
RetentionLinks& retentionLinks();

}  // namespace nax::retention
