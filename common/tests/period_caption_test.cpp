// The period caption: a day, a calendar month, a year from any day, or any
// other period, with dates as dd/mm/yy.
#include "common/period_caption.h"

#include <gtest/gtest.h>

using nax::Date;
using nax::common::PGetTime;

namespace {

Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

// A month needs its real last day: 1 to 29 February 2024 is a month, while 1 to 28 February is
// only a period. Dates in reverse order also fall back to a period.
TEST(PeriodCaption, DayMonthYearOrPeriod) {
  struct Case { Date from, to; const char* caption; };
  // A year ends the day before the start date plus one year. From 29 February 2024 that
  // anniversary is 28 February 2025, so the 27th closes the year and the 28th gives a period. Two
  // empty dates are equal and count as a day.
  for (const Case& c : {
           Case{d(2026, 3, 5), d(2026, 3, 5), "Día 05/03/26"},
           Case{d(2024, 2, 1), d(2024, 2, 29), "Mes de Febrero de 2024"},
           Case{d(2024, 2, 1), d(2024, 2, 28), "Período 01/02/24 - 28/02/24"},
           Case{d(2026, 9, 1), d(2026, 9, 30), "Mes de Setiembre de 2026"},
           Case{d(2026, 12, 1), d(2026, 12, 31), "Mes de Diciembre de 2026"},
           Case{d(2026, 1, 1), d(2026, 12, 31), "Año 2026"},
           Case{d(2026, 3, 1), d(2027, 2, 28), "Año 01/03/26 - 28/02/27"},
           Case{d(2024, 2, 29), d(2025, 2, 27), "Año 29/02/24 - 27/02/25"},
           Case{d(2024, 2, 29), d(2025, 2, 28), "Período 29/02/24 - 28/02/25"},
           Case{d(2026, 3, 10), d(2026, 3, 2), "Período 10/03/26 - 02/03/26"},
           Case{d(1999, 1, 1), d(1999, 1, 31), "Mes de Enero de 1999"},
           Case{Date(), Date(), "Día   /  /  "},
           Case{Date(), d(2026, 3, 5), "Período   /  /   - 05/03/26"},
           Case{d(2026, 3, 1), Date(), "Período 01/03/26 -   /  /  "},
       }) {
    // Starts as 30 blanks; the exact comparison shows that none of them is left behind the
    // caption.
    std::string caption(30, ' ');
    PGetTime(c.from, c.to, caption);
    EXPECT_EQ(caption, c.caption) << c.from << " " << c.to;
    EXPECT_LE(caption.size(), 28u);  // 27 characters, "í" or "ñ" taking two bytes
  }
}

}  // namespace
