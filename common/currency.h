// Currencies and their dated rates. Every conversion goes through the US
// dollar at a date: currency 1 is the national currency, 2 the dollar, and
// the others are rated against the national currency (Imp_cotiz) or, when
// that is 0, against the dollar (Arbitraje_).
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::common {

inline constexpr int kNationalCurrency = 1;
inline constexpr int kDollar = 2;
// Days before the conversion date within which a rate still counts.
inline constexpr int kRateWindowDays = 60;

// The rates of one unit of work read once: while a RatesReadOnce is open,
// PXchange reads each rate row it needs once and answers the later
// conversions from it, so every conversion of the work uses the same rates
// and a work of many lines (a journal posting) pays one read per rate, not
// one per line. Scopes opened inside an open one share its rates. Open it
// only around work that writes no rates.
class RatesReadOnce {
 public:
  RatesReadOnce();
  ~RatesReadOnce();
  RatesReadOnce(const RatesReadOnce&) = delete;
  RatesReadOnce& operator=(const RatesReadOnce&) = delete;
  struct Held;

 private:
  Held* held_ = nullptr;  // owned by the outermost scope
};

// Converts `amount` from one currency to another at `date` under the rate
// rule: a first character "=" takes only a dollar rate of the date itself,
// anything else the newest within 60 days before it; a second character
// "C" takes the dollar rate from Arbitraje_, "V" from MoneIndice, anything
// else from Imp_cotiz. The result is exact and not rounded; it is 0 when a
// needed rate or currency is missing.
void PXchange(const Decimal& amount, int fromCurrency, int toCurrency, const Date& date,
              const std::string& rateRule, Decimal& result);
// The same, telling a missing rate apart from a real zero: `rated` is false
// when a needed rate or currency was missing (the result is then 0).
void PXchange(const Decimal& amount, int fromCurrency, int toCurrency, const Date& date,
              const std::string& rateRule, Decimal& result, bool& rated);

// The symbol of a currency (Simbolo_mo); the empty text for a code of 0 or
// below; unchanged when the currency has no row.
void PgetSim(int currency, std::string& symbol);

}  // namespace nax::common
