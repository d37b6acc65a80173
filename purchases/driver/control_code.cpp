// The reading of the purchase control code.
#include "purchases/driver/control_code.h"

namespace nax::purchases::driver {

PurchaseControlCode readControlCode(int code) {
  PurchaseControlCode c;
  if (code > 8) {
    code -= 10;
    c.autoApply = true;
  }
  c.code = code;
  c.confirms = code != 5;
  // Every run that confirms asks the right, whatever its code: a code
  // that confirmed unasked would let any caller confirm any type.
  c.rightCheck = c.confirms;
  c.printerRequired = code < 1;
  c.matching = code < 3;
  return c;
}

}  // namespace nax::purchases::driver
