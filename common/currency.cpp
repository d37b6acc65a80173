#include "common/currency.h"

#include <map>
#include <tuple>
#include <utility>

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::common {

// The rows read while the outermost scope is open, by their parameters.
struct RatesReadOnce::Held {
  struct Row {
    bool found = false;
    Decimal a, b;
  };
  std::map<std::tuple<char, Date, Date>, Row> dollar;  // letter, window
  std::map<std::pair<int, Date>, Row> other;           // currency, date
};

namespace {

RatesReadOnce::Held* heldRates = nullptr;

// The dollar rate of the window, from the column the rate letter selects:
// the newest row whose value is above 0. False when there is none, or the
// dollar is not a currency of the catalogue.
bool dollarRate(char letter, const Date& from, const Date& to, Decimal& rate) {
  RatesReadOnce::Held::Row* kept = nullptr;
  if (heldRates) {
    auto [it, fresh] = heldRates->dollar.try_emplace({letter, from, to});
    if (!fresh) {
      if (it->second.found) rate = it->second.a;
      return it->second.found;
    }
    kept = &it->second;
  }
  // The column is chosen among three fixed statements, never spliced in.
  const char* id = "PXchange:1";
  const char* sql =
      "SELECT C.Imp_cotiz FROM COTIZA C JOIN MONEDA M ON M.Cod_moneda = C.Cod_moneda "
      "WHERE C.Cod_moneda = 2 AND C.Fecha_coti >= ? AND C.Fecha_coti <= ? AND C.Imp_cotiz > 0 "
      "ORDER BY C.Fecha_coti DESC LIMIT 1";
  if (letter == 'C') {
    id = "PXchange:2";
    sql = "SELECT C.Arbitraje_ FROM COTIZA C JOIN MONEDA M ON M.Cod_moneda = C.Cod_moneda "
          "WHERE C.Cod_moneda = 2 AND C.Fecha_coti >= ? AND C.Fecha_coti <= ? AND C.Arbitraje_ > 0 "
          "ORDER BY C.Fecha_coti DESC LIMIT 1";
  } else if (letter == 'V') {
    id = "PXchange:3";
    sql = "SELECT C.MoneIndice FROM COTIZA C JOIN MONEDA M ON M.Cod_moneda = C.Cod_moneda "
          "WHERE C.Cod_moneda = 2 AND C.Fecha_coti >= ? AND C.Fecha_coti <= ? AND C.MoneIndice > 0 "
          "ORDER BY C.Fecha_coti DESC LIMIT 1";
  }
  auto& q = db::Default().stmt(id, sql);
  bool found = q.exec(from, to) == db::kOk;
  if (found) rate = q.d(0);
  q.close();
  if (kept) *kept = {found, found ? rate : Decimal(), Decimal()};
  return found;
}

// The newest rate row of a further currency within 60 days before the
// date, whatever the rule: only that one row counts.
bool currencyRow(int currency, const Date& date, Decimal& impCotiz, Decimal& arbitraje) {
  if (!fitsSmallint(currency)) return false;
  RatesReadOnce::Held::Row* kept = nullptr;
  if (heldRates) {
    auto [it, fresh] = heldRates->other.try_emplace({currency, date});
    if (!fresh) {
      if (it->second.found) {
        impCotiz = it->second.a;
        arbitraje = it->second.b;
      }
      return it->second.found;
    }
    kept = &it->second;
  }
  auto& q = db::Default().stmt("PXchange:4",
                               "SELECT C.Imp_cotiz, C.Arbitraje_ FROM COTIZA C "
                               "JOIN MONEDA M ON M.Cod_moneda = C.Cod_moneda "
                               "WHERE C.Cod_moneda = ? AND C.Fecha_coti >= ? AND C.Fecha_coti <= ? "
                               "ORDER BY C.Fecha_coti DESC LIMIT 1");
  bool found = q.exec(currency, date.addDays(-kRateWindowDays), date) == db::kOk;
  if (found) {
    impCotiz = q.d(0);
    arbitraje = q.d(1);
  }
  q.close();
  if (kept) *kept = {found, found ? impCotiz : Decimal(), found ? arbitraje : Decimal()};
  return found;
}

}  // namespace

RatesReadOnce::RatesReadOnce() {
  if (!heldRates) heldRates = held_ = new Held;
}

RatesReadOnce::~RatesReadOnce() {
  if (held_ != heldRates) return;
  heldRates = nullptr;
  delete held_;
}

void PXchange(const Decimal& amount, int fromCurrency, int toCurrency, const Date& date,
              const std::string& rateRule, Decimal& result, bool& rated) {
  rated = true;
  if (fromCurrency == toCurrency || amount.isZero()) {
    result = amount;
    return;
  }
  result = Decimal();
  rated = false;
  const bool sameDay = !rateRule.empty() && rateRule[0] == '=';
  const char letter = rateRule.size() > 1 ? rateRule[1] : ' ';
  Decimal dollar;
  if (!dollarRate(letter, sameDay ? date : date.addDays(-kRateWindowDays), date, dollar)) return;

  // amount × numerator ÷ denominator: the steps through the dollar with a
  // single division at the end, so that nothing is lost on the way.
  Decimal num = amount, den = 1;
  if (fromCurrency == kNationalCurrency) {
    den *= dollar;
  } else if (fromCurrency != kDollar) {
    Decimal imp, arb;
    if (!currencyRow(fromCurrency, date, imp, arb)) return;
    if (!imp.isZero()) {
      num *= imp;
      den *= dollar;
    } else if (!arb.isZero()) {
      den *= arb;
    } else {
      return;
    }
  }
  if (toCurrency == kNationalCurrency) {
    num *= dollar;
  } else if (toCurrency != kDollar) {
    Decimal imp, arb;
    if (!currencyRow(toCurrency, date, imp, arb)) return;
    if (!imp.isZero()) {
      num *= dollar;
      den *= imp;
    } else if (!arb.isZero()) {
      num *= arb;
    } else {
      return;
    }
  }
  result = num / den;
  rated = true;
}

void PXchange(const Decimal& amount, int fromCurrency, int toCurrency, const Date& date,
              const std::string& rateRule, Decimal& result) {
  bool rated = false;
  PXchange(amount, fromCurrency, toCurrency, date, rateRule, result, rated);
}

void PgetSim(int currency, std::string& symbol) {
  if (currency <= 0) {
    symbol.clear();
    return;
  }
  if (!fitsSmallint(currency)) return;
  auto& q = db::Default().stmt("PgetSim:1", "SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = ?");
  if (q.exec(currency) == db::kOk) symbol = q.s(0);
  q.close();
}

}  // namespace nax::common
