// The parts of a sales document that fall inside a member's statement
// window (the credit still available in the month): the debit of a debit
// document's instalments and the credit of what a payment or note applied.
// The sales posting moves DeudWindow by them. Both only read.
//
// Instalments of a closing-calendar plan (payment profile type "T") count
// by the closing pattern (PcieInfo) of the member's closing code.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// The period retention date of a document issued on `issued` for closing
// code `closingCode` with month offset `monthOffset`: the month end in which
// the retention of its first instalments falls. `exceptionDay` is the
// CIEFCH day of the issue month (0 without a row).
Date periodRetentionDate(const Date& issued, int exceptionDay, int monthOffset);

// The sum of the document's instalments inside the window, in the
// document's currency: an ordinary plan's instalments due from the issue
// date to one month later (both included), a closing-calendar plan's
// instalments that the pattern takes. An instalment counts its amount plus
// the absolute value of a negative paid amount.
void PWinDebe(const std::string& documentType, int documentNumber, Decimal& debit);

// Lowers `credit` (the credit document's total) to the part applied inside
// the window; `date` comes back as the credit document's issue date. An
// applied amount is taken off at most once: when the credit paid any
// closing-calendar instalment the pattern rule judges every row from the
// total given, otherwise each row due on or after the window's end is
// taken off and the result is never below 0.
void PWinCred(const std::string& documentType, int documentNumber, Date& date, Decimal& credit);

}  // namespace nax::terminal
