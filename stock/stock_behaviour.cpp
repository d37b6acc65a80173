#include "stock/stock_behaviour.h"

#include "platform/db/connection.h"

namespace nax::stock {

StockBehaviour stockBehaviour(StockLine& line, int packages) {
  auto& db = db::Default();
  auto& q = db.stmt("PStock2015:1",
                    "SELECT P.ProdFactor, P.ProdMult, S.StkActua, S.VenActua, S.ComActua, S.CstActua "
                    "FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                    "WHERE P.Cod_prod = ?");
  if (q.exec(line.product) != db::kOk) {
    q.close();
    return StockBehaviour::kUnknown;
  }
  const Decimal factor = q.d(0), parent = q.d(1);
  const bool stocked = q.s(2) == "S", sold = q.s(3) == "S", bought = q.s(4) == "S", costed = q.s(5) == "S";
  q.close();
  if (stocked) return StockBehaviour::kStocked;
  if ((bought || sold) && !parent.isZero() && !factor.isZero()) {
    line.toParent = true;
    line.product = parent;
    line.factor = factor;
    if (packages != 0) {
      const Decimal perPackage = line.quantity / Decimal(packages);
      line.price *= perPackage, line.national *= perPackage, line.origin *= perPackage, line.dollars *= perPackage;
      line.quantity = Decimal(packages);
    } else {
      line.quantity *= factor;
      line.price /= factor, line.national /= factor, line.origin /= factor, line.dollars /= factor;
    }
    return StockBehaviour::kToParent;
  }
  return costed ? StockBehaviour::kCosted : StockBehaviour::kNothing;
}

void backFromParent(const StockLine& line, const Decimal& quantity, int packages, Decimal& national,
                    Decimal& origin, Decimal& dollars) {
  if (!line.toParent) return;
  if (packages != 0) {
    if (quantity.isZero()) return;
    const Decimal back = Decimal(packages) / quantity;
    national *= back, origin *= back, dollars *= back;
  } else {
    national *= line.factor, origin *= line.factor, dollars *= line.factor;
  }
}

}  // namespace nax::stock
