// Deleting one line of an unconfirmed purchase document with the texts and
// delivery records filed under it. The header's totals, status and line
// counters stay as they are; the other lines keep their numbers.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::purchases::invoicepanel {

inline constexpr const char* kDeleteLineTitle = "Elimina Línea de Compras";
inline constexpr const char* kConfirmedLineText = "No se Puede Eliminar una Línea de un Comprobante Confirmado";
inline constexpr const char* kLineNotGrantedText =
    "Otro puesto tiene reservada la Línea: no se eliminó. Inténtelo de nuevo.";

// The question that names the line: the product as "999999 999 999" with
// its description, and the quantity in 11 characters with 3 decimals.
std::string deleteLineQuestion(const nax::Decimal& product, const std::string& description,
                               const nax::Decimal& quantity);

// ask "S" asks first; any other value deletes without asking. ask becomes
// "N" once the line is deleted. The question is asked before any lock is
// taken; then the line is locked, the header's status read again, and the
// texts, the delivery records and the line go in one transaction or not
// at all (a refused delete leaves all three). Commits on every path but
// one: a line whose lock is not granted is not taken for a deleted one;
// nothing stays pending and the person is told (kLineNotGrantedText).
void PcDelLin(const std::string& type, int number, int supplier, int line, std::string& ask);

}  // namespace nax::purchases::invoicepanel
