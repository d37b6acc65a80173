/*
 * Builds one record about a product and hands it to PPasaInfoaCobol3. The PLU is looked up under
 * the exact code given, while the descriptive data, stock and costs are read under the base code,
 * the same number with its last three digits set to zero. The supplier comes from the product row
 * or, when that holds 0, from the number of a cost list. The stock calculation takes the inventory
 * date, so that date is fetched before it.
 */
#include "products/form/product_transfer.h"

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "costing/stock_replays.h"
#include "kernel/array.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "products/form/cobol_queue.h"
#include "stock/stock_readers.h"

namespace nax::products::form {
namespace {

// "@R 9999999 999 999": thirteen places, right-aligned.
std::string codePicture(const Decimal& code) {
  // The padding keeps the three cuts at fixed places: 1234567000 gets three leading spaces and
  // comes out as "   1234 567 000".
  std::string digits = code.trunc(0).str(0);
  if (digits.size() < 13) digits.insert(0, 13 - digits.size(), ' ');
  return digits.substr(0, 7) + " " + digits.substr(7, 3) + " " + digits.substr(10, 3);
}

}  // namespace

int costListSupplier(int list) {
  // Lists 100045 and 200045 both give supplier 45. A result of 0 does not tell list 100000 from a
  // list outside both ranges, so a caller that needs the difference tests the range itself.
  if (list >= 100000 && list <= 199999) return list - 100000;
  if (list >= 200000 && list <= 299999) return list - 200000;
  return 0;
}

void PIntPro9aCobol(Decimal& product, const std::string& mode, const Decimal& cashPrice) {
  // Starts at the value that stops the transfer, so nothing goes out unless PesApagon changes it.
  int off = 1;
  common::PesApagon(off);
  PIntPro9aCobol(product, mode, cashPrice, off);
}

void PIntPro9aCobol(Decimal& product, const std::string& mode, const Decimal& cashPrice, int switchedOff) {
  if (switchedOff == 1 || mode == "P") return;
  auto& db = db::Default();
  const Decimal given = product;
  CobolProductRecord r;
  // The PLU of the code given: its last scale row, in a fixed order.
  auto& plu = db.stmt("PIntPro9aCobol:1", "SELECT BalaProd FROM BLZPRD WHERE Cod_prod = ? ORDER BY BalaCod");
  // Each row overwrites the one before, so the highest BalaCod wins; with no row the PLU keeps its
  // initial value.
  for (int rc = plu.exec(given); rc == db::kOk; rc = plu.next()) r.plu = plu.num(0);
  plu.close();
  const Date today = Clock::today();
  Date inventory;
  stock::PGetUIFF(0, today, inventory);
  // Dividing, truncating and multiplying back clears the last three digits: 1234567 becomes
  // 1234000.
  const Decimal base = (given / Decimal(1000)).trunc(0) * Decimal(1000);
  auto& q = db.stmt("PIntPro9aCobol:2",
                    "SELECT P.Cod_prod, P.Des_prod, P.DSTK_COLEC, P.DSTK_PROVE, P.SFamCod, P.Cod_famili, P.DSTK_ABIER, "
                    "P.DSTK_PRECA, P.DSTK_DECIM, P.DSTK_CANT_, S.SFamDesc, S.ProdIva FROM PRODUC P "
                    "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                    "WHERE P.Cod_prod = ?");
  // Without a base product row nothing is passed on, whatever PLU was found.
  if (q.exec(base) == db::kOk) {
    r.product = q.d(0);
    const std::string description = q.s(1);
    r.description = common::cutChars(description, 30);
    r.collection = q.s(2);
    r.supplier = q.num(3);
    r.subfamily = q.num(4);
    r.family = q.num(5);
    r.open = q.s(6);
    r.priceCheck = q.s(7);
    r.decimals = q.s(8);
    r.quantity = q.num(9);
    r.subfamilyName = q.s(10);
    r.vatCode = q.num(11);
    r.cashPrice = cashPrice;
    q.close();
    messages().status("Preparando Paquete para Enviar a Cobol " + codePicture(r.product) + " " + description);
    if (r.supplier == 0) {
      auto& lists = db.stmt("PIntPro9aCobol:3",
                            "SELECT PP.Cod_lista FROM PRODPR PP JOIN LISTA L ON L.Cod_lista = PP.Cod_lista "
                            "WHERE PP.Cod_prod = ? AND L.ListaTipo = 'C' ORDER BY PP.Cod_lista");
      // The first list in a supplier's range ends the search, even list
      // 100000 or 200000, whose supplier is 0.
      for (int rc = lists.exec(r.product); rc == db::kOk; rc = lists.next()) {
        const int list = lists.num(0);
        if (list < 100000 || list > 299999) continue;
        r.supplier = costListSupplier(list);
        break;
      }
      lists.close();
    }
    nax::array depots = nax::xarray(999, 9);
    Decimal stockTotal, averageDollars, lastDollars, lastQuantity;
    int packages = 0;
    Date lastPurchase;
    costing::PCalc2018(today, inventory, r.product, stockTotal, packages, r.averageCost, averageDollars, r.lastCost,
                       lastDollars, lastPurchase, lastQuantity, depots);
    std::string* signs[] = {&r.sign1, &r.sign2, &r.sign3};
    Decimal* sizes[] = {&r.stock1, &r.stock2, &r.stock3};
    for (int depot = 1; depot <= 3; ++depot) {
      // Size and sign travel apart: -12 is stored as "-" and 12, and zero takes "+".
      const Decimal s = depots.getDecimal(depot, 5);
      *signs[depot - 1] = s < Decimal(0) ? "-" : "+";
      *sizes[depot - 1] = s.abs();
    }
    PPasaInfoaCobol3(mode, r, switchedOff);
  } else {
    q.close();
  }
  product = given;
  messages().status("");
}

}  // namespace nax::products::form
