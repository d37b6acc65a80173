/*
 * Settles the reference in steps: the range or folder text is taken first, and the product family
 * and then the comment are tried only while the reference is still blank. PGetRefe runs the same
 * steps with a DebtRecords of its own for the one call.
 */
#include "retention/reference_text.h"

#include "common/fixed_text.h"
#include "kernel/value.h"
#include "retention/debt_records.h"
#include "platform/core/esc_check.h"

namespace nax::retention {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
std::string cut30(const std::string& s) { return std::string(rtrimBlanks(common::cutChars(s, 30))); }

}  // namespace

void referenceOf(DebtRecords& records, const std::string& docType, int docNumber, int profile,
                 std::string& reference) {
  const DocumentRecord* doc = records.document(docType, docNumber);
  if (!doc) return;
  if (blank(doc->range)) {
    if (!blank(doc->folderType)) reference = cut30(doc->folderTypeText);
  } else if (doc->rangeText) {
    reference = cut30(*doc->rangeText);
  }
  if (blank(reference) && profile > 0) {
    EscCheck esc;
    for (const LineRecord& line : records.lines(docType, docNumber)) {
      if (line.profile != profile) continue;
      reference = cut30(line.familyText);
      // Family 80 is kept but the search goes on, so families 80, 80, 12 end with the text of 12.
      if (line.family != 80) break;
      if (esc.afterRow()) break;
    }
  }
  if (blank(reference)) reference = cut30(doc->comment);
}

void PGetRefe(const std::string& docType, int docNumber, int profile, std::string& reference) {
  DebtRecords records;
  referenceOf(records, docType, docNumber, profile, reference);
}

}  // namespace nax::retention
