// What the change-of-credit screen reads and works out: the account's
// credit figures beside its habilitation and grade, both owed amounts, the
// user's right and key level, and the preview of the retention ceiling of
// each basis.
#pragma once

#include <string>

#include "platform/money/decimal.h"
#include "terminal/grade_credit.h"

namespace nax::terminal {

// The right the change of credit rests on: menu 115, option 99.
inline constexpr int kCreditChangeMenu = 115, kCreditChangeOption = 99;

struct CreditChangeView {
  // Read when the screen opens and kept until it closes.
  int user = 0;
  bool mayChange = false;       // RIGHTS holds 115/99 for the user
  int keyLevel = 0;             // PGetKey
  Decimal owedStored;           // DeudAdeuda
  Decimal owedRecomputed;       // PAdeuGlobal
  Decimal availableGlobal;      // DeudCredMN - DeudAdeuda
  std::string creditBasis;      // DeudCredxG
  std::string ceilingBasis;     // DeudTRetxG
  std::string statusText;       // PDescStatus of DeudSusp
  Decimal gradeCeiling;         // GradTope
  Decimal habilitationPct;      // HabiTopeRe
  int closingPct = 0;           // CierTopePc
  // Read again at each re-read.
  bool found = false;
  int account = 0;
  std::string name;
  int accountKey = 0;           // DeudKey
  int habilitation = 0, area = 0, grade = 0;
  std::string habilitationName, gradeName;
  GradeBounds bounds;
  Decimal availableMonth;       // DeudWindow
  Decimal monthlyCredit;        // DeudWindMN: also the base of the percentages
  Decimal globalCredit;         // DeudCredMN
};

// Everything the screen reads when it opens.
void openCreditChangeView(int account, CreditChangeView& view);
// The figures of the re-read (F5, a confirmation without "S").
void rereadCreditChangeView(int account, CreditChangeView& view);

// The ceiling shown for a basis: "S" the grade's, "H" and "C" the
// percentages of the stored monthly credit, "N" (and anything else) the
// amount in the field. Not rounded.
Decimal ceilingPreview(const std::string& basis, const CreditChangeView& view, const Decimal& inField);

// Whether the user may confirm a change: the right 115/99 and a key level
// not below the account's.
bool mayConfirmCreditChange(const CreditChangeView& view);

}  // namespace nax::terminal
