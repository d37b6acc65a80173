/*
 * Builds the keys that order stock movements by day, priority, document and line. The text key
 * rises with document and line number, while the numeric key, which carries no date, falls with
 * them.
 */
#include "stock/order_keys.h"

#include <cstdio>

namespace nax::stock {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// `value` right-aligned in `width` characters; a value wider than the field
// keeps its last digits, so the key keeps its 20 characters.
std::string field(long long value, int width) {
  char buf[32];
  // Blanks sort below digits, so non-negative numbers that fit the field compare as text in
  // numeric order.
  std::snprintf(buf, sizeof buf, "%*lld", width, value);
  std::string s(buf);
  return s.size() > static_cast<size_t>(width) ? s.substr(s.size() - static_cast<size_t>(width)) : s;
}

}  // namespace

// Zero counts as not positive: 8 for COM, 5 for STK outside TMOV, 3 for VEN and STI.
int movementPriority(const std::string& system, const std::string& docType, const Decimal& quantity) {
  const int sign = quantity.sign();
  if (system == "COM") return sign > 0 ? 9 : 8;
  if (system == "STK") {
    if (startsWith(docType, "TMOV")) return 6;
    return sign > 0 ? 7 : 5;
  }
  if (system == "VEN" && sign < 0) return 4;
  if (system == "STI" && sign > 0) return 1;
  if (system == "STI" && sign < 0) return 2;
  return 3;
}

std::string dateDigits(const Date& date) {
  if (date.empty()) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year(), date.month(), date.day());
  return buf;
}

std::string textOrderKey(const Date& date, int priority, int number, int line) {
  return dateDigits(date) + field(priority, 2) + field(number, 7) + field(line, 3);
}

std::string followOnKey(const Date& affectedDate, int priority, int affectedNumber) {
  return dateDigits(affectedDate) + field(priority, 2) + field(affectedNumber, 7) + "999";
}

std::string followOnKey(const std::string& affectedKey) {
  std::string head = affectedKey.substr(0, 17);
  // Pads a short key so that 999 still lands in the line's three places.
  head.resize(17, ' ');
  return head + "999";
}

Decimal numericOrderKey(int priority, int number, int line) {
  Decimal key = Decimal(static_cast<long long>(priority) * 1000000LL) + Decimal(999999LL - number) +
                Decimal(999 - line) / Decimal(1000);
  return key.round(3);
}

// The z sorts after the blank or digit that follows the date in a text key, so the bound lies
// above the whole day.
std::string dayBound(const Date& date) { return dateDigits(date) + "z"; }

}  // namespace nax::stock
