// The place of an instalment among its document's instalments: the
// reference k/n (the k-th of n instalments of the same type, in either of
// its two forms, and of the same associated document) and the instalment
// number (its position among the due dates of the document's rows with the
// same type letter). Counting starts after the issue date moved back one
// month, and instalments sharing a due date count once. Both only read.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::retention {

struct DocumentRecord;

// The reference text of an instalment ("3/12"; "0/0" when nothing
// matches). A credit-side document (types "PAGO", "SEÑA", "CCDO", "NC...")
// is referenced by PVCuota2; the
// instalment type may be "CUO" (for "B R"/"BR$") or "VTA" ("J R"/"JR$").
void PVCuota(const std::string& docType, int docNumber, const std::string& asoType, int asoNumber, int profile,
             const std::string& instalmentType, const Date& dueDate, std::string& reference);

// The instalment number; left as passed when the document does not exist.
void PNrodeCuota(const std::string& docType, int docNumber, const Date& dueDate, const std::string& instalmentType,
                 int& number);

// The same two over a document already read (nullptr: it does not exist).
void instalmentReference(const DocumentRecord* doc, const std::string& docType, int docNumber,
                         const std::string& asoType, int asoNumber, int profile, const std::string& instalmentType,
                         const Date& dueDate, std::string& reference);
void instalmentNumber(const DocumentRecord* doc, const Date& dueDate, const std::string& instalmentType, int& number);

// A count as a two-place field without blanks: "7", "42", "**" from 100 on.
std::string twoPlaceNumber(int n);

// k and n as the reference prints them: "k/n", each in two places.
std::string referenceText(int k, int n);

// 1 when the type's first four characters are "PAGO", "SEÑA" or "CCDO", or
// its first two "NC" (credit notes of every kind); else 0.
void PEsCred(const std::string& docuTip, int& result);

// The reference of the row of document (docuTip, docuNro) against the
// associated document (docuAsoTip, docuAsoNro) with payment profile
// `plazCod`, instalment type `vencTipo` and due date `dueDate`: n counts the
// document's rows against that associated document, profile and type (in
// either form), in due-date order; k is the place of the last of them due on
// `dueDate`, 0 when none is. Written as referenceText(k, n); "0/0" when no
// row counts. A type in neither form counts only rows of that very type.
// The retention list and the due-date panels both print it.
void PVCuota2(const std::string& docuTip, int docuNro, const std::string& docuAsoTip, int docuAsoNro,
              int plazCod, const std::string& vencTipo, const Date& dueDate, std::string& reference);

}  // namespace nax::retention
