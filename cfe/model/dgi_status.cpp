// The corrections of a document's DGI state and signature time stamp.
#include "cfe/model/dgi_status.h"

#include <cstdio>
#include <cstdlib>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "documents/lifecycle.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::cfe::model {
namespace {

constexpr std::size_t kAuditWidth = 80;
constexpr std::size_t kStampWidth = 25;

// The type as passed, blanks kept, and the number right-aligned in 8.
std::string documentKey(const std::string& docuTip, int docuNro) {
  char number[16];
  std::snprintf(number, sizeof number, "%8d", docuNro);
  return common::fixedWidth(docuTip, 7) + number + " ";
}

// An audit line holds 80 characters: a longer text goes on in the lines
// after it, so the trail keeps the new value too.
void auditWhole(const std::string& text) {
  std::string_view rest = text;
  do {
    std::string line = common::cutChars(rest, kAuditWidth);
    common::PAudit(0, line);
    rest.remove_prefix(line.size());
  } while (!rest.empty());
}

}  // namespace

void PStatusDGI(const std::string& docuTip, int docuNro, const std::string& newState, std::string& message) {
  auto& db = db::Default();
  auto& read = db.stmt("PStatusDGI:1",
                       "SELECT DocuStatus, DocuStatDG FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  long value = std::strtol(newState.c_str(), nullptr, 10);
  if (read.exec(docuTip, docuNro) == db::kOk && read.num(0) != documents::kSalesNotConfirmed &&
      common::fitsSmallint(value)) {
    char old[8];
    std::snprintf(old, sizeof old, "%2d", read.num(1));
    std::string text = "DGI: Ajuste de Estado DGI de " + documentKey(docuTip, docuNro) + old + " -> " + newState;
    auto& write = db.stmt("PStatusDGI:2", "UPDATE DOCUME SET DocuStatDG = ? WHERE DocuTip = ? AND DocuNro = ?");
    // The state is stored before the audit line, which commits: the trail
    // never tells of a change that was not made.
    if (write.exec(static_cast<int>(value), docuTip, docuNro) == db::kOk) {
      message = text;
      auditWhole(text);
    }
  }
  read.close();
  db.commit();
}

void PFixDocuTS(const std::string& docuTip, int docuNro, const std::string& newStamp, std::string& message) {
  auto& db = db::Default();
  auto& read = db.stmt("PFixDocuTS:1",
                       "SELECT DocuStatus, DocuFirmaT FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (read.exec(docuTip, docuNro) == db::kOk && read.num(0) != documents::kSalesNotConfirmed) {
    std::string text = "DGI: Ajuste de TimeStamp de Firma de " + documentKey(docuTip, docuNro) +
                       trimBlanks(read.s(1)) + " -> " + trimBlanks(newStamp);
    auto& write = db.stmt("PFixDocuTS:2", "UPDATE DOCUME SET DocuFirmaT = ? WHERE DocuTip = ? AND DocuNro = ?");
    if (write.exec(common::cutChars(newStamp, kStampWidth), docuTip, docuNro) == db::kOk) {
      message = text;
      auditWhole(text);
    }
  }
  read.close();
  db.commit();
}

}  // namespace nax::cfe::model
