// Fixed-width texts as the database's char(n) columns hold them: cut and
// padded by characters, not bytes, so that an accented letter is never split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nax::common {

// The first `chars` characters of a UTF-8 text.
inline std::string cutChars(std::string_view s, std::size_t chars) {
  std::size_t i = 0, n = 0;
  while (i < s.size()) {
    if (n == chars) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = s.size() - i;
    i += len;
    ++n;
  }
  return std::string(s.substr(0, i));
}

// Characters of a UTF-8 text.
inline std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A text cut to `width` characters and padded with blanks to that width.
inline std::string fixedWidth(std::string_view s, std::size_t width) {
  std::string out = cutChars(s, width);
  std::size_t n = charCount(out);
  if (n < width) out.append(width - n, ' ');
  return out;
}

// A text right-aligned in `width` characters: blanks before it up to the
// width; a longer text is kept whole, never cut.
inline std::string rightAligned(std::string_view s, std::size_t width) {
  const std::size_t n = charCount(s);
  std::string out(n < width ? width - n : 0, ' ');
  out += s;
  return out;
}
// A whole number right-aligned in `width` characters; a longer number is
// written whole.
inline std::string rightAligned(long long v, std::size_t width) { return rightAligned(std::to_string(v), width); }

// The LIKE pattern of a name filter of a list `width` characters wide: the
// filter cut to the width, its trailing blanks dropped, then "%" up to the
// width. Leading blanks stay, and the "%" and "_" a user types keep their
// meaning. The pattern always travels as a bound value.
inline std::string nameFilterPattern(std::string_view filter, std::size_t width) {
  std::string kept = cutChars(filter, width);
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept + std::string(width - charCount(kept), '%');
}

// A key that a smallint column can hold; any other value has no row, and
// must not reach the engine, which refuses it as an error.
inline bool fitsSmallint(long long v) { return v >= -32768 && v <= 32767; }
inline bool fitsInteger(long long v) { return v >= -2147483648LL && v <= 2147483647LL; }

}  // namespace nax::common
