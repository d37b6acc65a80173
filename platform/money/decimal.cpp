// Exact decimal arithmetic on a 128-bit mantissa.
#include "platform/money/decimal.h"

#include <algorithm>
#include <charconv>

namespace nax {
namespace {

// Entry n is 10 to the n. From 10^19 on the values exceed a 64-bit literal, so they are built as
// 128-bit products.
constexpr int128 kPow10[] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
    int128(1000000000000000000LL) * 10,
    int128(1000000000000000000LL) * 100,
    int128(1000000000000000000LL) * 1000,
    int128(1000000000000000000LL) * 10000,
    int128(1000000000000000000LL) * 100000,
    int128(1000000000000000000LL) * 1000000,
    int128(1000000000000000000LL) * 10000000,
    int128(1000000000000000000LL) * 100000000,
    int128(1000000000000000000LL) * 1000000000,
    int128(1000000000000000000LL) * 10000000000LL,
    int128(1000000000000000000LL) * 100000000000LL,
    int128(1000000000000000000LL) * 1000000000000LL,
    int128(1000000000000000000LL) * 10000000000000LL,
    int128(1000000000000000000LL) * 100000000000000LL,
    int128(1000000000000000000LL) * 1000000000000000LL,
    int128(1000000000000000000LL) * 10000000000000000LL,
    int128(1000000000000000000LL) * 100000000000000000LL,
    int128(1000000000000000000LL) * 1000000000000000000LL,
};
// The last index of the table; pow10() relies on it for its bounds check, so the two must change
// together.
constexpr int kMaxPow = 36;

int128 pow10(int n) {
  if (n < 0 || n > kMaxPow) throw DecimalError("decimal exponent out of range");
  return kPow10[n];
}

// Signed overflow is undefined in C++, so the builtin detects it and the caller gets a
// DecimalError rather than a wrapped amount.
int128 mulChecked(int128 a, int128 b) {
  int128 r;
  if (__builtin_mul_overflow(a, b, &r)) throw DecimalError("decimal overflow");
  return r;
}

int128 addChecked(int128 a, int128 b) {
  int128 r;
  if (__builtin_add_overflow(a, b, &r)) throw DecimalError("decimal overflow");
  return r;
}

// a / b rounded by rule (b > 0 or b < 0, never 0).
int128 divRound(int128 a, int128 b, Rounding rule) {
  int128 q = a / b;
  int128 r = a % b;
  if (r == 0 || rule == Rounding::Truncate) return q;
  int128 ar = r < 0 ? -r : r;
  int128 ab = b < 0 ? -b : b;
  // The quotient is already cut toward zero, so a remainder of half the divisor or more moves it
  // one step away from zero, in the direction of the true sign. -2345 / 10 gives -234 with
  // remainder -5, then -235.
  if (ar * 2 >= ab) q += ((a < 0) != (b < 0)) ? -1 : 1;
  return q;
}

std::string int128ToString(int128 v) {
  if (v == 0) return "0";
  // Values that fit 64 bits take the short way through to_chars; the loop below serves the wider
  // ones.
  if (v >= INT64_MIN && v <= INT64_MAX) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    return std::string(buf, res.ptr);
  }
  bool neg = v < 0;
  std::string s;
  // Work on negative values so the most negative number is safe.
  int128 n = neg ? v : -v;
  while (n != 0) {
    int digit = static_cast<int>(-(n % 10));
    s.push_back(static_cast<char>('0' + digit));
    n /= 10;
  }
  if (neg) s.push_back('-');
  std::reverse(s.begin(), s.end());
  return s;
}

}  // namespace

Decimal Decimal::fromMantissa(int128 mantissa, int scale) {
  Decimal d;
  d.m_ = mantissa;
  d.scale_ = scale;
  // A negative scale stands for trailing zeros of a whole number and is multiplied out, so a
  // stored scale is not negative: mantissa 13 with scale -2 becomes 1300 with scale 0. Throws when
  // the result does not fit.
  if (scale < 0) {
    d.m_ = mulChecked(mantissa, pow10(-scale));
    d.scale_ = 0;
  }
  d.normalize();
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view t) {
  size_t i = 0, n = t.size();
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  while (n > i && (t[n - 1] == ' ' || t[n - 1] == '\t')) --n;
  if (i == n) return std::nullopt;
  bool neg = false;
  if (t[i] == '-' || t[i] == '+') {
    neg = t[i] == '-';
    ++i;
  }
  int128 m = 0;
  int scale = 0;
  bool digits = false, point = false;
  // A comma only ever groups thousands: the first group holds one to three
  // digits and does not start with 0, every later one exactly three, and
  // none comes after the point. Here most people write the decimal comma,
  // so "12,50" must never read as 1250: anything else with a comma is no
  // number at all.
  int leading = 0;   // digits before the point, while no comma has come
  int group = -1;    // digits since the last comma; -1 before the first
  bool leadingZero = false;
  // True when no comma has come or the last group holds exactly three digits. Asked wherever a
  // group can end: at the point, at the exponent and at the end of the text.
  auto groupsClosed = [&] { return group < 0 || group == 3; };
  for (; i < n; ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      // The sign is applied at the very end, so the digits gather as a positive mantissa; one too
      // large for 128 bits is refused, not rounded.
      int128 next;
      if (__builtin_mul_overflow(m, 10, &next) || __builtin_add_overflow(next, c - '0', &next))
        return std::nullopt;
      m = next;
      if (!point) {
        if (group >= 0) {
          if (++group > 3) return std::nullopt;
        } else {
          if (leading == 0) leadingZero = c == '0';
          ++leading;
        }
      }
      digits = true;
      if (point) ++scale;
    } else if (c == '.' && !point) {
      if (!groupsClosed()) return std::nullopt;
      point = true;
    } else if (c == ',' && !point) {
      // The first comma needs one to three digits before it, the first of them not 0. "1234,5" and
      // "0,500" stop here, while "12,50" passes and fails at the end, its group holding only two
      // digits.
      if (group < 0 && (leading == 0 || leading > 3 || leadingZero)) return std::nullopt;
      if (group >= 0 && group != 3) return std::nullopt;
      group = 0;
    } else if ((c == 'e' || c == 'E') && digits) {
      if (!groupsClosed()) return std::nullopt;
      // Exponent form, as some engines print large or tiny numbers.
      std::string_view rest = t.substr(i + 1, n - i - 1);
      if (rest.empty()) return std::nullopt;
      bool eneg = false;
      size_t k = 0;
      if (rest[0] == '-' || rest[0] == '+') {
        eneg = rest[0] == '-';
        k = 1;
      }
      if (k >= rest.size()) return std::nullopt;
      int e = 0;
      for (; k < rest.size(); ++k) {
        if (rest[k] < '0' || rest[k] > '9' || e > 100) return std::nullopt;
        e = e * 10 + (rest[k] - '0');
      }
      // The exponent just moves the scale: "1.5e3" has mantissa 15 and scale 1, which becomes -2,
      // and fromMantissa() makes it 1500.
      scale += eneg ? e : -e;
      break;
    } else {
      return std::nullopt;
    }
  }
  if (!digits || !groupsClosed()) return std::nullopt;
  // Powers and products throw when out of range; caught here so that the answer of parse() stays
  // nullopt for such input.
  try {
    if (scale > kMaxPow) {
      // More places than we can hold: round them away.
      int drop = scale - kMaxScale;
      if (drop > kMaxPow) return Decimal();
      m = divRound(m, pow10(drop), Rounding::HalfAwayFromZero);
      scale = kMaxScale;
    }
    return fromMantissa(neg ? -m : m, scale);
  } catch (const DecimalError&) {
    return std::nullopt;
  }
}

Decimal::Decimal(std::string_view text) {
  auto d = parse(text);
  if (!d) throw DecimalError("not a number: '" + std::string(text) + "'");
  *this = *d;
}

// Gives equal values one form: 12.50 is held as 125 with scale 1, and zero has scale 0. Only
// decimals are dropped, so 1200 keeps its zeros. fromMantissa() calls this, and the arithmetic
// operators build their results through it.
void Decimal::normalize() {
  if (m_ == 0) {
    scale_ = 0;
    return;
  }
  if (scale_ == 0) return;
  // Most amounts fit 64 bits, whose division by ten is a multiplication;
  // a 128-bit one is a library call.
  if (m_ >= INT64_MIN && m_ <= INT64_MAX) {
    long long v = static_cast<long long>(m_);
    int s = scale_;
    while (s > 0 && v % 10 == 0) {
      v /= 10;
      --s;
    }
    m_ = v;
    scale_ = s;
    return;
  }
  while (scale_ > 0 && m_ % 10 == 0) {
    m_ /= 10;
    --scale_;
  }
}

Decimal Decimal::round(int places, Rounding rule) const {
  // Nothing to round. The value comes back as it is, not padded: padding is the work of
  // str(places).
  if (places >= scale_) return *this;
  int drop = scale_ - places;
  if (drop > kMaxPow) return Decimal();
  // Negative places work the same way: 1250 at -2 drops two digits, 1250 / 100 rounds to 13, and
  // fromMantissa() turns scale -2 back into 1300.
  int128 q = divRound(m_, pow10(drop), rule);
  return fromMantissa(q, places);
}

long long Decimal::toInteger() const {
  // Integer division cuts toward zero, so -2.7 gives -2.
  int128 q = scale_ == 0 ? m_ : m_ / pow10(scale_);
  if (q > INT64_MAX || q < INT64_MIN) throw DecimalError("decimal too large for an integer");
  return static_cast<long long>(q);
}

std::string Decimal::str() const {
  std::string digits = int128ToString(m_ < 0 ? -m_ : m_);
  if (scale_ > 0) {
    // Values below 1 need zeros in front so that a digit stands before the point: mantissa 5 with
    // scale 2 goes "5", "005", "0.05".
    if (static_cast<int>(digits.size()) <= scale_)
      digits.insert(0, static_cast<size_t>(scale_ - static_cast<int>(digits.size()) + 1), '0');
    digits.insert(digits.size() - static_cast<size_t>(scale_), ".");
  }
  return m_ < 0 ? "-" + digits : digits;
}

std::string Decimal::str(int places) const {
  // Padded in the text, not in the mantissa: a value of 38 digits padded
  // to more places would overflow the mantissa.
  Decimal r = round(places);
  // The sign is taken after rounding, so -0.004 at two places prints "0.00" without a minus.
  bool neg = r.m_ < 0;
  std::string digits = int128ToString(neg ? -r.m_ : r.m_);
  // normalize() may have dropped decimals, which come back here: 2.5 at two places goes "25",
  // "250", "2.50". Zero is left to the padding in front, which turns "0" into "000" and then
  // "0.00".
  if (places > r.scale_ && r.m_ != 0) digits.append(static_cast<size_t>(places - r.scale_), '0');
  if (places > 0) {
    if (static_cast<int>(digits.size()) <= places)
      digits.insert(0, static_cast<size_t>(places - static_cast<int>(digits.size()) + 1), '0');
    digits.insert(digits.size() - static_cast<size_t>(places), ".");
  }
  return neg ? "-" + digits : digits;
}

std::string Decimal::formatted(int places) const {
  std::string s = str(places);
  bool neg = !s.empty() && s[0] == '-';
  // The minus must go before grouping: counted as a character it would turn "-123" into "-,123".
  if (neg) s.erase(0, 1);
  size_t point = s.find('.');
  size_t intEnd = point == std::string::npos ? s.size() : point;
  std::string out;
  for (size_t i = 0; i < intEnd; ++i) {
    // A comma goes where the digits still to come are a multiple of three: in 1234567 before the
    // digits at 1 and 4.
    if (i > 0 && (intEnd - i) % 3 == 0) out.push_back(',');
    out.push_back(s[i]);
  }
  out += s.substr(intEnd);
  return neg ? "-" + out : out;
}

Decimal& Decimal::operator+=(const Decimal& o) {
  // Both mantissas are brought to the larger scale first: 1.5 + 0.25 becomes 150 + 25 = 175 with
  // scale 2. An overflow throws before *this is assigned, so the old value stays.
  int s = std::max(scale_, o.scale_);
  int128 a = mulChecked(m_, pow10(s - scale_));
  int128 b = mulChecked(o.m_, pow10(s - o.scale_));
  *this = fromMantissa(addChecked(a, b), s);
  return *this;
}

Decimal& Decimal::operator-=(const Decimal& o) { return *this += -o; }

Decimal& Decimal::operator*=(const Decimal& o) {
  int128 m;
  int s = scale_ + o.scale_;
  if (__builtin_mul_overflow(m_, o.m_, &m)) {
    // Shed decimals of the wider operand until the product fits.
    Decimal a = *this, b = o;
    while (true) {
      // Only decimals may be given up. With both operands whole, any further cut would change the
      // integer part, so the product is refused.
      if (a.scale_ == 0 && b.scale_ == 0) throw DecimalError("decimal overflow");
      if (a.scale_ >= b.scale_)
        a = a.round(a.scale_ - 1);
      else
        b = b.round(b.scale_ - 1);
      if (!__builtin_mul_overflow(a.m_, b.m_, &m)) {
        s = a.scale_ + b.scale_;
        break;
      }
    }
  }
  *this = fromMantissa(m, s);
  // A product's scale is the sum of both scales, so it can pass kMaxScale even without an
  // overflow; the excess is rounded half away from zero.
  if (scale_ > kMaxScale) *this = round(kMaxScale);
  return *this;
}

Decimal& Decimal::operator/=(const Decimal& o) {
  if (o.m_ == 0) throw DecimalError("division by zero");
  // Result places: kMaxScale, fewer when the scaled dividend would overflow.
  int target = kMaxScale;
  while (true) {
    // The power of ten that leaves the quotient with `target` places. 1.5 / 0.25: shift is 18 + 2
    // - 1 = 19, and 15 * 10^19 / 25 = 6 * 10^18 at 18 places, normalized to 6.
    int shift = target + o.scale_ - scale_;
    // Taken afresh on each pass, since a multiplication that overflowed has left a wrapped value
    // behind.
    int128 a = m_;
    int128 b = o.m_;
    bool ok = true;
    if (shift >= 0) {
      if (shift > kMaxPow || __builtin_mul_overflow(a, pow10(shift), &a)) ok = false;
    } else {
      // When the dividend has more places than the result needs, the divisor is scaled up instead,
      // so no digit is lost before the one rounding.
      if (-shift > kMaxPow || __builtin_mul_overflow(b, pow10(-shift), &b)) ok = false;
    }
    if (ok) {
      *this = fromMantissa(divRound(a, b, Rounding::HalfAwayFromZero), target);
      return *this;
    }
    if (--target < 0) throw DecimalError("decimal overflow");
  }
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  // Equal scales compare by mantissa alone, with no multiplication that could overflow.
  if (a.scale_ == b.scale_) return a.m_ < b.m_ ? -1 : (a.m_ > b.m_ ? 1 : 0);
  // Signs settle it before any scaling, so from here on both values have the same sign, and
  // neither is zero, as two zeros share scale 0 and were answered above.
  if (a.sign() != b.sign()) return a.sign() < b.sign() ? -1 : 1;
  int s = std::max(a.scale_, b.scale_);
  int128 x, y;
  // One of the two already has scale s and is multiplied by 1, so at most one can overflow.
  bool ox = __builtin_mul_overflow(a.m_, pow10(s - a.scale_), &x);
  bool oy = __builtin_mul_overflow(b.m_, pow10(s - b.scale_), &y);
  if (ox || oy) {
    // The one that overflowed when scaled up is the larger in magnitude.
    int mag = ox ? 1 : -1;
    // Among negatives the larger magnitude is the smaller value, hence the flipped answer.
    return a.sign() > 0 ? mag : -mag;
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace nax
