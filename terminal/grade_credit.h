// The global credit of a member whose credit follows the grade: the monthly
// credit times the grade's factor, held between the grade's bounds.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::terminal {

struct GradeBounds {
  int factor = 0;   // GradCredFa
  int minimum = 0;  // GradCredMi
  int maximum = 0;  // GradCredMa
};

// The bounds applied, lowest first: a product below the minimum becomes
// the minimum, otherwise one above the maximum becomes the maximum. Not
// rounded.
Decimal gradeCredit(const GradeBounds& grade, const Decimal& monthlyCredit);

// The audit text that records the global credit a change replaced.
std::string gradeCreditAuditText(const Decimal& previousGlobalCredit);

// The global credit of the grade (0 for a grade without a GRADOS row).
// With kind "M" and a result other than the previous global credit, a
// member audit line records the previous value (and commits the
// connection). Commits nothing else.
void PCalcDeuCrdMN(int grade, const Decimal& monthlyCredit, const Decimal& previousGlobalCredit, int account,
                   const std::string& kind, Decimal& globalCredit);

}  // namespace nax::terminal
