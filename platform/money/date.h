// Calendar dates and times of day as the system uses them: an empty date,
// day/month/year display, two-digit years 00-39 as 20xx and 40-99 as 19xx,
// and month arithmetic that clamps to the last day of a shorter month.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace nax {

class Date {
 public:
  constexpr Date() = default;  // the empty date
  // Empty when any part is 0 or the day does not exist in that month.
  static Date ymd(int year, int month, int day);
  // "YYYY-MM-DD" as the database carries it; "0001-01-01" and "" are empty.
  static std::optional<Date> fromIso(std::string_view text);
  // "dd/mm/yyyy" or "dd/mm/yy" (two-digit years by the century window);
  // separators "/", "-" or "."; blanks or "  /  /" give the empty date.
  static std::optional<Date> parseDmy(std::string_view text);
  // The two-digit year window: 0-39 -> 2000-2039, 40-99 -> 1940-1999.
  static int expandYear(int twoDigits);
  static Date fromDayNumber(int64_t days);  // days since 1970-01-01

  bool empty() const { return y_ == 0; }
  int year() const { return y_; }
  int month() const { return m_; }
  int day() const { return d_; }
  // 1 = Sunday ... 7 = Saturday; 0 for the empty date.
  int dayOfWeek() const;
  int64_t dayNumber() const;  // days since 1970-01-01; only for non-empty dates

  Date monthEnd() const;                 // last day of the month
  Date monthStart() const;               // first day of the month
  Date addMonths(int n) const;           // day lowered to the end of a shorter month
  Date addDays(int64_t n) const;
  // Days from `other` to this date; 0 when either is empty.
  int64_t daysSince(const Date& other) const;

  std::string iso() const;  // "YYYY-MM-DD"; the empty date gives "0001-01-01"
  std::string dmy() const;  // "dd/mm/yyyy"; the empty date gives "  /  /    "
  std::string dmy2() const; // "dd/mm/yy"

  static bool leapYear(int y);
  static int daysInMonth(int y, int m);

  friend bool operator==(const Date&, const Date&) = default;
  friend std::strong_ordering operator<=>(const Date& a, const Date& b) {
    if (auto c = a.y_ <=> b.y_; c != 0) return c;
    if (auto c = a.m_ <=> b.m_; c != 0) return c;
    return a.d_ <=> b.d_;
  }
  friend std::ostream& operator<<(std::ostream& os, const Date& d) { return os << d.iso(); }

 private:
  constexpr Date(int y, int m, int d) : y_(y), m_(m), d_(d) {}
  int y_ = 0, m_ = 0, d_ = 0;
};

// The Spanish month name, "Enero" ... "Diciembre", with "Setiembre".
std::string monthName(int month);

// A moment of the station's clock, to the millisecond, with the offset of
// the local time zone from UTC.
struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int utcOffsetMinutes = 0;  // Uruguay: -180

  // "hh:mm:ss"
  std::string hms() const;
  // "YYYY-MM-DD hh:mm:ss" as the database carries timestamps.
  std::string sql() const;
  static std::optional<DateTime> fromSql(std::string_view text);
  // Moments compare as the station's clock shows them: date, then time to
  // the millisecond; the zone's offset does not count.
  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.date == b.date && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.millisecond == b.millisecond;
  }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    if (auto c = a.date <=> b.date; c != 0) return c;
    if (auto c = a.hour <=> b.hour; c != 0) return c;
    if (auto c = a.minute <=> b.minute; c != 0) return c;
    if (auto c = a.second <=> b.second; c != 0) return c;
    return a.millisecond <=> b.millisecond;
  }
};

// The station's clock. Tests fix it; everything else reads the system time in
// the local time zone.
class Clock {
 public:
  static DateTime now();
  static Date today() { return now().date; }
  // Montevideo's time, the one clock of every fiscal date and stamp (the
  // day a CFE is numbered and signed on, its signing stamp, the demo's
  // dates), whatever zone the machine is set to: the system time at
  // UTC-03:00, Uruguay's offset all year since 2015. A fixed clock is
  // taken as Montevideo's own time.
  static constexpr int kMontevideoOffsetMinutes = -180;
  static DateTime fiscalNow();
  static Date fiscalToday() { return fiscalNow().date; }
  static void setFixed(const DateTime& at);
  static void advance(int milliseconds);  // moves a fixed clock on
  static void reset();                    // back to the system clock
};

}  // namespace nax
