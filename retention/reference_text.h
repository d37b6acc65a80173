// What an instalment of a sales document pays for, in up to 30
// characters: the document's range, else the type of its folder, else the
// family of the first product financed under the instalment's profile
// (family 80 only when nothing else is), else the document's comment.
#pragma once

#include <string>

namespace nax::retention {

class DebtRecords;

// Fills `reference` when it comes in blank; a document that does not
// exist leaves it as it came. Reads only.
void PGetRefe(const std::string& docType, int docNumber, int profile, std::string& reference);
void referenceOf(DebtRecords& records, const std::string& docType, int docNumber, int profile, std::string& reference);

}  // namespace nax::retention
