/*
 * Turns cell values into display text under a Picture, and gives cells the numeric reading and the
 * ordering. The Picture factories fill in only the fields their kind needs; format() then picks a
 * helper by the type the cell holds and, for numbers and dates, by the picture's kind.
 * compareCells() leans on cellDecimal() for numbers and on format() for whatever has no closer
 * comparison.
 */
#include "platform/screens/picture.h"

#include <limits>
#include <stdexcept>

#include <QString>

namespace nax::screens {
namespace {

// A comma goes in wherever the digits still to come are a multiple of three: "1234567" has seven,
// so commas fall before the second and fifth digits, giving "1,234,567". The sign is left out of
// the count, or "-123" would become "-,123".
std::string groupThousands(const std::string& digits) {
  // digits: an optional "-" followed by digits only.
  size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
  std::string out = digits.substr(0, start);
  size_t n = digits.size() - start;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[start + i]);
  }
  return out;
}

// Fills the mask from its right end, each '9' taking a digit and any other character copied as it
// is. With the mask "99/999", "1234" gives "1/234" and "234" gives "234", because the loop ends
// with the digits and the slash is not reached.
std::string masked(const std::string& number, const std::string& mask) {
  const bool negative = !number.empty() && number[0] == '-';
  const std::string digits = negative ? number.substr(1) : number;
  std::string out;
  long k = static_cast<long>(digits.size()) - 1;
  for (long i = static_cast<long>(mask.size()) - 1; i >= 0 && k >= 0; --i) {
    if (mask[static_cast<size_t>(i)] == '9')
      out.insert(out.begin(), digits[static_cast<size_t>(k--)]);
    else
      out.insert(out.begin(), mask[static_cast<size_t>(i)]);
  }
  // Digits beyond the mask are kept in front, not lost: "123456" under "99/999" gives "123/456".
  if (k >= 0) out.insert(0, digits.substr(0, static_cast<size_t>(k + 1)));
  return negative ? "-" + out : out;
}

std::string numberText(const Decimal& d, const Picture& p) {
  int places = p.kind == Picture::Kind::Integer ? 0 : p.decimals;
  // A digit mask takes precedence over the thousands separator.
  if (p.kind == Picture::Kind::Integer && !p.digitMask.empty()) return masked(d.str(0), p.digitMask);
  if (p.thousands) return d.formatted(places);
  return d.str(places);
}

std::string textCut(const std::string& s, const Picture& p) {
  if (p.width <= 0 && !p.upper) return s;
  // Width is counted in QString units, not UTF-8 bytes, so an accented letter such as "ó" counts
  // once and is not split by the cut.
  QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  // Capitals come before the cut because they can lengthen a text ("ß" becomes "SS").
  if (p.upper) q = q.toUpper();
  if (p.width > 0 && q.size() > p.width) q.truncate(p.width);
  return q.toStdString();
}

}  // namespace

std::string longestText(const Picture& p, int chars) {
  // The picture's own width wins; `chars` serves only when it has none.
  const int n = p.width > 0 ? p.width : chars;
  switch (p.kind) {
    case Picture::Kind::Date: return "00/00/0000";
    case Picture::Kind::DateTime: return "00/00/0000 00:00:00";
    case Picture::Kind::Integer:
      // One digit for each '9' of the mask, so masked() returns the whole pattern with its
      // separators.
      if (!p.digitMask.empty()) {
        std::string nines;
        for (char c : p.digitMask)
          if (c == '9') nines.push_back('9');
        return masked(nines, p.digitMask);
      }
      [[fallthrough]];
    case Picture::Kind::Decimal: return n > 0 ? std::string(static_cast<size_t>(n), '9') : std::string();
    case Picture::Kind::Text: break;
  }
  // Capitals in turn: a line of names as the tables store them.
  std::string out;
  // The alphabet restarts after Z, so 28 characters end in "AB".
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>('A' + i % 26));
  return out;
}

Picture Picture::text(int width, bool upper) {
  Picture p;
  p.kind = Kind::Text;
  p.width = width;
  p.upper = upper;
  return p;
}

Picture Picture::integer(bool thousands, int width) {
  Picture p;
  p.kind = Kind::Integer;
  p.thousands = thousands;
  p.width = width;
  return p;
}

Picture Picture::money(int width) { return decimal(2, true, width); }

Picture Picture::decimal(int places, bool thousands, int width) {
  Picture p;
  p.kind = Kind::Decimal;
  p.decimals = places;
  p.thousands = thousands;
  p.width = width;
  return p;
}

Picture Picture::mask(const std::string& digits) {
  Picture p;
  p.kind = Kind::Integer;
  p.digitMask = digits;
  // The width counts the mask's separators too: "99/999" is 6 wide.
  p.width = static_cast<int>(digits.size());
  return p;
}

Picture Picture::date(bool emptyBlank) {
  Picture p;
  p.kind = Kind::Date;
  p.emptyBlank = emptyBlank;
  return p;
}

Picture Picture::dateTime() {
  Picture p;
  p.kind = Kind::DateTime;
  return p;
}

// The type held by the cell decides first, so a text under a numeric picture is still shown as
// text.
std::string format(const Cell& value, const Picture& p) {
  using K = Picture::Kind;
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, db::Null>) {
          return "";
        } else if constexpr (std::is_same_v<T, long long>) {
          if (p.kind == K::Integer || p.kind == K::Decimal) return numberText(Decimal(v), p);
          if (p.thousands) return groupThousands(std::to_string(v));
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          if (p.kind == K::Integer || p.kind == K::Decimal) return numberText(v, p);
          return v.str();
        } else if constexpr (std::is_same_v<T, std::string>) {
          return textCut(v, p);
        } else if constexpr (std::is_same_v<T, db::Text>) {
          return textCut(v.value, p);
        } else if constexpr (std::is_same_v<T, Date>) {
          if (p.emptyBlank && v.empty()) return "";
          return v.dmy();
        } else {  // DateTime
          if (p.kind == K::Date) return v.date.dmy();
          // A timestamp without a date shows no time of day.
          if (v.date.empty()) return v.date.dmy();
          return v.date.dmy() + " " + v.hms();
        }
      },
      value);
}

// Null, dates and text that does not parse count as zero, so a caller cannot tell them from a real
// zero.
Decimal cellDecimal(const Cell& value) {
  if (auto* i = std::get_if<long long>(&value)) return Decimal(*i);
  if (auto* d = std::get_if<Decimal>(&value)) return *d;
  if (auto* s = std::get_if<std::string>(&value)) return Decimal::parse(*s).value_or(Decimal());
  return Decimal();
}

// Only a long long is read; any other type, a Decimal included, gives `otherwise`. A value outside
// the int range throws instead of being narrowed.
int cellInt(const Cell& value, int otherwise) {
  const auto* v = std::get_if<long long>(&value);
  if (!v) return otherwise;
  if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    throw std::out_of_range("the cell holds " + std::to_string(*v) + ", which does not fit an int");
  return static_cast<int>(*v);
}

// Returns -1, 0 or 1. Nulls come before every value and equal each other.
int compareCells(const Cell& a, const Cell& b) {
  bool an = std::holds_alternative<db::Null>(a), bn = std::holds_alternative<db::Null>(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  auto numeric = [](const Cell& c) {
    return std::holds_alternative<long long>(c) || std::holds_alternative<Decimal>(c);
  };
  // Integers and Decimals may meet in one column, so both are compared as Decimals.
  if (numeric(a) && numeric(b)) {
    Decimal x = cellDecimal(a), y = cellDecimal(b);
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  if (auto* da = std::get_if<Date>(&a)) {
    if (auto* db_ = std::get_if<Date>(&b)) return *da < *db_ ? -1 : (*db_ < *da ? 1 : 0);
  }
  if (auto* ta = std::get_if<DateTime>(&a)) {
    if (auto* tb = std::get_if<DateTime>(&b)) return *ta < *tb ? -1 : (*tb < *ta ? 1 : 0);
  }
  // Texts and mixed types are compared by their characters, so the text "10" comes before "9".
  std::string x = format(a, Picture()), y = format(b, Picture());
  int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace nax::screens
