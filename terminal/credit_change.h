// The change of a member's credit limits: the new monthly and global
// credit with their credit basis codes, the statement window moved by the
// change of the monthly credit, the global credit of the grade where it
// applies, the retention ceiling from its basis, and the member audit lines
// of what changed.
//
// Everything is written under the account row's lock, before the first
// audit line commits and releases it, and the window moves by a relative
// update: a balance that another station posts meanwhile is never lost.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// An amount of an audit text: two decimals right-aligned in 12 characters.
std::string auditAmount(const Decimal& amount);

// The values a change of credit writes, worked out from what the account
// held: the pure part of PvrkCreCl.
struct CreditChangeInput {
  Decimal monthlyCredit;        // the new DeudWindMN
  Decimal globalCredit;         // the new DeudCredMN, as handed over
  std::string creditBasis;      // DeudCredxG: "S" or "N"
  std::string ceilingBasis;     // DeudTRetxG: "S", "N", "H" or "C"
  Decimal ownCeiling;           // the ceiling of basis "N"
};

struct CreditAccount {
  Decimal window, monthlyCredit, globalCredit, ceiling;  // as stored
  int grade = 0;
  Decimal gradeCeiling;         // GradTope of the habilitation's area and the grade
  Decimal habilitationPct;      // HabiTopeRe
  int closingPct = 0;           // CierTopePc
};

struct CreditChangeResult {
  Decimal window;               // the new DeudWindow
  Decimal windowDifference;     // what the window moves by
  Decimal globalCredit;         // the new DeudCredMN
  bool gradeRecomputed = false; // the global credit came from the grade
  Decimal ceiling;              // the retention ceiling, unrounded
  bool ceilingChanged = false;
  std::vector<std::string> auditLines;  // in the order they are written
};

// The retention ceiling of a basis: "N" (and any unknown code) the amount
// given, "S" the grade's ceiling (the previous one on the 'PILU' site),
// "H" and "C" the habilitation's and the closing code's percentage of the
// monthly credit. Not rounded.
Decimal retentionCeiling(const std::string& basis, const Decimal& given, const Decimal& gradeCeiling,
                         const Decimal& habilitationPct, int closingPct, const Decimal& monthlyCredit,
                         const Decimal& previousCeiling, bool pilu);

// The change worked out; `gradeCredit` answers the global credit of the
// grade for the new monthly credit, `time` is the hh:mm:ss of the audit
// texts.
CreditChangeResult workOutCreditChange(const CreditAccount& account, const CreditChangeInput& in, bool pilu,
                                       const Decimal& gradeCreditValue, const std::string& time);

// Applies a change of credit to the account and commits. Without an
// account row nothing is written and `ceiling` keeps its value; otherwise
// `ceiling` comes back as the retention ceiling that applies after the
// change.
void PvrkCreCl(int account, const Decimal& monthlyCredit, const Decimal& globalCredit,
               const std::string& creditBasis, const std::string& ceilingBasis, Decimal& ceiling);

}  // namespace nax::terminal
