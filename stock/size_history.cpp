#include "stock/size_history.h"

#include <vector>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "stock/order_keys.h"

namespace nax::stock {

void sizeHistoryWindow(const Date& today, Date& first, Date& last) {
  last = today.addDays(-today.day());
  first = last.addMonths(-24).monthEnd().addDays(1);
}

void PTallesMaestro(const Decimal& masterProduct, int, nax::array& list, int& count) {
  if (masterProduct.isZero()) return;
  list = nax::xarray(6, 10);
  Date first, last;
  sizeHistoryWindow(Clock::today(), first, last);
  // The first day's eight digits sort before every key of that day, its
  // digits and "z" after every key of the last day.
  const std::string low = dateDigits(first), high = dayBound(last);

  struct Variant {
    Decimal code;
    long long size;
  };
  std::vector<Variant> variants;
  auto& v = db::Default().stmt("PTallesMaestro:1",
                               "SELECT Cod_prod, TalleNro FROM PRODUC WHERE ProdMastCo = ? ORDER BY Cod_prod");
  for (int rc = v.exec(masterProduct); rc == db::kOk; rc = v.next()) variants.push_back({v.d(0), v.i(1)});
  v.close();

  auto& m = db::Default().stmt(
      "PTallesMaestro:2",
      "SELECT SisCod, StkMLogCan, StkMFech, StkMMon, StkMCMNUCo, StkMCUSUCo FROM STKMOV WHERE Cod_prod = ? "
      "AND StkmOrden >= ? AND StkmOrden <= ? ORDER BY StkmOrden");
  bool cancelled = false;
  for (const Variant& variant : variants) {
    for (int rc = m.exec(variant.code, low, high); rc == db::kOk && !cancelled; rc = m.next()) {
      const Decimal quantity = m.d(1);
      if (m.s(0) == "COM" && quantity > Decimal(0)) {
        const int currency = m.num(3);
        // A receipt in a third currency has no cost in the currencies the
        // list shows.
        const Decimal cost = currency == 1 ? m.d(4) : currency == 2 ? m.d(5) : Decimal(0);
        ++count;
        nax::xassign(list, count, variant.code, variant.size, quantity, m.date(2), currency, cost);
      }
      cancelled = messages().cancelRequested();
    }
    m.close();
    if (cancelled || (cancelled = messages().cancelRequested())) break;
  }
}

}  // namespace nax::stock
