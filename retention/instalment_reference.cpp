#include "retention/instalment_reference.h"

#include <vector>

#include "platform/db/connection.h"
#include "retention/debt_records.h"
#include "retention/esc_check.h"
#include "retention/instalment_list.h"
#include "retention/member_debts.h"

namespace nax::retention {
namespace {

CreditReference& installedCreditReference() {
  static CreditReference reference;
  return reference;
}

// The forms of a type that the reference counts together.
std::vector<std::string> formsOf(const std::string& type) {
  const VencTipo t(type);
  if (t.str() == "CUO") return {"B R", "BR$"};
  if (t.str() == "VTA") return {"J R", "JR$"};
  const std::optional<VencTipo> other = t.otherForm();
  if (!other) return {t.str()};
  return {t.str(), other->str()};
}

std::string twoPlaces(int v) { return v >= 100 ? "**" : std::to_string(v); }

bool sameType(const std::string& a, const std::string& b) { return VencTipo(a) == VencTipo(b); }

}  // namespace

std::string referenceText(int k, int n) { return twoPlaces(k) + "/" + twoPlaces(n); }

void PEsCred(const std::string& t, int& flag) {
  flag = (t.compare(0, 4, "PAGO") == 0 || t.compare(0, 5, "SEÑA") == 0 || t.compare(0, 4, "CCDO") == 0 ||
          t.compare(0, 2, "NC") == 0)
             ? 1
             : 0;
}

void setCreditReference(CreditReference reference) { installedCreditReference() = std::move(reference); }
bool creditReferenceInstalled() { return static_cast<bool>(installedCreditReference()); }

void creditSideReference(const std::string& docType, int docNumber, const std::string& asoType, int asoNumber,
                         int profile, const std::string& instalmentType, const Date& dueDate, std::string& reference) {
  if (const auto& installed = installedCreditReference()) {
    installed(docType, docNumber, asoType, asoNumber, profile, instalmentType, dueDate, reference);
    return;
  }
  reference.clear();
  const std::string t = VencTipo(instalmentType).str();
  const std::optional<VencTipo> otherType = VencTipo(t).otherForm();
  const std::string other = otherType ? otherType->str() : std::string();
  auto& st = db::Default().stmt(
      "PVCuota2:1",
      "SELECT DocuTip, DocuNro, VencPlazCo, VencTipo, DocuFchVto FROM VENCIM WHERE DocuAsoTip = ? AND DocuAsoNro = ? "
      "ORDER BY DocuFchVto, DocuTip, DocuNro, VencTipo");
  int n = 0, k = 0;
  EscCheck esc;
  for (int rc = st.exec(asoType, asoNumber); rc == db::kOk; rc = st.next()) {
    const std::string rowType = VencTipo(st.text(3)).str();
    if (st.s(0) == std::string(rtrimBlanks(docType)) && st.i(1) == docNumber && st.i(2) == profile &&
        (rowType == t || (!other.empty() && rowType == other))) {
      ++n;
      if (st.date(4) == dueDate) k = n;
    }
    if (esc.afterRow()) break;
  }
  st.close();
  reference = referenceText(k, n);
}

void instalmentReference(const DocumentRecord* doc, const std::string& docType, int docNumber,
                         const std::string& asoType, int asoNumber, int profile, const std::string& instalmentType,
                         const Date& dueDate, std::string& reference) {
  int credit = 0;
  PEsCred(docType, credit);
  if (credit == 1) {
    creditSideReference(docType, docNumber, asoType, asoNumber, profile, instalmentType, dueDate, reference);
    return;
  }
  const std::vector<std::string> forms = formsOf(instalmentType);
  int n = 0, k = 0;
  if (doc && isDebitType(doc->type)) {
    Date bound = doc->issued.addMonths(-1);
    const std::string aso(rtrimBlanks(asoType));
    EscCheck esc;
    for (const InstalmentRecord& r : doc->rows) {
      bool ofForm = false;
      for (const auto& f : forms) ofForm = ofForm || sameType(r.type, f);
      if (ofForm && r.asoType == aso && r.asoNumber == asoNumber) {
        if (r.due > bound) {
          ++n;
          bound = r.due;
        }
        if (r.due == dueDate) k = n;
      }
      if (esc.afterRow()) break;
    }
  }
  reference = referenceText(k, n);
}

void instalmentNumber(const DocumentRecord* doc, const Date& dueDate, const std::string& instalmentType, int& number) {
  if (!doc) return;
  const char letter = VencTipo(instalmentType).classLetter();
  number = 0;
  if (letter == ' ' && doc->issued == dueDate) return;
  Date bound = doc->issued.addMonths(-1);
  EscCheck esc;
  for (const InstalmentRecord& r : doc->rows) {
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
  if (credit == 1) {
    creditSideReference(docType, docNumber, asoType, asoNumber, profile, instalmentType, dueDate, reference);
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
