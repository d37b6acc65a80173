// The voucher reference that ties a journal line to its document: the type
// code in 7 characters, a blank, the number right-aligned in 7, a blank and
// the supplier or customer right-aligned in 6 (22 characters in all).
#pragma once

#include <string>

#include "common/fixed_text.h"

namespace nax::ledger {

// A whole number right-aligned in `width` characters; a longer number is
// written whole.
inline std::string rightAligned(long long v, std::size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

inline std::string documentReference(const std::string& type, long long number, long long party) {
  return common::fixedWidth(type, 7) + " " + rightAligned(number, 7) + " " + rightAligned(party, 6);
}

}  // namespace nax::ledger
