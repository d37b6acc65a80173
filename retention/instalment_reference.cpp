/*
 * Builds the k/n reference and the instalment number by walking a document's instalments and
 * counting due dates. PEsCred splits the work: credit documents go to PVCuota2, which queries
 * VENCIM, while the others are counted over the rows of a DocumentRecord. PVCuota and PNrodeCuota
 * load that record and pass it to instalmentReference and instalmentNumber, which callers already
 * holding the document can use directly.
 */
#include "retention/instalment_reference.h"

#include <vector>

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "retention/debt_records.h"
#include "platform/core/esc_check.h"
#include "retention/instalment_list.h"
#include "retention/member_debts.h"

namespace nax::retention {
namespace {

// The forms of a type that the reference counts together.
std::vector<std::string> formsOf(const std::string& type) {
  const VencTipo t(type);
  // "CUO" and "VTA" each stand for a pair of stored types, so they are resolved before the general
  // rule of a type and its other form.
  if (t.str() == "CUO") return {"B R", "BR$"};
  if (t.str() == "VTA") return {"J R", "JR$"};
  const std::optional<VencTipo> other = t.otherForm();
  if (!other) return {t.str()};
  return {t.str(), other->str()};
}

bool sameType(const std::string& a, const std::string& b) { return VencTipo(a) == VencTipo(b); }

}  // namespace

std::string twoPlaceNumber(int n) {
  if (n < 0 || n > 99) return "**";
  return std::to_string(n);
}

std::string referenceText(int k, int n) { return twoPlaceNumber(k) + "/" + twoPlaceNumber(n); }

void PEsCred(const std::string& docuTip, int& result) {
  result = 0;
  const std::string four = common::cutChars(docuTip, 4);
  const std::string two = common::cutChars(docuTip, 2);
  if (four == "PAGO" || four == "SEÑA" || four == "CCDO" || two == "NC") result = 1;
}

void PVCuota2(const std::string& docuTip, int docuNro, const std::string& docuAsoTip, int docuAsoNro,
              int plazCod, const std::string& vencTipo, const Date& dueDate, std::string& reference) {
  reference.clear();
  int n = 0, k = 0;
  // A profile the column cannot hold has no rows.
  if (common::fitsSmallint(plazCod)) {
    const VencTipo asked(vencTipo);
    // A type without another form is bound twice, which makes the OR in the query match that one
    // type only.
    const VencTipo other = asked.otherForm().value_or(asked);
    // Only the rows that count are read: the associated document fixes the
    // index, the rest of the test rides along in the condition.
    auto& q = db::Default().stmt(
        "PVCuota2:1",
        "SELECT DocuFchVto FROM VENCIM WHERE DocuAsoTip = ? AND DocuAsoNro = ? AND DocuTip = ? "
        "AND DocuNro = ? AND VencPlazCo = ? AND (VencTipo = ? OR VencTipo = ?) "
        "ORDER BY DocuFchVto, VencTipo");
    for (int rc = q.exec(docuAsoTip, docuAsoNro, docuTip, docuNro, plazCod, asked.str(), other.str());
         rc == db::kOk; rc = q.next()) {
      ++n;
      // Every row counts here, even when due dates repeat, and the last match wins. Rows due 10
      // January, 10 February twice and 10 March, asked for 10 February, give "3/4";
      // instalmentReference would give "2/3" for them.
      if (q.date(0) == dueDate) k = n;
      if (messages().cancelRequested()) break;
    }
    q.close();
  }
  reference = referenceText(k, n);
}

void instalmentReference(const DocumentRecord* doc, const std::string& docType, int docNumber,
                         const std::string& asoType, int asoNumber, int profile, const std::string& instalmentType,
                         const Date& dueDate, std::string& reference) {
  int credit = 0;
  PEsCred(docType, credit);
  if (credit == 1) {
    PVCuota2(docType, docNumber, asoType, asoNumber, profile, instalmentType, dueDate, reference);
    return;
  }
  const std::vector<std::string> forms = formsOf(instalmentType);
  int n = 0, k = 0;
  // A missing document or one not of debit type keeps both counts at 0 and gives "0/0". The
  // profile has no effect on this path.
  if (doc && isDebitType(doc->type)) {
    Date bound = doc->issued.addMonths(-1);
    const std::string aso(rtrimBlanks(asoType));
    EscCheck esc;
    for (const InstalmentRecord& r : doc->rows) {
      bool ofForm = false;
      for (const auto& f : forms) ofForm = ofForm || sameType(r.type, f);
      if (ofForm && r.asoType == aso && r.asoNumber == asoNumber) {
        // The bound rises with each date counted, so a repeated date adds nothing. This relies on
        // rows in due-date order: an earlier date after a later one would not be counted. For a
        // document issued on 15 March, a row due 15 February or before is left out.
        if (r.due > bound) {
          ++n;
          bound = r.due;
        }
        // Tested apart from the count, so each row sharing the asked due date gets the same place.
        if (r.due == dueDate) k = n;
      }
      if (esc.afterRow()) break;
    }
  }
  reference = referenceText(k, n);
}

void instalmentNumber(const DocumentRecord* doc, const Date& dueDate, const std::string& instalmentType, int& number) {
  // This return must come before the reset to 0, or a missing document would overwrite the
  // caller's number.
  if (!doc) return;
  const char letter = VencTipo(instalmentType).classLetter();
  number = 0;
  // An instalment with a blank class letter due on the issue date itself is number 0.
  if (letter == ' ' && doc->issued == dueDate) return;
  Date bound = doc->issued.addMonths(-1);
  EscCheck esc;
  for (const InstalmentRecord& r : doc->rows) {
    // Only the class letter is compared, not the full type or the associated document. When no
    // counted row has the asked due date, the number ends as the count of all dates that
    // qualified.
    if (VencTipo(r.type).classLetter() == letter && r.due > bound) {
      bound = r.due;
      ++number;
      if (r.due == dueDate) break;
    }
    if (esc.afterRow()) break;
  }
}

void PVCuota(const std::string& docType, int docNumber, const std::string& asoType, int asoNumber, int profile,
             const std::string& instalmentType, const Date& dueDate, std::string& reference) {
  int credit = 0;
  PEsCred(docType, credit);
  // Credit documents are settled before any DebtRecords is created, since PVCuota2 does its own
  // reading.
  if (credit == 1) {
    PVCuota2(docType, docNumber, asoType, asoNumber, profile, instalmentType, dueDate, reference);
    return;
  }
  DebtRecords records;
  instalmentReference(records.document(docType, docNumber), docType, docNumber, asoType, asoNumber, profile,
                      instalmentType, dueDate, reference);
}

void PNrodeCuota(const std::string& docType, int docNumber, const Date& dueDate, const std::string& instalmentType,
                 int& number) {
  DebtRecords records;
  instalmentNumber(records.document(docType, docNumber), dueDate, instalmentType, number);
}

}  // namespace nax::retention
