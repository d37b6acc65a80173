// The automatic account of a numbered posting purpose (CONAUT); purpose 29
// gives new subfamilies their consumption account.
#pragma once

#include "platform/money/decimal.h"

namespace nax::products::selection {

// The Cod_imputa of the CONAUT row with Con_pre 0 and ConNroPant
// `purpose`, read without a lock; 0 when there is none. Rows of another
// Con_pre never count.
void PTraImPC(int purpose, Decimal& account);

}  // namespace nax::products::selection
