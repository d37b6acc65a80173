// A subfamily's changed sales account carried into the price lists of its
// products: the rows that still hold the former account take the new one.
#pragma once

#include "platform/money/decimal.h"

namespace nax::products::selection {

// Asks "Modifica Imputación en Listas de Precios" (Sí, No, Cancelar; No
// preselected). On Sí, every PRODPR row of a product of family `family`
// and subfamily `subfamily` whose Lista_impu is `oldAccount` takes
// `newAccount`, row by row with the status line telling which; Esc stops
// the run, asked with nothing held, and keeps the rows reached before it.
// A row another station changed in the meantime is left alone. Rows whose
// update failed keep the old account and are told, counted, in one message
// at the end. Whatever the answer, the connection is committed before the
// question, so that it is read with nothing held.
void PImpuPr(int family, int subfamily, const Decimal& oldAccount, const Decimal& newAccount);

}  // namespace nax::products::selection
