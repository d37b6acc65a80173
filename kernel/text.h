// The kernel's text helpers that every object reaches for: blanks trimmed
// off one or both ends, blank space (tabs and line ends too) trimmed, and
// ASCII letters to capitals or small letters. Accented letters and other
// bytes of UTF-8 text pass through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace nax {

// A text without its trailing blanks.
std::string_view rtrimBlanks(std::string_view s);
// A text without its leading and trailing blanks; "" when it is all blanks.
std::string trimBlanks(std::string_view s);
// A text without its leading and trailing blanks, tabs, carriage returns and
// line feeds.
std::string trimSpace(std::string_view s);
// The text with its ASCII letters in capitals / in small letters.
std::string toUpper(std::string s);
std::string toLower(std::string s);

}  // namespace nax
