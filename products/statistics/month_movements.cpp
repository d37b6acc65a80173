// The month is that of the order key, not of the movement date: a note's
// movements sit in the month of the document they refer to, and the blank
// keys of container transfers lie below every month.
#include "products/statistics/month_movements.h"

#include "platform/db/connection.h"
#include "stock/order_keys.h"

namespace nax::products::statistics {

void monthKeyBounds(int year, int month, std::string& low, std::string& high) {
  if (year <= 0 || month < 1 || month > 12) {
    low = high = std::string(8, ' ');
    return;
  }
  if (year < 100) year = Date::expandYear(year);
  const Date first = Date::ymd(year, month, 1);
  low = stock::dateDigits(first);
  high = stock::dayBound(first.monthEnd());
}

void loadMonthMovements(const Decimal& product, int year, int month, const std::string& system,
                        std::vector<MonthMovement>& rows, bool& more) {
  rows.clear();
  more = false;
  std::string low, high;
  monthKeyBounds(year, month, low, high);
  // Blank bounds list nothing, the blank keys of transfers included.
  if (low == std::string(8, ' ')) return;
  auto& q = db::Default().stmt(
      "W15272",
      "SELECT StkmOrden, Cod_prod, StkMBltCan, StkMCUSPon, StkMCMNPon, StkMCUSUCo, StkMCMNUCo, StkMLogCan, "
      "StkMFech, Cod_deposi, StkMLin, StkMCuen, StkMNro, StkMTipo, SisCod FROM STKMOV "
      "WHERE Cod_prod = ? AND StkmOrden >= ? AND (SisCod = ? OR ? = 'TTT') AND StkmOrden <= ? "
      "ORDER BY Cod_prod, StkmOrden");
  for (int rc = q.exec(product, low, system, system, high); rc == db::kOk; rc = q.next()) {
    if (static_cast<int>(rows.size()) == kMonthListLimit) {
      more = true;
      break;
    }
    MonthMovement r;
    r.StkMBltCan = q.num(2);
    r.StkMCUSPon = q.d(3);
    r.StkMCMNPon = q.d(4);
    r.StkMCUSUCo = q.d(5);
    r.StkMCMNUCo = q.d(6);
    r.StkMLogCan = q.d(7);
    r.StkMFech = q.date(8);
    r.Cod_deposi = q.num(9);
    r.StkMLin = q.num(10);
    r.StkMCuen = q.num(11);
    r.StkMNro = q.num(12);
    r.StkMTipo = q.s(13);
    r.SisCod = q.s(14);
    rows.push_back(std::move(r));
  }
  q.close();
}

LineReport lineReportOf(const std::string& system) {
  if (system == "VEN") return LineReport::Sales;
  if (system == "COM") return LineReport::Purchase;
  if (system == "STK" || system == "STI") return LineReport::Stock;
  return LineReport::None;
}

}  // namespace nax::products::statistics
