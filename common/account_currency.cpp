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
  long long group = 0;
  auto& acc = db::Default().stmt("PGetMone:1", "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?");
  if (acc.exec(account) == db::kOk) group = acc.i(0);
  acc.close();
  auto& grp = db::Default().stmt("PGetMone:2", "SELECT Cod_moneda FROM RUBROS WHERE Cod_rubro = ?");
  if (grp.exec(group) == db::kOk) currency = grp.num(0);
  grp.close();
}

}  // namespace nax::common
