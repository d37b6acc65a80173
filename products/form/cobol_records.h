// The fixed-width texts that the external COBOL system reads: normalised
// words, the two product records and the product-and-code key. Nothing here
// touches the database or starts a program.
//
// A number field holds the value's whole digits, filled on the left with
// "0" to the field's width; amounts are first multiplied by 100 and cut
// toward zero (0.29 gives 29). A value with more digits than its field
// keeps its first digits, as xPadL cuts, so the later fields keep their
// positions. A negative value goes out by its size: the stocks travel as a
// sign and a size, and a field never holds anything but digits.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form {

// Thirty characters of ".", "/", digits, ":", "@" and capitals A-Z: the
// text upper-cased, trimmed, cut or filled with "@" to 30, and every other
// character (blank, accented letter, comma...) turned into "@".
void PSacoBosta2(const std::string& text, std::string& normalised);

// The value's digits in `width` characters, zero-filled on the left.
std::string cobolNumber(const Decimal& value, int width);
// The value times 100, cut toward zero, in `width` characters.
std::string cobolCents(const Decimal& value, int width);

// The 28-character key: the product code in 13 digits, then the code (an
// alternate code or a barcode) without its outer blanks, filled on the
// right with "@" to 15 characters. Inner characters stay as they are.
std::string CobolCodeKey(const Decimal& product, const std::string& code);

// What the two records of a product carry, in the order the records list
// them. The flags are one character each; the stocks are sizes beside
// their signs.
struct CobolProductRecord {
  Decimal product;
  std::string description;
  int supplier = 0;
  int subfamily = 0;
  std::string subfamilyName;
  int family = 0;
  Decimal cashPrice;
  int vatCode = 0;
  std::string open;        // DSTK_ABIER
  std::string priceCheck;  // DSTK_PRECA
  std::string decimals;    // DSTK_DECIM
  int quantity = 0;        // DSTK_CANT_
  std::string sign1 = "+";
  Decimal stock1;
  std::string sign2 = "+";
  Decimal stock2;
  std::string sign3 = "+";
  Decimal stock3;
  Decimal averageCost;
  std::string collection;  // DSTK_COLEC
  Decimal lastCost;
  int plu = 0;

  // 95 characters, 94 when DSTK_COLEC is blank.
  std::string first() const;
  // 87 characters, before the "Z" and the task's id.
  std::string second() const;
};

// Concatenated fields with their outer blanks trimmed and every inner
// blank written as "@".
std::string cobolTrimmed(const std::string& fields);

}  // namespace nax::products::form
