/*
 * Works out a candidate price from a purchase cost and a margin, and stores it only when it beats
 * the newest list price dated today or earlier. All the reads come first, and each has its own
 * early exit, so nothing is written until both the margin and the comparison are settled. The
 * stores then run in order, the product first and the line's product second, and a failed first
 * store stops the second.
 */
#include "prices/list_raise.h"

#include "common/currency.h"
#include "common/site_flags.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "prices/dated_prices.h"

namespace nax::prices {
namespace {

// The currency whose kept rate turns a dollar cost into national currency.
constexpr int kCostRateCurrency = 80;

}  // namespace

void Pupdlis2018(const std::string& docType, int docNumber, int supplier, int lineNumber, const Decimal& product,
                 const Decimal& nationalCost, const Decimal& dollarCost, int currency) {
  int pilu = 0;
  common::PesPilun(pilu);
  if (pilu == 1 || nationalCost.isZero()) return;
  const Date today = Clock::today();
  Decimal cost = nationalCost;
  if (currency == 0) currency = common::kNationalCurrency;
  if (currency == common::kDollar) {
    common::PXchange(dollarCost, kCostRateCurrency, common::kNationalCurrency, today, "<=", cost);
    if (cost.isZero()) return;
  }

  auto& db = db::Default();
  std::string mode;
  Decimal lineMargin, lineProduct;
  if (docNumber != 0) {
    auto& line = db.stmt("Pupdlis2018:1",
                         "SELECT cLinMargen, cLinMModo, Cod_prod FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                         "AND Nro_acreed = ? AND CDocuNroLi = ?");
    if (line.exec(docType, docNumber, supplier, lineNumber) == db::kOk) {
      lineMargin = line.d(0);
      mode = line.s(1);
      lineProduct = line.d(2);
    }
    line.close();
  }
  Decimal productMargin, current;
  auto& prod = db.stmt("Pupdlis2018:2", "SELECT ProdMargen FROM PRODUC WHERE Cod_prod = ?");
  if (prod.exec(product) == db::kOk) productMargin = prod.d(0);
  prod.close();
  auto& price = db.stmt("Pupdlis2018:3",
                        "SELECT F.Precio_lis FROM PRODUC P "
                        "JOIN PRODPR PP ON PP.Cod_lista = ? AND PP.Cod_prod = P.Cod_prod "
                        "JOIN FECHAP F ON F.Cod_lista = PP.Cod_lista AND F.Cod_prod = PP.Cod_prod "
                        "WHERE P.Cod_prod = ? AND F.Fecha_prec <= ? ORDER BY F.Fecha_prec DESC LIMIT 1");
  // With no dated price, current stays 0, and the comparison below then lets through any raise
  // above 0.
  if (price.exec(kMainList, product, today) == db::kOk) current = price.d(0);
  price.close();
  if (messages().cancelRequested()) return;

  Decimal margin = productMargin;
  if (mode == "N") return;
  // Other modes, or a line margin of 0 or less, keep the product's margin.
  if ((mode.empty() || mode == "O" || mode == "P") && lineMargin > Decimal(0)) margin = lineMargin;
  if (margin.isZero()) return;

  // Cost 100 with margin 25 gives 125: a current price of 120 is replaced, while one of 125 or
  // more stays.
  const Decimal raised = cost * (Decimal(1) + margin / Decimal(100));
  if (current > Decimal(0) && raised <= current) return;
  if (raised <= Decimal(0)) return;
  // A price not stored has been told by the layer; the base product's
  // price is not raised alone over it.
  if (Pnewprc(kMainList, product, today, raised) != db::kOk) return;
  // lineProduct is still 0 when no line was read, so a positive product code gets no second store.
  if (lineProduct > product && Pnewprc(kMainList, lineProduct, today, raised) != db::kOk) return;
}

}  // namespace nax::prices
