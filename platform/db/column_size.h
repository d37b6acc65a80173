// The declared size of a DECIMAL(p,s) column, read from the database the
// connection works on, so that an entry field refuses what its column
// cannot hold before anything is written.
#pragma once

#include <optional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::db {

class Connection;

// Whether `v` has at most `integerDigits` digits before the point once
// kept to `scale` places (-1: as it is), as a column rounds it before it
// measures it: 99999999.9996 at three places is 100000000.000.
bool fitsDigits(const Decimal& v, int integerDigits, int scale);

struct DecimalSize {
  int precision = 0;  // p: every digit the column holds
  int scale = 0;      // s: the digits after the point
  int integerDigits() const { return precision - scale; }
  bool holds(const Decimal& v) const { return fitsDigits(v, integerDigits(), scale); }
};

// The size of `table`.`column` as the engine declares it (names in any
// letter case); none when the table has no such column or it is no
// DECIMAL(p,s). Reads the catalogue only and shows nothing.
std::optional<DecimalSize> decimalSizeOf(Connection& conn, const std::string& table, const std::string& column);

}  // namespace nax::db
