#include "common/period_caption.h"

namespace nax::common {

void PGetTime(const Date& firstDay, const Date& lastDay, std::string& caption) {
  if (firstDay == lastDay) {
    caption = "Día " + firstDay.dmy2();
    return;
  }
  // A calendar month: the day after the last day, one month back, is the
  // first day (a day the earlier month lacks becomes its last day).
  if (firstDay.day() == 1 && firstDay == lastDay.addDays(1).addMonths(-1)) {
    caption = "Mes de " + monthName(firstDay.month()) + " de " + std::to_string(firstDay.year());
    return;
  }
  // A year: one year on (29 February becomes 28), less one day.
  if (!firstDay.empty() && lastDay == firstDay.addMonths(12).addDays(-1)) {
    if (firstDay.month() == 1 && firstDay.day() == 1)
      caption = "Año " + std::to_string(firstDay.year());
    else
      caption = "Año " + firstDay.dmy2() + " - " + lastDay.dmy2();
    return;
  }
  caption = "Período " + firstDay.dmy2() + " - " + lastDay.dmy2();
}

}  // namespace nax::common
