// The milk of the worked example the external system's records are checked
// against: blank flags and collection, stocks +12.5, -3 and 0.
#pragma once

#include "products/form/cobol_records.h"

namespace nax::products::form::testing {

inline CobolProductRecord milk() {
  CobolProductRecord r;
  r.product = Decimal("1234567000000");
  r.description = "Leche entera 1 L";
  r.supplier = 123;
  r.subfamily = 45;
  r.subfamilyName = "Lácteos";
  r.family = 7;
  r.cashPrice = 0;
  r.vatCode = 2;
  r.quantity = 0;
  r.sign1 = "+";
  r.stock1 = Decimal("12.5");
  r.sign2 = "-";
  r.stock2 = 3;
  r.sign3 = "+";
  r.stock3 = 0;
  r.lastCost = Decimal("45.678");
  r.averageCost = Decimal("44.5");
  r.plu = 321;
  return r;
}

}  // namespace nax::products::form::testing
