// Reading a template. A key matches a word of the interpreter's table when
// it begins with it; the caller compares what `item` gives.
#include "printing/template_lines.h"

#include <algorithm>

#include <cctype>

#include "kernel/text.h"

namespace nax::printing {
namespace {

// Reads a template one line at a time and turns a print line into printer bytes. The caller takes
// a line's key with `item` and its text with `value`, then passes the text to `prncmd` for control
// codes or to `decod` for field tokens and literal groups. `decod` reaches the dictionary through
// the two callbacks of its context, and nothing here keeps state between calls. `printMode` and
// `deliveryType` give the paper and hiding choices that the caller puts into that context.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string item(const std::string& line) {
  const std::string t = trimBlanks(line);
  if (t.empty() || t.rfind("//", 0) == 0) return "";
  const size_t eq = t.find('=');
  if (eq != std::string::npos) return toLower(trimBlanks(t.substr(0, eq)));
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return toLower(trimBlanks(t.substr(1, t.size() - 2)));
  return "";
}

std::string value(const std::string& line) {
  if (trimBlanks(line).rfind("//", 0) == 0) return "";
  // Splits at the first "=" of the untrimmed line, so "10=  a=b " gives "  a=b".
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return "";
  return std::string(rtrimBlanks(line.substr(eq + 1)));
}

std::string prncmd(const std::string& v) {
  const std::string t = trimBlanks(v);
  std::string out;
  for (size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == ' ') {
      ++i;
    } else if (c == '\\') {
      size_t j = i + 1;
      while (j < t.size() && t[j] != ' ') ++j;
      // The number runs to the next blank: "\27E" is read as "27E", which is no number, and gives
      // byte 0. Three digits at most keep `stoi` within range.
      const std::string number = t.substr(i + 1, j - i - 1);
      int byte = 0;
      if (!number.empty() && number.size() <= 3 && number.find_first_not_of("0123456789") == std::string::npos)
        byte = std::stoi(number);
      out += static_cast<char>(byte <= 255 ? byte : 0);
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string decod(const std::string& raw, const DecodContext& ctx) {
  const std::string v(rtrimBlanks(raw));
  std::string out;
  for (size_t i = 0; i < v.size();) {
    const char c = v[i];
    const bool open = c == '[' || c == '(';
    if (open && i + 1 < v.size() && isDigit(v[i + 1])) {
      // A field token: up to three digits of code, then to its closing bracket.
      const char close = c == '[' ? ']' : ')';
      size_t j = i + 1;
      int code = 0;
      while (j < v.size() && j < i + 4 && isDigit(v[j])) code = code * 10 + (v[j++] - '0');
      const size_t end = v.find(close, i + 1);
      // Without a closing bracket the scan moves on by one character, so the loop still ends.
      i = end == std::string::npos ? i + 1 : end + 1;
      const std::optional<TemplateField> f = ctx.field ? ctx.field(code) : std::nullopt;
      if (!f) continue;
      const size_t width = f->largo > 0 ? std::min(static_cast<size_t>(f->largo), kTemplateMaxWidth) : 0;
      // The expression is not evaluated here; blanks of the field's width keep the columns after
      // it in place.
      if ((c == '(' && !ctx.blankPaper) || (ctx.hide && f->mayHide)) {
        out.append(width, ' ');
        continue;
      }
      const FieldValue got = ctx.evaluate ? ctx.evaluate(code) : FieldValue{};
      if (!got) out.append(width, '*');
      else if (trimBlanks(*got).empty()) out.append(width, ' ');
      else out += *got;
    } else if (c == '(') {
      // A literal group: the text the pre-printed form already carries.
      const size_t end = v.find(')', i + 1);
      if (end == std::string::npos) {
        out += ' ';
        ++i;
      } else if (ctx.blankPaper) {
        // On blank paper just the brackets turn into blanks. The text between them goes through
        // this same loop, so field tokens inside the group are resolved.
        out += ' ';
        ++i;
      } else {
        out.append(end - i + 1, ' ');
        i = end + 1;
      }
    } else if (c == ')' || c == ']') {
      out += ' ';
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

PrintMode printMode(int ctrl) {
  PrintMode m;
  m.blankPaper = ctrl == 1 || ctrl == -1 || ctrl >= 5;
  m.copiesFromVias = ctrl == 0;
  m.alwaysHide = ctrl == 6;
  m.result = ctrl == 0 ? -1 : ctrl == 5 ? 0 : 1;
  return m;
}

bool deliveryType(const std::string& docuTip) {
  const std::string k = docuTip.substr(0, 4);
  return k == "REMI" || k == "NDRE" || k == "ENVI";
}

}  // namespace nax::printing
