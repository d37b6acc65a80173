/*
 * Copies the PREFVE row into a plain struct; a missing row and a failed read look alike to the
 * caller, both leaving found false and the texts empty.
 */
#include "common/sales_preferences.h"

#include "platform/db/connection.h"

namespace nax::common {

SalesPreferences salesPreferences() {
  SalesPreferences p;
  auto& q = db::Default().stmt("salesPreferences:1",
                               "SELECT PrefDevoSa, PrefSepDes, PrefCstVta, PrefAsient FROM PREFVE WHERE PrefCod = 0");
  if (q.exec() == db::kOk) {
    p.found = true;
    p.refundCredit = q.s(0);
    p.separateDiscounts = q.s(1);
    p.costOfSales = q.s(2);
    p.entryForm = q.s(3);
  }
  q.close();
  return p;
}

}  // namespace nax::common
