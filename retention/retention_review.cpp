#include "retention/retention_review.h"

#include "kernel/array.h"
#include "platform/db/connection.h"
#include "retention/generation.h"
#include "terminal/closing_pattern.h"
#include "terminal/member_credit.h"

namespace nax::retention {

bool reviewMemberRetention(int account, Date date) {
  auto& st = db::Default().stmt(
      "reviewMemberRetention:1",
      "SELECT D.HabiCod, H.CierCod FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
      "WHERE D.Nro_deudor = ?");
  if (st.exec(account) != db::kOk) return false;
  const int habilitation = static_cast<int>(st.i(0));
  const int closing = static_cast<int>(st.i(1));
  st.close();
  if (date.empty()) date = terminal::retentionReportDate(account, Clock::today());
  array pattern = xarray(10, 8);
  int patternRows = 0;
  terminal::PcieInfo(closing, date, "R", pattern, patternRows);
  array list = xarray(10, 17);
  int rows = 0;
  retention::PRetF1Ind(date, habilitation, account, pattern, patternRows, "R", list, rows);
  return true;
}

}  // namespace nax::retention
