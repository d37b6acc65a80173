// The family transaction's screen: a plain modal call that returns when the
// screen closes and hands the family code back as it came.
#pragma once

namespace nax::products::families::screens {

// "Familia Parametrizada": one family and its subfamilies. At most one is
// open: a call while it is open (from a subfamily list it opened) returns
// at once.
void TFamipa(int& family);

}  // namespace nax::products::families::screens
