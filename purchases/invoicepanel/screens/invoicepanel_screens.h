// The purchase invoice and credit-note panel and the transactions it
// opens, each a plain call that returns when its form closes and hands
// every by-reference parameter back; and the links to the screens of other
// subsystems that the panel reaches. The confirmation goes through the
// purchase confirmation driver (purchases/driver).
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::purchases::invoicepanel::screens {

using nax::Decimal;

// "Facturas y Notas de Crédito": one purchase invoice or credit note with
// its lines, texts, size grid, bonuses, header edit and confirmation.
void WvrkCFactur(std::string& type, int& number, int& supplier);

// The line transaction: "INS" a new line, "UPD" line `line`; step comes
// back +1 (Siguiente), -1 (Anterior) or 0 (closed).
void tfclin(std::string& type, int& number, int& supplier, int& line, const std::string& mode, int& step);
// The header transaction: issue date, discounts, depot and notes.
void tfcre(std::string& type, int& number, int& supplier);
// The texts of one line; the header's two counters come back.
void tclintx(std::string& type, int& number, int& supplier, int& line, int& lastLine, int& lastText, int limit);
// The quantities per variant of the master product, written as new lines
// at the current line's price and VAT code.
void wcuadro(Decimal& master, Decimal& quantity, Decimal& price, std::string& type, int& number, int& supplier,
             int& line, int& vatCode, int& lastLine);
// A bonus quantity of the line, written as a line at price 0.
void wbonificar(std::string& type, int& number, int& supplier, int& line);
// The due dates an invoice is confirmed with; once stored, the
// confirmation driver runs with the control code. Esc confirms nothing.
void tvrkcvenci(std::string& type, int& number, int& supplier, int& controlCode);

// The screens of other subsystems that the panel opens. Only the program's
// links (apps/program/program_links.cpp) fill them; an action whose link is
// empty says "Función no disponible en esta versión".
struct InvoicePanelLinks {
  // The associated document's header, the line's size grid (read only),
  // the document's due dates and the product's yearly flow.
  std::function<void(std::string& type, int& number, int& supplier)> WcVerCab;
  std::function<void(Decimal& master, std::string& type, int& number, int& supplier, int& line)> WVerCuadro;
  std::function<void(std::string& type, int& number, int& supplier)> WcVerVenc;
  std::function<void(Decimal& product)> WAnioProd;
};
InvoicePanelLinks& invoicePanelLinks();

}  // namespace nax::purchases::invoicepanel::screens
