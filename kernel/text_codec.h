// UTF-8 inside the program; Latin-1 (Windows 1252 for its printable range)
// at the edges that need it: table files, character printers.
#pragma once

#include <string>
#include <string_view>

namespace nax {

// Characters outside Latin-1 become "?".
std::string utf8ToLatin1(std::string_view s);
std::string latin1ToUtf8(std::string_view s);
// The number of characters of a UTF-8 text.
size_t utf8Length(std::string_view s);
// The first n characters of a UTF-8 text.
std::string utf8Left(std::string_view s, size_t n);

}  // namespace nax
