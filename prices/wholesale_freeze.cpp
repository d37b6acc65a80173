#include "prices/wholesale_freeze.h"

#include "platform/db/connection.h"

namespace nax::prices {

WholesaleFreeze wholesaleFreezeAt(const Decimal& product, const Date& date) {
  WholesaleFreeze f;
  // Only the wholesale row in force at the date counts: an older row's
  // freeze end is ignored once a newer row stands.
  auto& q = db::Default().stmt(
      "PPrecBloq:1",
      "SELECT P.CPrefListM, F.Fecha_prec, F.VigHFMai FROM PREFCO P "
      "JOIN FECHAP F ON F.Cod_lista = P.CPrefListM AND F.Cod_prod = ? AND F.Fecha_prec <= ? "
      "WHERE P.CPrefCod = 0 AND P.CPrefListM > 0 ORDER BY F.Fecha_prec DESC LIMIT 1");
  if (q.exec(product, date) == db::kOk) {
    f.list = q.num(0);
    f.declaredOn = q.date(1);
    f.end = q.date(2);
    f.frozen = !f.end.empty() && date <= f.end;
  }
  q.close();
  return f;
}

void PPrecBloq(const Decimal& product, const Date& date, Date& freezeEnd, std::string& frozen) {
  frozen = "N";
  const WholesaleFreeze f = wholesaleFreezeAt(product, date);
  if (!f.frozen) return;
  freezeEnd = f.end;
  frozen = "S";
}

}  // namespace nax::prices
