// XML cutting by plain text search, never by parsing: the cut-out text is a
// byte-for-byte slice of the input, so a signed fiscal document cut out of
// its envelope keeps its signature. Answers that come from outside are read
// with a real XML parser elsewhere; these helpers find elements in texts this
// system wrote or stored. Positions count from 1 in the rules; a missing
// element, occurrence or quote gives the empty text.
#pragma once

#include <string>
#include <string_view>

#include "platform/money/decimal.h"

namespace nax {

// The whole n-th element named clave, start tag through end tag. The form
// with attributes ("<clave ") is searched first, then "<clave>"; nested
// elements of the same name are taken in.
std::string gettoken(std::string_view texto, std::string_view clave, int ocurrencia = 1);
// The inner text of one element as gettoken returns it.
std::string getValue(std::string_view texto);
// The element limite (start tag written with attributes) that encloses the
// first occurrence of clave, nivel levels out.
std::string getEnvToken(std::string_view texto, std::string_view clave, std::string_view limite, int nivel = 1);
// The element limite around the n-th occurrence of clave, without regard to
// nesting.
std::string getNextToken(std::string_view texto, std::string_view clave, int ocurrencia,
                         std::string_view limite);
// The element closed by the n-th end tag after the first occurrence of clave.
std::string getOutToken(std::string_view texto, std::string_view clave, int dimension = 1);
// The quoted value after the first occurrence of clave ("name="), unquoted.
std::string getInToken(std::string_view texto, std::string_view clave);
// 1 plus the larger count of "<clave " and "<clave>" in the text.
int getDepth(std::string_view texto, std::string_view clave);
// The namespace prefix removed from the start and end tags of one element
// written without attributes.
std::string xCleanNS(std::string xml, std::string_view tag);
// Every declared namespace prefix removed from element tags.
std::string xCleanPrefixes(std::string xml);
// The texts found between tags, each followed by a blank.
std::string xCleanTags(std::string_view xml);
// The number in a display format ("999,999.99"), with the comma and the
// point exchanged: a decimal comma and a point between thousands.
std::string xtransform(const Decimal& nro, std::string_view fmt);

}  // namespace nax
