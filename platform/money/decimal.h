// Exact decimal numbers for money, quantities, rates and costs.
// A value is an integer mantissa and a count of decimal places; nothing here
// ever passes through binary floating point. Rounding happens only where the
// caller asks for it, by a named rule.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nax {

__extension__ typedef __int128 int128;

enum class Rounding {
  HalfAwayFromZero,  // 2.345 -> 2.35, -2.345 -> -2.35
  Truncate,          // toward zero: 2.349 -> 2.34, -2.349 -> -2.34
};

class DecimalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decimal {
 public:
  // Places kept by a quotient or a product that would need more.
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  constexpr Decimal(int v) : m_(v) {}                     // NOLINT: amounts are written as 0, 1, 100
  constexpr Decimal(long v) : m_(v) {}                    // NOLINT
  constexpr Decimal(long long v) : m_(v) {}               // NOLINT
  Decimal(double) = delete;                               // never from binary floating point
  Decimal(float) = delete;

  // "12.34", "-0.5", "1,234.50", "12,345,678.9", " 7 ". A comma is taken
  // only as a true thousands group ("12,50", "0,5", "1,2,3", "1234,5",
  // ",5", "1,23" are no numbers: here a comma is mostly a decimal comma).
  // Throws DecimalError on anything else; parse() answers nullopt instead.
  explicit Decimal(std::string_view text);
  static std::optional<Decimal> parse(std::string_view text);
  static Decimal fromMantissa(int128 mantissa, int scale);

  // Rounded to `places` decimals (negative places round to tens, hundreds...).
  Decimal round(int places, Rounding rule = Rounding::HalfAwayFromZero) const;
  Decimal trunc(int places) const { return round(places, Rounding::Truncate); }

  int scale() const { return scale_; }
  int128 mantissa() const { return m_; }
  bool isZero() const { return m_ == 0; }
  int sign() const { return m_ > 0 ? 1 : (m_ < 0 ? -1 : 0); }
  Decimal abs() const { return m_ < 0 ? -*this : *this; }
  // The integer part, toward zero; throws when it does not fit.
  long long toInteger() const;

  // Plain text: "-1234.5" with the decimals the value carries, trailing
  // zeros removed ("12.50" -> "12.5"); str(places) pads or rounds to exactly
  // `places` decimals, half away from zero.
  std::string str() const;
  std::string str(int places) const;
  // "1,234.50": thousands separator "," and decimal point ".".
  std::string formatted(int places) const;

  Decimal operator-() const { return fromMantissa(-m_, scale_); }
  Decimal& operator+=(const Decimal& o);
  Decimal& operator-=(const Decimal& o);
  Decimal& operator*=(const Decimal& o);
  Decimal& operator/=(const Decimal& o);  // throws DecimalError on division by zero
  friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
  friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
  friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
  friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    int c = compare(a, b);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }
  friend std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.str(); }

 private:
  static int compare(const Decimal& a, const Decimal& b);
  void normalize();  // drops trailing zero decimals

  int128 m_ = 0;
  int scale_ = 0;
};

// The rounding helpers of the system, named for their rule.
inline Decimal roundHalfAway(const Decimal& v, int places) { return v.round(places); }
inline Decimal truncateTo(const Decimal& v, int places) { return v.trunc(places); }

}  // namespace nax
