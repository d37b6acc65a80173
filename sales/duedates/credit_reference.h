// The credit side of the instalment references: whether a document type is
// a payment, a deposit, an automatic cancellation or a credit note, and the
// reference k/n of one row of such a document (the k-th of the n rows that
// the document holds against one associated document with one payment
// profile and one instalment type).
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::duedates {

// 1 when the type's first four characters are "PAGO", "SEÑA" or "CCDO", or
// its first two "NC" (credit notes of every kind); else 0.
void PEsCred(const std::string& docuTip, int& result);

// The reference of the row of document (docuTip, docuNro) against the
// associated document (docuAsoTip, docuAsoNro) with payment profile
// `plazCod`, instalment type `vencTipo` and due date `dueDate`: n counts the
// document's rows against that associated document, profile and type (in
// either form), in due-date order; k is the place of the last of them due on
// `dueDate`, 0 when none is. Written as "k/n", each number in two places at
// most: 100 or more shows as "**". "0/0" when no row counts. A type in
// neither form counts only rows of that very type.
void PVCuota2(const std::string& docuTip, int docuNro, const std::string& docuAsoTip, int docuAsoNro,
              int plazCod, const std::string& vencTipo, const Date& dueDate, std::string& reference);

// A count as a two-place field without blanks: "7", "42", "**" from 100 on.
std::string twoPlaceNumber(int n);

}  // namespace nax::duedates
