// The tokenizer's rules: blanks and control characters before a token are
// skipped, a blank inside a token stays, a control character ends it, and
// consecutive separators never make an empty token.
#include "kernel/tokenizer.h"

#include <cctype>

#include "kernel/text.h"

namespace nax {
namespace {

}  // namespace

StringTokenizer::StringTokenizer(std::string t, const Value& s) : texto(std::move(t)) {
  if (s.isText()) sep = s.text();
}

// The blank test comes first, so with the default bounds a separator with a code up to 32, such as
// the tab, is skipped even when separators are returned as tokens.
void StringTokenizer::skip() {
  int len = static_cast<int>(texto.size());
  while (i <= len) {
    char c = texto[static_cast<size_t>(i - 1)];
    if (isBlank(c) || (isSep(c) && !retsep))
      ++i;
    else
      break;
  }
}

bool StringTokenizer::hasMoreTokens() {
  skip();
  return i <= static_cast<int>(texto.size());
}

// Reads from the first character that skip() stops at up to a separator, a control character or
// the end, and leaves i where the next call starts. When only blanks remain, svalue stays empty
// and the result is -1.
int StringTokenizer::nextToken() {
  int kind = -1;
  svalue.clear();
  nvalue = 0;
  int len = static_cast<int>(texto.size());
  if (i > len) return -1;
  skip();
  bool number = true;
  while (i <= len) {
    char c = texto[static_cast<size_t>(i - 1)];
    int code = static_cast<unsigned char>(c);
    if (isSep(c) || (code < 32 && code != 0)) break;
    svalue.push_back(c);
    if (parsen && number) {
      if (c >= '0' && c <= '9')
        nvalue = nvalue * 10 + (c - '0');
      else
        number = false;
    }
    ++i;
  }
  bool atSep = i <= len && isSep(texto[static_cast<size_t>(i - 1)]);
  // With returned separators, a word leaves i on the separator that ended it and the next call
  // returns that separator alone: "1-3" gives "1", "-", "3".
  if (atSep && retsep) {
    if (svalue.empty()) {
      svalue = texto.substr(static_cast<size_t>(i - 1), 1);
      ++i;
    }
  } else {
    ++i;
  }
  // One character that is not a digit makes the token a word; nvalue then keeps the digits read
  // before it, so "12a" gives kind 1 and nvalue 12.
  if (!svalue.empty()) kind = parsen && number ? 2 : 1;
  // Quotes are removed only after the token is cut, so they do not shield a separator between
  // them.
  if (kind == 1 && svalue.size() >= 2 && (svalue.front() == '\'' || svalue.front() == '"') &&
      svalue.back() == svalue.front())
    svalue = svalue.substr(1, svalue.size() - 2);
  return kind;
}

StringTokenizer tokenizer(const std::string& texto, const Value& sep) { return StringTokenizer(texto, sep); }
bool hasMoreTokens(StringTokenizer& t) { return t.hasMoreTokens(); }
int nextToken(StringTokenizer& t) { return t.nextToken(); }
std::string sToken(const StringTokenizer& t) { return t.svalue; }
long long nToken(const StringTokenizer& t) { return t.nvalue; }

// Empty fields do not count: the second token of "a,,b" is "b".
std::string xtoken(const std::string& texto, const std::string& separadores, int n) {
  StringTokenizer t(texto, Value(separadores));
  for (int k = 1; k < n; ++k) {
    if (!t.hasMoreTokens()) return "";
    t.nextToken();
  }
  if (n < 1 || !t.hasMoreTokens()) return "";
  t.nextToken();
  return t.svalue;
}

naxRange::naxRange(const Value& c, const std::string& t, const std::string& texto) : tipo(t), codigo(c) {
  if (codigo.empty()) {
    tope = -2;
    return;
  }
  if (!parse(texto)) tope = -1;
}

Value naxRange::bound(const std::string& token) const {
  std::string v = trimBlanks(token);
  if (tipo == "N") {
    auto d = Decimal::parse(v);
    return d ? Value(*d) : Value(0);
  }
  return Value(v);
}

// State 1 expects a low bound, 2 what follows it, 3 a high bound and 4 the comma after a range.
// "1-3,7" gives the ranges 1 to 3 and 7 to 7, with tope 2. As "-" is a separator, a bound cannot
// carry a minus sign.
bool naxRange::parse(const std::string& texto) {
  tope = 0;
  _array.clear();
  StringTokenizer t(texto, Value(",-"));
  t.returnSeparators();
  int state = 1;
  while (t.hasMoreTokens()) {
    if (t.nextToken() < 0) break;
    const std::string tok = t.svalue;
    bool isSep = tok == "," || tok == "-";
    switch (state) {
      case 1:
        if (isSep) return false;
        // A single value is a range whose two bounds are equal; state 3 replaces the high one if a
        // "-" follows.
        _array.emplace_back(bound(tok), bound(tok));
        ++tope;
        state = 2;
        break;
      case 2:
        if (tok == ",") state = 1;
        else if (tok == "-") state = 3;
        else return false;
        break;
      case 3:
        if (isSep) return false;
        _array.back().second = bound(tok);
        state = 4;
        break;
      case 4:
        if (tok != ",") return false;
        state = 1;
        break;
    }
  }
  // Only a "-" without its high bound is an invalid end; an empty text or a trailing comma is
  // accepted.
  return state != 3;
}

bool naxRange::isElement(const Value& valor) const {
  // The kind is compared before tope, so even with an empty code an "N" list refuses a text.
  if (std::string(1, valor.type()) != tipo) return false;
  if (tope == 0 || tope == -1) return false;
  if (tope == -2) return true;
  for (const auto& [lo, hi] : _array) {
    if (valor.isNumber()) {
      if (lo.isNumber() && hi.isNumber() && lo.number() <= valor.number() && valor.number() <= hi.number())
        return true;
    } else if (valor.isText()) {
      std::string v = trimBlanks(valor.text());
      // Texts compare byte by byte, so "10" sorts before "9".
      if (lo.isText() && hi.isText() && lo.text() <= v && v <= hi.text()) return true;
    }
  }
  return false;
}

naxRange parseRange(const Value& codigo, const std::string& tipo, const std::string& texto) {
  return naxRange(codigo, tipo, texto);
}
bool rangeValid(const naxRange& r) { return r.isValid(); }
bool rangeElement(const naxRange& r, const Value& valor) { return r.isElement(valor); }

}  // namespace nax
