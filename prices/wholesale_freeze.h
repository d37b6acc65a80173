// The wholesale freeze: the wholesale list's dated price in force at a date
// may freeze the product's prices up to and including its VigHFMai; price
// changes falling inside move to the day after.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices {

// "S" with the freeze end when the product is frozen at `date`, else "N"
// with `freezeEnd` as it came. A site without a wholesale list (CPrefListM
// 0 or less, or no PREFCO row) freezes nothing.
void PPrecBloq(const Decimal& product, const Date& date, Date& freezeEnd, std::string& frozen);

// The freeze in force at `date` and the wholesale row that declares it.
struct WholesaleFreeze {
  bool frozen = false;
  int list = 0;      // the wholesale list; 0 when the site has none
  Date declaredOn;   // Fecha_prec of the declaring wholesale row
  Date end;          // its VigHFMai
};
WholesaleFreeze wholesaleFreezeAt(const Decimal& product, const Date& date);

}  // namespace nax::prices
