// The VAT rate of a code in force at a date, from the dated rate history.
#pragma once

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices {

// The IvaPor of the code's IVAHIS row with the latest IvaFchVig on or
// before the second date, or the first date when the second is empty; 0
// when no row qualifies. Reads only.
void PGetIva(int vatCode, const Date& date, const Date& secondDate, Decimal& percentage);
// The same with the second date omitted.
void PGetIva(int vatCode, const Date& date, Decimal& percentage);

}  // namespace nax::prices
