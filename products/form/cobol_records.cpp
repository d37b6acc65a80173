/*
 * Builds the fixed-width text the COBOL system receives. Values become fields of set width, which
 * first() and second() join by position alone, so a field of the wrong length would shift all that
 * follow. That is why the helpers pad, cut or substitute a character instead of leaving a value
 * out.
 */
#include "products/form/cobol_records.h"

#include "common/fixed_text.h"
#include "kernel/dates_files.h"
#include "kernel/text.h"

namespace nax::products::form {
namespace {

// One byte for a character outside ASCII, whatever its length in UTF-8,
// so that "é" becomes one "@".
std::string oneBytePerCharacter(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80)
      out += '\x7F';
  }
  return out;
}

std::string flagOrN(const std::string& flag) {
  const std::string f = trimBlanks(flag);
  return f.empty() ? "N" : common::cutChars(f, 1);
}

// A blank here is the last field of first(), so cobolTrimmed removes it: a record of 95 characters
// becomes 94.
std::string flagAsIs(const std::string& flag) { return flag.empty() ? " " : common::fixedWidth(flag, 1); }

std::string vatCharacter(int code) { return code >= 0 && code <= 9 ? std::to_string(code) : "*"; }

std::string normalised(const std::string& text) {
  std::string out;
  PSacoBosta2(text, out);
  return out;
}

}  // namespace

void PSacoBosta2(const std::string& text, std::string& result) {
  // Upper case comes first, as lower-case letters fall outside the ranges kept below; one byte per
  // character lets the cut at 30 count characters. "Café 1/2" gives "CAF@@1/2" and 22 more "@".
  std::string s = oneBytePerCharacter(trimBlanks(toUpper(text)));
  if (s.size() > 30) s.resize(30);
  s.append(30 - s.size(), '@');
  for (char& c : s) {
    const int code = static_cast<unsigned char>(c);
    if (!((code >= 46 && code <= 58) || (code >= 64 && code <= 90))) c = '@';
  }
  result = s;
}

// Drops sign and fraction: -12.7 at width 7 gives "0000012". A stock's sign travels in its own
// field of second().
std::string cobolNumber(const Decimal& value, int width) { return xPadL(value.abs().trunc(0), width, '0'); }

std::string cobolCents(const Decimal& value, int width) { return cobolNumber(value * Decimal(100), width); }

// Fills 28 places: 77 with "A12" gives "0000000000077A12" and twelve "@".
std::string CobolCodeKey(const Decimal& product, const std::string& code) {
  std::string c = common::cutChars(trimBlanks(code), 15);
  c.append(15 - common::charCount(c), '@');
  return cobolNumber(product, 13) + c;
}

std::string cobolTrimmed(const std::string& fields) {
  std::string s = trimBlanks(fields);
  for (char& c : s)
    if (c == ' ') c = '@';
  return s;
}

std::string CobolProductRecord::first() const {
  return cobolTrimmed(cobolNumber(product, 13) + normalised(description) + cobolNumber(supplier, 6) +
                      cobolNumber(subfamily, 6) + normalised(subfamilyName) + cobolNumber(family, 3) + "N" +
                      vatCharacter(vatCode) + flagOrN(open) + flagOrN(priceCheck) + cobolNumber(quantity, 2) +
                      flagAsIs(collection));
}

// Last cost goes before average cost, the reverse of PPasaInfoaCobol3's parameters. A sign other
// than "-", an empty one included, becomes "+".
std::string CobolProductRecord::second() const {
  auto sign = [](const std::string& s) { return s == "-" ? std::string("-") : std::string("+"); };
  return cobolTrimmed(cobolNumber(product, 13) + flagOrN(decimals) + cobolCents(cashPrice, 15) + sign(sign1) +
                      cobolNumber(stock1, 7) + sign(sign2) + cobolNumber(stock2, 7) + sign(sign3) +
                      cobolNumber(stock3, 7) + cobolCents(lastCost, 15) + cobolCents(averageCost, 15) +
                      cobolNumber(plu, 4));
}

}  // namespace nax::products::form
