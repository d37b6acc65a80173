// The screens and printouts of payroll retention, each a call that returns
// when its screen closes or its document is finished: the amount prompt,
// the projected retention view and its printout, and the "Retención
// Prevista" report of a member.
#pragma once

#include <functional>
#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention::screens {

// "Se requiere un Importe": asks an amount under `description`. `amount`
// comes in as the start value and, when above 0, the ceiling; it goes out
// as the confirmed amount, or 0 when the dialog was closed without
// confirming. The description comes back unchanged.
void WPideImp(std::string& description, Decimal& amount);
// The same, answering whether the amount was confirmed.
bool askAmount(std::string& description, Decimal& amount);

// "Ver Retención Prevista": the instalments a run would retain from a
// member, with their pending amount and interest in national currency.
// Every parameter comes back unchanged.
void WRetVen2(Date& retentionDate, int& habilitation, int& account, Decimal& rate, array& list, int& rows);

// The printout of the same rows and totals ("Emite retención prevista"):
// output "PRN" the printer, "FIL" a PDF file, any other value the preview.
void Pretven2(Date& retentionDate, int& habilitation, int& account, Decimal& rate, array& list, int& rows,
              std::string& output);

// "Retención Prevista" of a member for a retention date: "S" in
// `scheduled` / `negotiable` adds the scheduled and negotiable instalments
// of the next month end; output as Pretven2's.
void RRetPrev(int account, const Date& retentionDate, const std::string& scheduled, const std::string& negotiable,
              const std::string& output);

// The generation's confirmation window: the status line shows `text`; Esc
// within `seconds` stops (false), any other key goes on at once, and
// without a key the generation goes on.
bool confirmationWindow(const std::string& text, int seconds);

// The panels of higher subsystems that these screens open. Only the
// program's links (apps/program/program_links.cpp) fill them; an action
// whose link is empty does nothing.
struct RetentionScreenLinks {
  // The view's Vencim: "Ver Vencimientos" of a row's document.
  std::function<void(std::string& docType, int& docNumber)> WVerVenc;
};
RetentionScreenLinks& retentionScreenLinks();

}  // namespace nax::retention::screens
