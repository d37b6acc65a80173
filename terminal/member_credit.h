// The figures of a member's credit screen: the account's credit limits,
// what is used of them, the retention ceiling with its basis and the
// current and next closing dates; the date of the projected retention
// report; and the tests the change of credit passes before it opens.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// An available amount of 10 or less shows in the warning colours.
bool lowAvailable(const Decimal& amount);

// "del Grado", "Propio", "de la Habilitación" or "del Cierre"; the empty
// text for another code.
std::string creditBasisText(const std::string& code);

struct MemberCredit {
  bool found = false;
  int account = 0;
  std::string name;
  std::string status;          // DeudSusp
  std::string ceilingBasis = "S";  // DeudTRetxG
  Decimal monthlyCredit;       // DeudWindMN
  Decimal availableMonth;      // DeudWindow
  Decimal globalCredit;        // DeudCredMN
  Decimal owed;                // DeudAdeuda
  Decimal availableGlobal;     // DeudCredMN - DeudAdeuda
  Decimal ceiling;             // DeudAdeuCa
};

// The account's credit row; an account without a row gives zeros, blanks
// and basis "S".
void loadMemberCredit(int account, MemberCredit& credit);

// The closing dates the screen shows, for `today`.
struct CreditClosings {
  Date current;  // "CA"
  Date next;     // "CP"
};
CreditClosings creditClosings(int account, const Date& today);

// The credit row and the closing dates for `today` together, as the screen
// opens: one read gives both, each as the two calls above give it.
void loadMemberCredit(int account, const Date& today, MemberCredit& credit, CreditClosings& closings);

// The base date of the projected retention report: the last day of the
// month before the previous closing ("CO") of the account for `today`.
Date retentionReportDate(int account, const Date& today);
Date monthEndBefore(const Date& closing);

// Why the change of credit does not open, or "" when it does: no account,
// no right 1132/15, or a status other than blank and "A".
std::string creditChangeRefusal(int account, bool mayChangeCredit, const std::string& status);

// The right the credit screen tests: menu 1132, option 15.
inline constexpr int kCreditMenu = 1132, kCreditOption = 15;

}  // namespace nax::terminal
