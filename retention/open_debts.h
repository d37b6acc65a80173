// A member's open debts in one currency chosen by an instalment criterion,
// each open instalment numbered within its document and priced for
// collection at a date with compound late interest; what a payment leaves
// over after paying its document becomes a credit row. Reads only.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::retention {

// At most this many instalment rows are loaded; the next one shows
// "Los Vencimientos de esta Cuenta exceden la capacidad de Memoria del
// Sistema" / "Carga Parcial" once and no further document is read.
inline constexpr int kOpenDebtsLimit = 4500;

// criterion " " every type ("$" priced only when due by the last collected
// retention), "X" types "?NP", "V" type letter "R" split at f2, "R" letter
// "R", any other character that third letter. f1: instalments due after it
// are not priced; f3: interest runs to it. `vatRate` is not used.
void PvCarga(int account, int currency, const std::string& criterion, const Date& f1, const Date& f2, const Date& f3,
             array& list, int& rows, const Decimal& vatRate);

// The profile summary of a document's rows in due-date order, one step:
// 0 takes the first profile; two profiles below 999 mixed give 1001; a
// later 999 gives 1002; 999 and up never change.
int nextProfileSummary(int summary, int profile);

}  // namespace nax::retention
