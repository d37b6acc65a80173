// The posting steps that the confirmation driver runs after its gate: the
// refund's own instalment row, the customer balance, the automatic
// cancellation document and the sales journal entry. Only the program's
// links (apps/program/program_links.cpp) fill these slots; while a slot the
// driver needs is empty, the driver stops at the gate with "Función no
// disponible en esta versión" and posts nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::confirm {

struct PostingLinks {
  // One instalment row of the affected document, or the application of the
  // document's amount to it. The amount is in-out: a capped amount comes
  // back. A refund's call: its own type and number twice, its DocuFchEmi,
  // minus its DocuPend, profile 0, a type of three blanks, an empty date.
  std::function<void(const std::string& affectedType, int affectedNumber, const std::string& type, int number,
                     const Date& dueDate, Decimal& amount, int profile, const std::string& vencTipo,
                     const Date& fallbackDate)>
      PVencim;
  // The customer's balance, credit window and trace note after the document.
  std::function<void(const std::string& type, int number)> PSaldos;
  // The automatic cancellation document: with a cancellation number of 0 it
  // is created and its type and number come back.
  std::function<void(const std::string& type, int number, std::string& cancelType, int& cancelNumber)> PCCDO;
  // The sales journal entry of the document; it commits at its end.
  std::function<void(const std::string& type, int number)> PAsiVen2;
};
PostingLinks& postingLinks();

}  // namespace nax::sales::confirm
