// Small fiscal lookups and formats the CFE emission and its builder use:
// the tax number of a branch or of the company, the date of a signing
// timestamp, the index value of a currency, the authority's date text, the
// check digit of an identity card and the CFE type code of a sales type.
// None shows a message, writes or commits; each hands its result back in
// its last parameter and, where a lookup finds nothing, leaves what the
// caller passed.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::cfe::emission {

// The tax number of branch `branchCode` (SUCU.SucuRuc as stored, 14
// characters with its blanks); for branch 0, a missing branch or one
// without a number, the company's (EMPRES 0, trimmed). Blank when neither
// has one.
void PGetRuc(int branchCode, std::string& ruc);

// The date at the start of an ISO timestamp ("YYYY-MM-DD..."); the empty
// date when the text gives no valid date.
void PgetIsoDate(const std::string& timestamp, Date& date);

// The index value (COTIZA.MoneIndice) of the latest rate of `currency` on
// or before `date`; 0 when there is none. Esc ends the scan with the value
// of the last row read.
void Pgetbase(int currency, const Date& date, Decimal& index);

// "YYYY-MM-DD"; the empty date gives 10 blanks.
void PdgiDate(const Date& date, std::string& text);

// The check digit of a national identity card number: `number` when not 0,
// else the leading digits of `text` (blanks before them skipped). 0 for a
// number of 0 or less.
void PChDCed(const std::string& text, long long number, int& digit);

// The CFE type code (VDTIPO.VDocuDGI) of the sales type, the first five
// characters of `documentType`; `code` stays as passed without a row.
void PEqDGI(const std::string& documentType, int& code);

}  // namespace nax::cfe::emission
