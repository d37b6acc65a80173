#include "kernel/number_format.h"

#include <algorithm>

namespace nax {
namespace {

struct Parts {
  bool negative = false;
  std::string whole;  // digits, at least "0"
  std::string frac;   // exactly the decimals asked
};

Parts split(const Decimal& n, int decimals) {
  Parts p;
  std::string s = n.round(decimals).str(decimals);
  if (!s.empty() && s[0] == '-') {
    p.negative = true;
    s.erase(0, 1);
  }
  auto dot = s.find('.');
  p.whole = dot == std::string::npos ? s : s.substr(0, dot);
  p.frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  if (p.whole.empty()) p.whole = "0";
  // A value that rounds to zero shows no sign.
  if (p.whole.find_first_not_of('0') == std::string::npos && p.frac.find_first_not_of('0') == std::string::npos)
    p.negative = false;
  return p;
}

}  // namespace

std::string formatField(const Decimal& n, int width, int decimals) {
  if (width <= 0) return "";
  for (int d = std::max(decimals, 0); d >= 0; --d) {
    Parts p = split(n, d);
    std::string s = (p.negative ? "-" : "") + p.whole + (d > 0 ? "." + p.frac : "");
    if (static_cast<int>(s.size()) <= width) return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
  }
  return std::string(static_cast<size_t>(width), '*');
}

std::string formatPicture(const Decimal& n, std::string_view picture) {
  std::string_view pic = picture;
  if (!pic.empty() && pic[0] == '@') {
    auto sp = pic.find(' ');
    pic = sp == std::string_view::npos ? std::string_view() : pic.substr(sp + 1);
  }
  if (pic.find_first_of("9#") == std::string_view::npos) return n.str();
  auto dot = pic.find('.');
  std::string_view intPic = dot == std::string_view::npos ? pic : pic.substr(0, dot);
  std::string_view decPic = dot == std::string_view::npos ? std::string_view() : pic.substr(dot + 1);
  int decimals = static_cast<int>(std::count_if(decPic.begin(), decPic.end(), [](char c) { return c == '9' || c == '#'; }));
  Parts p = split(n, decimals);

  std::string out(intPic.size(), ' ');
  int next = static_cast<int>(p.whole.size()) - 1;  // next digit to place, from the right
  // A leading zero whole part shows as one "0" in the units place.
  bool zeroWhole = p.whole == "0";
  int lastDigitPos = -1;
  for (int k = static_cast<int>(intPic.size()) - 1; k >= 0; --k) {
    char c = intPic[static_cast<size_t>(k)];
    if (c == '9' || c == '#') {
      if (next >= 0 && !(zeroWhole && lastDigitPos >= 0)) {
        out[static_cast<size_t>(k)] = p.whole[static_cast<size_t>(next--)];
        lastDigitPos = k;
      }
    } else if (c == ',') {
      out[static_cast<size_t>(k)] = next >= 0 && !zeroWhole ? ',' : ' ';
    } else {
      out[static_cast<size_t>(k)] = c;
    }
  }
  bool overflow = next >= 0 && !zeroWhole;
  if (p.negative) {
    int slot = lastDigitPos - 1;
    while (slot >= 0 && out[static_cast<size_t>(slot)] != ' ') --slot;
    if (slot < 0) overflow = true;
    else out[static_cast<size_t>(slot)] = '-';
  }
  if (dot != std::string_view::npos) {
    out += '.';
    size_t f = 0;
    for (char c : decPic) out += (c == '9' || c == '#') ? p.frac[f++] : c;
  }
  if (overflow) return std::string(out.size(), '*');
  return out;
}

}  // namespace nax
