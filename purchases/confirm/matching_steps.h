// What the two matchings share below their public procedures
// (order_matching.h): the invoiced quantities of an order's lines under its
// header's lock, and the order a document names. Only the matching's own
// sources include it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/decimal.h"

namespace nax::purchases::confirm::matching {

// The invoiced quantities of some lines of one document (an order adds
// them, another document stores them), and an order's status from all its
// lines then: the header under its lock once, one write per line, one
// reading of the order's lines and one status write. Commits nothing.
// Answers 0 (also without such a document at status 0 or above), or the
// code of the lock or write that failed, with everything pending rolled
// back.
NAX_EXAMINED int invoiceLines(const std::string& type, int number, int supplier,
                              const std::vector<std::pair<int, nax::Decimal>>& quantities);

// The named order: the affected document, followed for at most three
// further headers until a type beginning "ORDC".
void namedOrderOf(std::string& walkedType, int& walkedNumber, int supplier);

}  // namespace nax::purchases::confirm::matching
