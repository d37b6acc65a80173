// A total written in Spanish words, as printed documents carry it:
// "ciento quince con  0/100." (two blanks before a one-digit fraction).
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax {

// Lower case, "millon, " and "billon, " without accent.
std::string xLetra(const Decimal& numero);
// Lower case with the accented million and billion words in code page 850
// (the byte 0xA2 for the o), for the character printers; the text goes into
// retorno and the function answers true.
bool xLetter(const Decimal& numero, std::string& retorno);
// Capitals, except the joining "y ", " con " and "/100.".
bool xUpperLetter(const Decimal& numero, std::string& retorno);

}  // namespace nax
