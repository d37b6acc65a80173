// The two order keys of a stock movement and the priorities of the
// movement kinds. Together they put every movement of a product into one
// replay order: the text key by date, priority, document number and line;
// the numeric key, within a day, by priority, then descending number and
// line.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// The priority 0-9 of a document movement by its system, document type and
// the sign of its quantity: purchases 9 (in) and 8, stock intakes 7,
// transfers between depots 6, stock issues 5, sales 4, inventory gains 1
// and losses 2, anything else 3.
int movementPriority(const std::string& system, const std::string& docType, const Decimal& quantity);

// "YYYYMMDD", the priority in 2, the number in 7 and the line in 3,
// right-aligned with blanks: 20 characters.
std::string textOrderKey(const Date& date, int priority, int number, int line);

// The key of a movement that follows an affected document with no
// movement: the affected date, this movement's priority, the affected
// number and line 999.
std::string followOnKey(const Date& affectedDate, int priority, int affectedNumber);
// The key of a movement that follows the affected document's movement
// `affectedKey`: its date, priority and number, then line 999.
std::string followOnKey(const std::string& affectedKey);

// priority x 1,000,000 + (999,999 - number) + (999 - line) / 1,000, to 3
// decimals. A number above 999,999 falls into the band below its priority.
Decimal numericOrderKey(int priority, int number, int line);

// The bound of a key range that takes in the whole of `date`: its eight
// digits followed by "z", after every key of that day. The empty date
// gives eight blanks and "z".
std::string dayBound(const Date& date);

// The eight digits of a date, eight blanks for the empty date.
std::string dateDigits(const Date& date);

}  // namespace nax::stock
