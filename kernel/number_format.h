// Number texts in fixed fields: a field of a width with decimals, and a
// display picture of digit places ("999,999.99"). Exact decimals only.
#pragma once

#include <string>
#include <string_view>

#include "platform/money/decimal.h"

namespace nax {

// The number right-aligned in a field of `width` characters with `decimals`
// decimals (half away from zero). When it does not fit, decimals are given
// up one by one (the point last); when even the whole part does not fit the
// field is filled with "*".
std::string formatField(const Decimal& n, int width, int decimals);

// The number in a picture: "9" and "#" are digit places, "," stands between
// thousands (a blank left of the first digit), "." is the decimal point,
// other characters are copied; a leading "@..." function code is skipped.
// An empty picture gives the plain number.
std::string formatPicture(const Decimal& n, std::string_view picture);

}  // namespace nax
