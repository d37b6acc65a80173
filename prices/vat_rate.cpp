#include "prices/vat_rate.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::prices {

void PGetIva(int vatCode, const Date& date, const Date& secondDate, Decimal& percentage) {
  percentage = 0;
  if (!common::fitsSmallint(vatCode)) return;
  const Date at = secondDate.empty() ? date : secondDate;
  // The row starting latest on or before the date is the one in force.
  auto& q = db::Default().stmt("PGetIva:1",
                               "SELECT IvaPor FROM IVAHIS WHERE Cod_iva = ? AND IvaFchVig <= ? "
                               "ORDER BY IvaFchVig DESC LIMIT 1");
  if (q.exec(vatCode, at) == db::kOk) percentage = q.d(0);
  q.close();
}

void PGetIva(int vatCode, const Date& date, Decimal& percentage) { PGetIva(vatCode, date, Date(), percentage); }

}  // namespace nax::prices
