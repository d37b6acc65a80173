// The decision of the supplier invoice number prompt: a number that no
// FCRE of the supplier bears is accepted; a confirmed FCRE's, or one a
// confirmed credit note names, is refused; an unconfirmed FCRE may be
// deleted with its unconfirmed credit notes, which frees the number.
#pragma once

namespace nax::purchases::assembly {

inline constexpr const char* kNumberMissingText = "Debe Indicarse un Número de Factura";

// 'CONFIRMAR' on the typed number: true when it is accepted. `ok` follows
// the prompt's flag (1 on entry, 0 once an FCRE of the number is found).
bool confirmInvoiceNumber(int supplier, int number, int& ok);

}  // namespace nax::purchases::assembly
