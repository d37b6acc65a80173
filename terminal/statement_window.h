// The parts of a sales document that fall inside a member's statement
// window (the credit still available in the month): the debit of a debit
// document's instalments and the credit of what a payment or note applied.
// The sales posting moves DeudWindow by them. Both only read.
//
// Instalments of a closing-calendar plan (payment profile type "T") count
// by the closing pattern of the member's closing code, which the retention
// side resolves; a program that posts sales installs that resolver once
// with setClosingPatternLoader (or passes it to each call). Without one a
// closing pattern has no lines.
#pragma once

#include <functional>
#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// Loads the closing pattern of a closing code for a retention date: a new
// array with one row per line (1 currency, 2 kind, 3 instalment type mask,
// 8 from date, 9 to date) and its count.
using ClosingPatternLoader =
    std::function<void(int closingCode, const Date& retentionDate, const std::string& mode, array& pattern,
                       int& count)>;
void setClosingPatternLoader(ClosingPatternLoader loader);
const ClosingPatternLoader& closingPatternLoader();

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
void PWinDebe(const std::string& documentType, int documentNumber, Decimal& debit,
              const ClosingPatternLoader& loader);

// Lowers `credit` (the credit document's total) to the part applied inside
// the window; `date` comes back as the credit document's issue date. An
// applied amount is taken off at most once: when the credit paid any
// closing-calendar instalment the pattern rule judges every row from the
// total given, otherwise each row due on or after the window's end is
// taken off and the result is never below 0.
void PWinCred(const std::string& documentType, int documentNumber, Date& date, Decimal& credit);
void PWinCred(const std::string& documentType, int documentNumber, Date& date, Decimal& credit,
              const ClosingPatternLoader& loader);

}  // namespace nax::terminal
