// Civil-calendar arithmetic (proleptic Gregorian) on plain integers.
#include "platform/money/date.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace nax {
namespace {

// Howard Hinnant's days-from-civil and its inverse.
int64_t daysFromCivil(int y, int m, int d) {
  // The year is counted from March, so a leap day falls at its very end and no later month shifts.
  // Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Five months from March span 153 days (31, 30, 31, 30, 31), and the integer division spreads
  // them out: January is month 10 here and starts at (1530 + 2) / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so a negative count is lowered first to land in the era below
  // and keep doe within 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the last term it would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checked after each digit, so v stays far below the int limit however long the text is.
    if (v > 100000) return false;
  }
  out = v;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Guards clockFixed and fixedAt, which are read and written together; fixedAt counts only while
// clockFixed is true.
std::mutex clockMutex;
bool clockFixed = false;
DateTime fixedAt;

}  // namespace

bool Date::leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Date::daysInMonth(int y, int m) {
  static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 answers 0 instead of indexing past the table.
  if (m < 1 || m > 12) return 0;
  return m == 2 && leapYear(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

Date Date::ymd(int year, int month, int day) {
  if (year <= 0 || month < 1 || month > 12 || day < 1) return Date();
  if (day > daysInMonth(year, month)) return Date();
  // iso() writes the empty date as this day, so keeping it as a real date would make two different
  // values share one text.
  if (year == 1 && month == 1 && day == 1) return Date();  // the database's empty date
  return Date(year, month, day);
}

int Date::expandYear(int yy) { return yy < 40 ? 2000 + yy : 1900 + yy; }

// Three outcomes: nullopt for text that is no date, an empty Date for blank text or the database's
// empty date, and a real date otherwise.
std::optional<Date> Date::fromIso(std::string_view text) {
  text = trim(text);
  if (text.empty()) return Date();
  if (text.size() > 10) text = text.substr(0, 10);  // a timestamp's date part
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y, m, d;
  if (!parseInt(text.substr(0, 4), y) || !parseInt(text.substr(5, 2), m) ||
      !parseInt(text.substr(8, 2), d))
    return std::nullopt;
  // Must come before the check below: ymd() gives the empty date for this day too, and it would be
  // refused as invalid.
  if (y == 1 && m == 1 && d == 1) return Date();
  Date r = ymd(y, m, d);
  if (r.empty()) return std::nullopt;
  return r;
}

std::optional<Date> Date::parseDmy(std::string_view text) {
  text = trim(text);
  // Blanks inside the text go as well, so "1 / 2 / 24" reads as "1/2/24" and the blank mask that
  // dmy() prints shrinks to "//".
  std::string compact;
  for (char c : text)
    if (c != ' ') compact.push_back(c);
  if (compact.empty() || compact == "//" || compact == "--" || compact == "..") return Date();
  char sep = 0;
  for (char c : compact)
    if (c == '/' || c == '-' || c == '.') {
      sep = c;
      break;
    }
  if (!sep) return std::nullopt;
  // The first separator found must occur exactly twice. "01/02-24" fails, because no second "/"
  // follows.
  size_t a = compact.find(sep), b = compact.find(sep, a + 1);
  if (b == std::string::npos || compact.find(sep, b + 1) != std::string::npos) return std::nullopt;
  std::string_view cv(compact);
  int d, m, y;
  std::string_view ys = cv.substr(b + 1);
  if (!parseInt(cv.substr(0, a), d) || !parseInt(cv.substr(a + 1, b - a - 1), m) ||
      !parseInt(ys, y))
    return std::nullopt;
  // The number of digits written decides, not the value: "24" becomes 2024, while "0024" stays
  // year 24.
  if (ys.size() <= 2) y = expandYear(y);
  Date r = ymd(y, m, d);
  if (r.empty()) return std::nullopt;
  return r;
}

Date Date::fromDayNumber(int64_t days) {
  int y, m, d;
  civilFromDays(days, y, m, d);
  // Through ymd(), so a count that falls before year 1 comes back as the empty date.
  return ymd(y, m, d);
}

int64_t Date::dayNumber() const { return daysFromCivil(y_, m_, d_); }

int Date::dayOfWeek() const {
  if (empty()) return 0;
  int64_t z = dayNumber();  // 1970-01-01 was a Thursday (5)
  // The remainder is negative before 1970, hence the + 7. Day 0 gives 11 % 7 = 4, returned as 5;
  // day -1 gives 10 % 7 = 3, returned as 4, a Wednesday.
  int64_t w = (z % 7 + 7 + 4) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

Date Date::monthEnd() const {
  if (empty()) return *this;
  return Date(y_, m_, daysInMonth(y_, m_));
}

Date Date::monthStart() const {
  if (empty()) return *this;
  return Date(y_, m_, 1);
}

Date Date::addMonths(int n) const {
  if (empty()) return *this;
  // Months are counted from zero so that the division splits them cleanly. 2025-01-15 less 13
  // months: 24300 - 13 = 24287, which is year 2023, remainder 11, so December.
  int total = y_ * 12 + (m_ - 1) + n;
  int y = total / 12, m = total % 12 + 1;
  int d = d_;
  int last = daysInMonth(y, m);
  if (d > last) d = last;
  return ymd(y, m, d);
}

Date Date::addDays(int64_t n) const {
  if (empty()) return *this;
  return fromDayNumber(dayNumber() + n);
}

int64_t Date::daysSince(const Date& other) const {
  if (empty() || other.empty()) return 0;
  return dayNumber() - other.dayNumber();
}

std::string Date::iso() const {
  if (empty()) return "0001-01-01";
  // Written digit by digit: every bound date and every stored one passes
  // here, and a formatted print costs more than the statement's own work.
  std::string out(10, '-');
  // Fills a field from its last digit back, zeros in front; positions 4 and 7 are not written and
  // keep their '-'.
  const auto digits = [&out](size_t at, int value, int width) {
    for (int k = width - 1; k >= 0; --k, value /= 10) out[at + static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
  };
  digits(0, y_, 4);
  digits(5, m_, 2);
  digits(8, d_, 2);
  return out;
}

std::string Date::dmy() const {
  if (empty()) return "  /  /    ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d_, m_, y_);
  return buf;
}

std::string Date::dmy2() const {
  if (empty()) return "  /  /  ";
  char buf[16];
  // Read back by parseDmy(), the two digits go through the century window, so 1935 would return as
  // 2035.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d_, m_, y_ % 100);
  return buf;
}

std::string monthName(int month) {
  static const char* names[] = {"Enero",  "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                "Julio",  "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};
  if (month < 1 || month > 12) return "";
  return names[month - 1];
}

std::string DateTime::hms() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

// Milliseconds are left out here, though fromSql() accepts them.
std::string DateTime::sql() const { return date.iso() + " " + hms(); }

std::optional<DateTime> DateTime::fromSql(std::string_view text) {
  text = trim(text);
  DateTime r;
  if (text.empty()) return r;
  auto d = Date::fromIso(text.substr(0, std::min<size_t>(10, text.size())));
  if (!d) return std::nullopt;
  r.date = *d;
  // Fields are taken by position and the characters between them are not looked at, so a blank or
  // a "T" may follow the date. Shorter text keeps its date and leaves the time at midnight.
  if (text.size() >= 19) {
    int h, mi, s;
    if (!parseInt(text.substr(11, 2), h) || !parseInt(text.substr(14, 2), mi) ||
        !parseInt(text.substr(17, 2), s))
      return std::nullopt;
    r.hour = h;
    r.minute = mi;
    r.second = s;
    if (text.size() >= 23 && text[19] == '.') {
      int ms;
      if (parseInt(text.substr(20, 3), ms)) r.millisecond = ms;
    }
  }
  return r;
}

namespace {

// The system's moment as a clock shows it: the local zone's, or with
// `offsetMinutes` given, that offset's.
DateTime systemTime(std::optional<int> offsetMinutes) {
  auto tp = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
  // With an offset given, the seconds are shifted first and then split as if UTC, which yields
  // that zone's wall clock: -180 minutes moves them by -10800.
  std::time_t secs = static_cast<std::time_t>(ms / 1000 + offsetMinutes.value_or(0) * 60LL);
  std::tm tm{};
  if (offsetMinutes) gmtime_r(&secs, &tm);
  else localtime_r(&secs, &tm);
  DateTime r;
  r.date = Date::ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec;
  r.millisecond = static_cast<int>(ms % 1000);
  r.utcOffsetMinutes = offsetMinutes.value_or(static_cast<int>(tm.tm_gmtoff / 60));
  return r;
}

}  // namespace

DateTime Clock::now() {
  {
    std::lock_guard<std::mutex> g(clockMutex);
    // Returns a copy made under the lock; the system clock is read after the lock is released.
    if (clockFixed) return fixedAt;
  }
  return systemTime(std::nullopt);
}

DateTime Clock::fiscalNow() {
  {
    std::lock_guard<std::mutex> g(clockMutex);
    if (clockFixed) {
      DateTime r = fixedAt;
      // Changes the copy alone. The fixed hour and date are not shifted, only labelled with this
      // offset.
      r.utcOffsetMinutes = kMontevideoOffsetMinutes;
      return r;
    }
  }
  return systemTime(kMontevideoOffsetMinutes);
}

void Clock::setFixed(const DateTime& at) {
  std::lock_guard<std::mutex> g(clockMutex);
  clockFixed = true;
  fixedAt = at;
}

void Clock::advance(int milliseconds) {
  std::lock_guard<std::mutex> g(clockMutex);
  if (!clockFixed) return;
  // The time of day in milliseconds plus the step. 23:59:59.999 and 1 make 86400000: one day to
  // carry into the date and 0 left, so midnight.
  int64_t total = fixedAt.millisecond + milliseconds + 1000LL * (fixedAt.second + 60LL * (fixedAt.minute + 60LL * fixedAt.hour));
  int64_t days = total / 86400000;
  total %= 86400000;
  fixedAt.date = fixedAt.date.addDays(days);
  fixedAt.hour = static_cast<int>(total / 3600000);
  fixedAt.minute = static_cast<int>(total / 60000 % 60);
  fixedAt.second = static_cast<int>(total / 1000 % 60);
  fixedAt.millisecond = static_cast<int>(total % 1000);
}

void Clock::reset() {
  std::lock_guard<std::mutex> g(clockMutex);
  clockFixed = false;
}

}  // namespace nax
