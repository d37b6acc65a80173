// The amounts of the posting steps' notes and audit lines: right-aligned in
// their positions with two decimals, a longer one written whole.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::sales::posting {

inline std::string padLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// An amount with two decimals (half away from zero), right-aligned.
inline std::string rightAmount(const Decimal& v, std::size_t width) { return padLeft(v.round(2).str(2), width); }

}  // namespace nax::sales::posting
