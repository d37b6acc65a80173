// The purchase invoice and credit-note panel and the transactions it
// opens, each a plain call that returns when its form closes and hands
// every by-reference parameter back. The confirmation goes through the
// purchase confirmation driver (purchases/driver); the associated header,
// the size grid, the due dates and the product's flow are the viewers'
// below the panel.
#pragma once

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

}  // namespace nax::purchases::invoicepanel::screens
