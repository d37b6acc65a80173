// The place of an instalment among its document's instalments: the
// reference k/n (the k-th of n instalments of the same type, in either of
// its two forms, and of the same associated document) and the instalment
// number (its position among the due dates of the document's rows with the
// same type letter). Counting starts after the issue date moved back one
// month, and instalments sharing a due date count once. Both only read.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"

namespace nax::retention {

struct DocumentRecord;

// The reference text of an instalment ("3/12"; "0/0" when nothing
// matches). A credit-side document (types "PAGO", "SEÑA", "CCDO", "NC...")
// is referenced by the credit-side reference of the due dates; the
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

// k and n as the reference prints them: each in two places without
// blanks, "**" from 100 on.
std::string referenceText(int k, int n);

// 1 for a credit-side document type, else 0.
void PEsCred(const std::string& documentType, int& flag);

// The credit-side reference (the due dates' own), with the eight values of
// PVCuota. The due dates install theirs; until then the count below serves:
// the rows that the associated document wrote under the document with the
// profile and the type (either form), each counted, up to the one due on
// the date.
using CreditReference = std::function<void(const std::string& docType, int docNumber, const std::string& asoType,
                                           int asoNumber, int profile, const std::string& instalmentType,
                                           const Date& dueDate, std::string& reference)>;
void setCreditReference(CreditReference reference);
bool creditReferenceInstalled();
void creditSideReference(const std::string& docType, int docNumber, const std::string& asoType, int asoNumber,
                         int profile, const std::string& instalmentType, const Date& dueDate, std::string& reference);

}  // namespace nax::retention
