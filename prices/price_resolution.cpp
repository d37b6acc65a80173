#include "prices/price_resolution.h"

#include "common/currency.h"
#include "platform/db/connection.h"

namespace nax::prices {
namespace {

struct ListAnswer {
  bool inList = false;  // a PRODPR row under a sale list
  int currency = 0;
  Decimal unitPrice;
};

// A list's answer from one row: the product's row in a sale list and its
// newest dated price on or before the date. A row of 0 or less ends the
// product's price in that list from its date: older rows are not looked at.
ListAnswer answerOf(db::Statement& q, int first) {
  ListAnswer a;
  if (q.i(first) == 0 || !q.s(first + 1).empty()) return a;  // no PRODPR row, or a cost list
  a.inList = true;
  a.currency = q.num(first + 2);
  const Decimal units = q.d(first + 3);
  Decimal listPrice = q.d(first + 4);
  a.unitPrice = units > Decimal(0) ? listPrice / units : listPrice;
  return a;
}

// The columns of one list's answer, in the order answerOf reads them.
#define NAX_LIST_ANSWER(L, PP)                                                                          \
  "CASE WHEN " PP ".Cod_lista IS NULL THEN 0 ELSE 1 END, " L ".ListaTipo, " L ".Cod_moneda, " PP          \
  ".Upre_venta, "                                                                                        \
  "(SELECT F.Precio_lis FROM FECHAP F WHERE F.Cod_lista = " PP ".Cod_lista AND F.Cod_prod = " PP         \
  ".Cod_prod AND F.Fecha_prec <= ? ORDER BY F.Fecha_prec DESC LIMIT 1)"

}  // namespace

PriceLinks& priceLinks() {
  static PriceLinks links;
  return links;
}

void PGetPriz(int list, const Decimal& product, int& currency, const Date& emissionDate,
              const std::string& docType, const Date& affectedDate, const Decimal& surcharge, Decimal& price) {
  if (product.isZero()) return;
  const Date at = docType.rfind("NC", 0) == 0 && !affectedDate.empty() ? affectedDate : emissionDate;

  // The product, the asked list with its associated list, the product's row
  // there and its newest dated price, in one read.
  auto& q = db::Default().stmt(
      "PGetPriz:1", "SELECT P.Cod_prod, L.CodListAso, " NAX_LIST_ANSWER("L", "PP") " FROM PRODUC P "
                    "LEFT JOIN LISTA L ON L.Cod_lista = ? "
                    "LEFT JOIN PRODPR PP ON PP.Cod_lista = L.Cod_lista AND PP.Cod_prod = P.Cod_prod "
                    "WHERE P.Cod_prod = ?");
  if (q.exec(at, list, product) != db::kOk) {
    q.close();
    return;
  }
  const int associated = q.num(1);
  ListAnswer asked = answerOf(q, 2);
  q.close();

  Decimal found;
  int marker = kNotInList;
  auto take = [&](const ListAnswer& a) {
    if (!a.inList) return;
    if (a.unitPrice > Decimal(0)) {
      found = a.unitPrice;
      marker = a.currency;
    } else {
      marker = kNoPriceInList;
    }
  };
  take(asked);
  if (found.isZero()) {
    // The associated list's own associated list is never consulted.
    auto& a = db::Default().stmt("PGetPriz:2", "SELECT " NAX_LIST_ANSWER("L", "PP") " FROM LISTA L "
                                               "JOIN PRODPR PP ON PP.Cod_lista = L.Cod_lista "
                                               "WHERE L.Cod_lista = ? AND PP.Cod_prod = ?");
    if (a.exec(at, associated, product) == db::kOk) take(answerOf(a, 0));
    a.close();
  }

  if (found.isZero() && docType.rfind("NO", 0) != 0 && priceLinks().WNewPriz) {
    int promptList = list;
    Decimal promptProduct = product;
    Date promptDate = at;
    priceLinks().WNewPriz(promptList, promptProduct, promptDate, marker, found, currency);
  }

  if (marker != currency && !found.isZero()) {
    // The rate must be of the reference date itself.
    Decimal converted;
    common::PXchange(found, marker, currency, at, "=", converted);
    found = converted;
  }
  if (!surcharge.isZero()) found = found * (Decimal(1) + surcharge / Decimal(100));
  price = found;
}

}  // namespace nax::prices
