/*
 * Walks the staff of one job position and, for each employee, last month's payroll items. The
 * items feed one amount and one hours total shared by all of them, so the single division at the
 * end weights each employee by hours.
 */
#include "costing/labour_hour.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::costing {

void PValHora(int section, int jobPosition, Decimal& hourValue) {
  (void)section;
  hourValue = 0;
  const Date today = Clock::today();
  // On 15 March this goes back to 31 January and adds a day: 1 February.
  const Date first = today.addMonths(-2).monthEnd().addDays(1);
  const Date last = today.addMonths(-1).monthEnd();
  Decimal amount, hours;
  bool cancelled = false;
  auto escape = [&] {
    // Once seen, a cancel request stays set, so it ends both loops.
    if (!cancelled && messages().cancelRequested()) cancelled = true;
    return cancelled;
  };

  auto& staff = db::Default().stmt("PValHora:1",
                                   "SELECT P.Cod_per, P.Fecegr_per, H.Hxd_horari FROM PERSON P "
                                   "LEFT JOIN HORARI H ON H.Cod_horari = P.Cod_horari WHERE P.Cod_cargo = ? "
                                   "ORDER BY P.Cod_per");
  auto& items = db::Default().stmt("PValHora:2",
                                   "SELECT U.Liq_tipo, U.Liq_total, U.Liq_cantid, K.Form_hade FROM SUEUNI U "
                                   "JOIN HABYDE K ON K.Cod_hade = U.Cod_hade "
                                   "WHERE U.Cod_per = ? AND U.Fech_liq >= ? AND U.Fech_liq <= ? ORDER BY U.Fech_liq");
  for (int rc = staff.exec(jobPosition); rc == db::kOk && !cancelled; rc = staff.next()) {
    const int employee = staff.num(0);
    const Date left = staff.date(1);
    const Decimal perDay = staff.d(2);
    if (!left.empty() && left < first) {
      escape();
      continue;
    }
    for (int ri = items.exec(employee, first, last); ri == db::kOk; ri = items.next()) {
      const Decimal total = items.d(1), qty = items.d(2);
      const int formula = items.num(3);
      if (items.s(0).rfind('R', 0) != 0) {
        if (formula == 1) {
          // The quantity counts months of 30 days: 1 x 30 x 8 hours a day gives 240.
          amount += total;
          hours += qty * 30 * perDay;
        } else if (formula == 2) {
          amount += total;
          hours += qty * perDay;
        } else if (formula == 3 || formula == 4 || formula == 20) {
          amount += total;
          hours += qty;
        } else if (formula >= 5 && formula <= 19) {
          // Pay that brings no hours, so it raises the value of those already counted.
          amount += total;
        } else if (formula == 40) {
          amount -= total;
          hours -= qty;
        }
      }
      if (escape()) break;
    }
    items.close();
    escape();
  }
  staff.close();
  // With the demo rows, 75520 over 480 - 8 = 472 hours gives 160.
  if (hours > 0) hourValue = amount / hours;
}

}  // namespace nax::costing
