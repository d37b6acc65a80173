/*
 * Reads two settings with one-row queries and returns them through reference parameters, with a
 * default where nothing usable is stored. AccountCurrencies::of puts a map in front of PGetMone,
 * so a currency changed during the object's life goes unnoticed.
 */
#include "common/account_currency.h"

#include "platform/db/connection.h"

namespace nax::common {

void PGetCrit(std::string& criterion) {
  auto& q = db::Default().stmt("PGetCrit:1", "SELECT PrefCriter FROM SPRF WHERE SPrfCod = 0");
  if (q.exec() == db::kOk) criterion = q.text(0);
  q.close();
  if (criterion.find_first_not_of(' ') == std::string::npos) criterion = "POND";
}

void PGetMone(const Decimal& account, int& currency) {
  currency = 1;
  // The account's group (group 0 for an account without row or group) and
  // that group's currency, in one read.
  auto& q = db::Default().stmt("PGetMone:3",
                               "SELECT R.Cod_moneda FROM RUBROS R WHERE R.Cod_rubro = "
                               "COALESCE((SELECT I.Cod_rubro FROM IMPUTA I WHERE I.Cod_imputa = ?), 0)");
  if (q.exec(account) == db::kOk) currency = q.num(0);
  q.close();
}

int AccountCurrencies::of(const Decimal& account) {
  auto it = known_.find(account);
  if (it != known_.end()) return it->second;
  int currency = 1;
  PGetMone(account, currency);
  // The fallback 1 is kept too, so an account without a currency is not queried again.
  known_.emplace(account, currency);
  return currency;
}

}  // namespace nax::common
