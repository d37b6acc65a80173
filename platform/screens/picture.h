// How a value shows on a screen: the picture of a grid column or a display
// field. Money shows two decimals with thousands separators ("1,234.50"),
// dates day/month/year, integers with or without separators, text cut to its
// width. The decimal point is "." and the thousands separator "," whatever
// the station's locale says.
#pragma once

#include <string>

#include "platform/db/connection.h"

namespace nax::screens {

// A cell of a grid or the value of a display field: the data layer's value
// kinds (null, integer, decimal, text, long text, date, timestamp). An int
// goes in as the integer it is: rows and fields take the program's ints as
// they stand.
using Cell = db::Value;

struct Picture {
  enum class Kind { Text, Integer, Decimal, Date, DateTime };

  Kind kind = Kind::Text;
  int decimals = 0;        // Decimal: places shown, rounded half away from zero
  bool thousands = false;  // Integer, Decimal: "," every three digits
  int width = 0;           // Text: characters kept (0: all); any kind: the column's width in characters
  bool upper = false;      // Text: shown in capitals
  // Integer: a digit mask ("999999999 999 999", "9,9,99,99,999"): the
  // digits fill its "9"s from the right, a separator shows only between
  // digits, and digits beyond the mask stand in front.
  std::string digitMask;
  bool emptyBlank = false;  // Date: the empty date shows blank

  static Picture text(int width = 0, bool upper = false);
  static Picture integer(bool thousands = false, int width = 0);
  // Two decimals with thousands separators: "1,234.50".
  static Picture money(int width = 0);
  static Picture decimal(int places, bool thousands = true, int width = 0);
  static Picture mask(const std::string& digits);
  // "dd/mm/yyyy"; with `emptyBlank` the empty date shows as "".
  static Picture date(bool emptyBlank = false);
  static Picture dateTime();  // "dd/mm/yyyy hh:mm:ss"

  bool numeric() const { return kind == Kind::Integer || kind == Kind::Decimal; }
};

// The text of a value under a picture. A null shows as "", the empty date as
// "  /  /    " (the way an empty date field shows) unless the picture
// blanks it.
std::string format(const Cell& value, const Picture& picture);

// The longest text a value shows under `picture`: as many characters as the
// picture's width (or `chars` when it has none) of capitals for a text and
// nines for a number, the whole mask of a masked number, a full date. ""
// when neither width says how long a text or a number may be. The width a
// field or a column gives its values, and what the screens' fit check
// measures.
std::string longestText(const Picture& picture, int chars = 0);

// Cell comparison for sorting a grid: nulls first, then by value (numbers
// by amount, dates by date, texts by their bytes).
int compareCells(const Cell& a, const Cell& b);

// A value as an exact decimal: integers and decimals as they are, a text
// that holds a number parsed, anything else 0.
Decimal cellDecimal(const Cell& value);

// The integer a cell holds as an int (an account, a line number), else
// `otherwise`; an integer that does not fit an int is refused with
// std::out_of_range rather than cut to another number.
int cellInt(const Cell& value, int otherwise = 0);

// The value a cell holds when it is a T, else `otherwise`.
template <class T>
T cellOr(const Cell& value, T otherwise) {
  if (const auto* v = std::get_if<T>(&value)) return *v;
  return otherwise;
}

}  // namespace nax::screens
