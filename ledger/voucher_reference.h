// The voucher reference that ties a journal line to its document: the type
// code in 7 characters, a blank, the number right-aligned in 7, a blank and
// the supplier or customer right-aligned in 6 (22 characters in all).
#pragma once

#include <string>

#include "common/fixed_text.h"

namespace nax::ledger {

// The ledger's texts right-align their numbers as every folder does.
using common::rightAligned;

inline std::string documentReference(const std::string& type, long long number, long long party) {
  return common::fixedWidth(type, 7) + " " + rightAligned(number, 7) + " " + rightAligned(party, 6);
}

}  // namespace nax::ledger
