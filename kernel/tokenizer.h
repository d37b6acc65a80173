// Splitting text without a parser: a tokenizer over separator characters,
// the n-th token of a text, and range lists such as "1-3,7" built on it.
#pragma once

#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

class StringTokenizer : public Object {
 public:
  // Init: the text, and the separators (each character one separator) when
  // sep is a text; otherwise the tab character stays.
  explicit StringTokenizer(std::string texto, const Value& sep = Value());

  void parseNumbers() { parsen = true; }
  void returnSeparators() { retsep = true; }
  // True when another token follows; moves past blanks and, unless they are
  // returned as tokens, separators.
  bool hasMoreTokens();
  // -1 at the end, 1 for a word, 2 for a number; sets svalue and nvalue.
  int nextToken();

  std::string texto;
  int i = 1;  // the current position, from 1
  std::string sep = "\t";
  bool parsen = false;
  bool retsep = false;
  int dblanco = 0;
  int hblanco = 32;
  std::string svalue;
  long long nvalue = 0;

 private:
  bool isSep(char c) const { return sep.find(c) != std::string::npos; }
  bool isBlank(char c) const {
    int code = static_cast<unsigned char>(c);
    return code >= dblanco && code <= hblanco;
  }
  void skip();
};

StringTokenizer tokenizer(const std::string& texto, const Value& sep = Value());
bool hasMoreTokens(StringTokenizer& t);
int nextToken(StringTokenizer& t);
std::string sToken(const StringTokenizer& t);
long long nToken(const StringTokenizer& t);
// The text of the n-th token (words only), or "" when there are fewer.
std::string xtoken(const std::string& texto, const std::string& separadores, int n);

// A list of ranges of numbers ("N") or texts (another kind letter).
class naxRange : public Object {
 public:
  // Init: stores tipo and codigo; an empty code makes every value an element
  // (tope -2); an invalid text gives tope -1.
  naxRange(const Value& codigo, const std::string& tipo, const std::string& texto);

  bool isValid() const { return tope != -1; }
  bool isElement(const Value& valor) const;
  // True when the text is a valid range list; fills the ranges.
  bool parse(const std::string& texto);

  int tope = 0;
  std::string tipo = "N";
  Value codigo;

 protected:
  std::vector<std::pair<Value, Value>> _array;  // low and high bound per range

 private:
  Value bound(const std::string& token) const;
};

naxRange parseRange(const Value& codigo, const std::string& tipo, const std::string& texto);
bool rangeValid(const naxRange& r);
bool rangeElement(const naxRange& r, const Value& valor);

}  // namespace nax
