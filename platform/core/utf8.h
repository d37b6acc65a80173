// Texts inside the program are UTF-8; bytes from outside (a command line,
// a file) are checked before they are taken as text.
#pragma once

#include <string_view>

namespace nax {

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view s);

}  // namespace nax
