// The split of the confirmation control code.
#include "sales/driver/control_code.h"

namespace nax::sales::driver {

ControlCode splitControlCode(int code) {
  ControlCode c;
  int left = code;
  // The largest addition goes first: 31 tested against 20 first would leave 11 and end as
  // noConfirm with autoApply, not noPrint on base 1.
  if (left >= 30) {
    left -= 30;
    c.noPrint = true;
  }
  if (left >= 20) {
    left -= 20;
    c.noConfirm = true;
  }
  if (left > 8) {
    left -= 10;
    c.autoApply = true;
  }
  c.base = left;
  // Compares the whole code, not the base: 41 and 51 also end on base 1 but keep the check.
  c.rightCheck = c.base < 4 && code != 31;
  c.mode = c.base == 0 ? "Múltiples Vías" : "Vía Unica";
  c.form = (c.base <= -1 || c.base == 1 || c.base == 5) ? "Blanco" : "Preimpreso";
  c.printerColumn = (c.base <= 0 || c.base == 4) ? "VDTiImprRe" : "VDTiImprDi";
  return c;
}

}  // namespace nax::sales::driver
