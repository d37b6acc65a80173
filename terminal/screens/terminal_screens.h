// The screens of the self-query terminal and member credit, each a modal
// call that returns when its screen closes and hands its parameter back.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"

namespace nax::terminal::screens {

// The member query screen: an identity number lists the accounts, Enter
// opens the credit screen. `sigue` comes back 7 after F12 ("Matar"),
// unchanged otherwise.
void WTesmira(int& sigue);

// "Crédito del Socio": one account's credit, closings and the way on to
// the projected retention report (F8), the flow (F10) and the change of
// credit (F9).
void WSocCred(int& account);

// "Flujo de Cuenta": the twelve-month flow of one account.
void WAnioCuenta(int& account);

// "Cambio de Crédito del Cliente": the change of a member's credit limits.
void WVRKCredCl(int& account);

// The projected retention report ("Retención Prevista") the credit screen
// prints: account, base date, scheduled and negotiable sections ("S"/"N")
// and the output ("PRN"). Without one installed the screen prints the
// retention's own RRetPrev; a test or another program may put its own.
using RetentionReport = std::function<void(int account, const Date& baseDate, const std::string& scheduled,
                                           const std::string& negotiable, const std::string& output)>;
void setRetentionReport(RetentionReport report);

}  // namespace nax::terminal::screens
