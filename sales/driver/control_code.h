// The confirmation control code that callers hand the driver, split into
// its additions and its base code. A pure function: the driver's steps read
// what it answers.
#pragma once

#include <string>

namespace nax::sales::driver {

struct ControlCode {
  bool noPrint = false;    // 30 or more: nothing is printed
  bool noConfirm = false;  // then 20 or more: the document stays unconfirmed (-8)
  bool autoApply = false;  // then above 8: payments applied after the balance
  int base = 0;            // what is left, -1 to 8
  bool rightCheck = false; // base below 4, and the code was not 31
  std::string mode;        // status-line words: "Múltiples Vías" or "Vía Unica"
  std::string form;        // "Blanco" or "Preimpreso"
  std::string printerColumn;  // VTSUC column: "VDTiImprRe" or "VDTiImprDi"
};

// Each test on what the previous one left: -30, -20, -10 (above 8, so 9 is
// auto-apply on -1).
ControlCode splitControlCode(int code);

}  // namespace nax::sales::driver
