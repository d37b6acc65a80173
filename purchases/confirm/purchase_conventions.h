// What every purchase subsystem reads the same way: a document type's
// family, kind and catalogue key (cut by characters, so "SEÑA" is four),
// the key text of audit and status lines, the exact discount factor of two
// percentages, the status sentences, the line-state values and the debit types.
#pragma once

#include <string>
#include <string_view>

#include "platform/money/decimal.h"

namespace nax::purchases::confirm {

using nax::Decimal;

// Characters 1-2, 1-4 and 1-5 of a type code.
std::string family(std::string_view type);
std::string kind(std::string_view type);
std::string catalogueKey(std::string_view type);

// A type test against a literal is a prefix test: "ORDC" holds for ORDCZ.
bool typeIs(std::string_view type, std::string_view prefix);

// The document key as audit lines and status texts write it: the type in 7
// characters, a blank, the number right-aligned in 7, a blank or " Prov. ",
// the supplier right-aligned in 6.
std::string documentKeyText(std::string_view type, long long number, long long supplier, bool withProv);

// 1 - (d1 + d2)/100 + d1*d2/10000, exact and not rounded.
Decimal discountFactor(const Decimal& d1, const Decimal& d2);

// The header screen's sentence and the order lists' name of a status
// (CDocuStatu, documents/lifecycle.h); "" for a value that has none.
std::string statusSentence(int status);
std::string statusName(int status);

// CLinFlag: a written line, an open order line, a closed order line. Only
// lines at 0 or below are priced and added up.
inline constexpr int kLineWritten = -1;
inline constexpr int kLineOpen = 0;
inline constexpr int kLineClosed = 2;
inline bool linePriced(int flag) { return flag <= 0; }

// CEntrStatu of the records a deleted document leaves.
inline constexpr const char* kDeliveryLeftOver = "X";

// The debit side of an application: kinds DEVO and NREG, families FC, DC.
void PCEsDeb(const std::string& type, int& result);

}  // namespace nax::purchases::confirm
