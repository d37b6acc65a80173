/*
 * Trims texts by locating the first and last byte outside a set of blanks, and changes letter case
 * one byte at a time.
 */
#include "kernel/text.h"

#include <cctype>

namespace nax {
namespace {

std::string trimmedOf(std::string_view s, std::string_view blanks) {
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(blanks);
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

// The result is a view into the caller's text, so it is valid only while that text lives; the
// other helpers return their own copy.
std::string_view rtrimBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string trimBlanks(std::string_view s) { return trimmedOf(s, " "); }

std::string trimSpace(std::string_view s) { return trimmedOf(s, " \t\r\n"); }

std::string toUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string toLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace nax
