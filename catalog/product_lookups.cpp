/*
 * Runs one single-row query per lookup on the default connection and closes the statement once the
 * answer is taken.
 */
#include "catalog/product_lookups.h"

#include "platform/db/connection.h"

namespace nax::catalog {

void PGetDePr(const Decimal& productCode, std::string& description) {
  auto& q = db::Default().stmt("PGetDePr:1",
                               "SELECT Des_prod, Cod_prod FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod LIMIT 1");
  if (q.exec(productCode) == db::kOk) description = q.s(0);
  q.close();
}

void PProFiVe(const Decimal& productCode, std::string& flag) {
  auto& q = db::Default().stmt("PProFiVe:1",
                               "SELECT Cod_famili FROM FAMILI WHERE FamiProdIn = ? ORDER BY FamiProdIn LIMIT 1");
  // Only the existence of a row counts: any result other than kOk, not just an empty one, gives
  // "N".
  flag = q.exec(productCode) == db::kOk ? "S" : "N";
  q.close();
}

}  // namespace nax::catalog
