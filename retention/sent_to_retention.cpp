/*
 * Looks up whether an instalment already stands in a retention run by joining its RETVEN rows to
 * their runs in RETENC and putting the rows read to countsAsSent.
 */
#include "retention/sent_to_retention.h"

#include "platform/db/connection.h"
#include "platform/core/esc_check.h"
#include "retention/instalment_list.h"

namespace nax::retention {

void PVtoEnviado(const std::string& docType, int docNumber, const Date& dueDate, const std::string& instalmentType,
                 int& sent) {
  auto& st = db::Default().stmt(
      "PVtoEnviado:1",
      "SELECT R.VenRVTip, R.ReteFEmi, E.ReteFCob FROM RETVEN R "
      "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
      "WHERE R.VDocTip = ? AND R.VDocNro = ? AND R.VenRFVto = ? AND R.VenrATip = ? AND R.VenrANro = ?");
  EscCheck esc;
  const char asked = VencTipo(instalmentType).kind();
  // The document is bound twice, as the row's own and as its associated one, so rows associated
  // with another document stay out.
  for (int rc = st.exec(docType, docNumber, dueDate, docType, docNumber); rc == db::kOk; rc = st.next()) {
    if (countsAsSent(st.date(1), st.date(2), VencTipo(st.s(0)).kind(), asked)) sent = 1;
    if (esc.afterRow()) break;
  }
}

}  // namespace nax::retention
