// The screens the invoice assembly opens above its own library: the line
// chooser and the number prompt (this folder's screens) and the purchase
// invoice panel (the invoice panel's folder). Only the program fills these
// slots.
#pragma once

#include <functional>
#include <string>

#include "kernel/array.h"

namespace nax::purchases::assembly {

struct AssemblyLinks {
  // The line chooser: the delivery note, the supplier (which it may change),
  // the line list with its row count, and the processed flag ("S" when the
  // user asked for the invoice). Empty: no chooser, nothing is assembled.
  std::function<void(std::string& type, int& number, int& supplier, array& list, int& rows, std::string& processed)>
      WArmaFCRE;
  // The supplier's invoice number prompt: the number accepted, or what was
  // passed when the user left without one. Empty: no number.
  std::function<void(int& supplier, int& ok, int& number)> WpideNroFCRE;
  // The purchase invoice panel on one document, modal. Empty: no panel.
  std::function<void(const std::string& type, int number, int supplier)> WvrkCFactur;
};

AssemblyLinks& assemblyLinks();

}  // namespace nax::purchases::assembly
