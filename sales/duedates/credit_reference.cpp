#include "sales/duedates/credit_reference.h"

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "terminal/venc_tipo.h"

namespace nax::duedates {

void PEsCred(const std::string& docuTip, int& result) {
  result = 0;
  const std::string four = common::cutChars(docuTip, 4);
  const std::string two = common::cutChars(docuTip, 2);
  if (four == "PAGO" || four == "SEÑA" || four == "CCDO" || two == "NC") result = 1;
}

std::string twoPlaceNumber(int n) {
  if (n < 0 || n > 99) return "**";
  return std::to_string(n);
}

void PVCuota2(const std::string& docuTip, int docuNro, const std::string& docuAsoTip, int docuAsoNro,
              int plazCod, const std::string& vencTipo, const Date& dueDate, std::string& reference) {
  reference.clear();
  int n = 0, k = 0;
  // A profile the column cannot hold has no rows.
  if (common::fitsSmallint(plazCod)) {
    const terminal::VencTipo asked(vencTipo);
    const terminal::VencTipo other = asked.otherForm().value_or(asked);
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
      if (q.date(0) == dueDate) k = n;
      if (messages().cancelRequested()) break;
    }
    q.close();
  }
  reference = twoPlaceNumber(k) + "/" + twoPlaceNumber(n);
}

}  // namespace nax::duedates
