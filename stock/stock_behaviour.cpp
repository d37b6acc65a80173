/*
 * Decides from a product's row and its subfamily which product a document line moves, and converts
 * the line in place when that is the parent. The tests run in a fixed order: stock, parent, costs.
 * backFromParent later relies on the `toParent` and `factor` left in the line.
 */
#include "stock/stock_behaviour.h"

#include "platform/db/connection.h"

namespace nax::stock {

ProductBehaviour readBehaviour(const Decimal& product) {
  auto& q = db::Default().stmt("PStock2015:1",
                               "SELECT P.ProdFactor, P.ProdMult, S.StkActua, S.VenActua, S.ComActua, S.CstActua "
                               "FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                               "WHERE P.Cod_prod = ?");
  ProductBehaviour b;
  if (q.exec(product) == db::kOk) {
    b.found = true;
    b.factor = q.d(0), b.parent = q.d(1);
    b.stocked = q.s(2) == "S", b.sold = q.s(3) == "S", b.bought = q.s(4) == "S", b.costed = q.s(5) == "S";
  }
  q.close();
  return b;
}

StockBehaviour stockBehaviour(StockLine& line, int packages) { return stockBehaviour(readBehaviour(line.product), line, packages); }

StockBehaviour stockBehaviour(const ProductBehaviour& b, StockLine& line, int packages) {
  if (!b.found) return StockBehaviour::kUnknown;
  if (b.stocked) return StockBehaviour::kStocked;
  // A zero factor is refused because the branch without packages divides by it.
  if ((b.bought || b.sold) && !b.parent.isZero() && !b.factor.isZero()) {
    const Decimal factor = b.factor;
    line.toParent = true;
    line.product = b.parent;
    line.factor = factor;
    if (packages != 0) {
      // Taken before the quantity is overwritten. With quantity 24, 2 packages and price 5 this is
      // 12, so the line becomes 2 at 60 and its value stays 120.
      const Decimal perPackage = line.quantity / Decimal(packages);
      line.price *= perPackage, line.national *= perPackage, line.origin *= perPackage, line.dollars *= perPackage;
      line.quantity = Decimal(packages);
    } else {
      line.quantity *= factor;
      line.price /= factor, line.national /= factor, line.origin /= factor, line.dollars /= factor;
    }
    return StockBehaviour::kToParent;
  }
  return b.costed ? StockBehaviour::kCosted : StockBehaviour::kNothing;
}

void backFromParent(const StockLine& line, const Decimal& quantity, int packages, Decimal& national,
                    Decimal& origin, Decimal& dollars) {
  if (!line.toParent) return;
  if (packages != 0) {
    if (quantity.isZero()) return;
    // Undoes the package ratio, so the quantity must be the one before the handover: 2 / 24 turns
    // a cost of 60 back into 5.
    const Decimal back = Decimal(packages) / quantity;
    national *= back, origin *= back, dollars *= back;
  } else {
    national *= line.factor, origin *= line.factor, dollars *= line.factor;
  }
}

}  // namespace nax::stock
