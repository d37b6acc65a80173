// The purchase confirmation's control code, read once: what the caller's
// number asks of the run. A pure function: the driver's stages read what it
// answers.
#pragma once

namespace nax::purchases::driver {

struct PurchaseControlCode {
  int code = 0;                  // what is left once a value above 8 lost 10; the print mode
  bool autoApply = false;        // above 8: the automatic cancellation of the balance
  bool confirms = true;          // every code but 5 (a copy, printed only)
  bool rightCheck = true;        // every confirming code: a user and the right 9010
  bool printerRequired = false;  // below 1: a printer for the type at the branch
  bool matching = false;         // below 3: the matching against the orders, for its kinds
};

PurchaseControlCode readControlCode(int code);

}  // namespace nax::purchases::driver
