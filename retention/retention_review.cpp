/*
 * Finds the member's habilitation and closing code, settles the run date, and passes the closing
 * pattern for that date to the retention computation. The order matters: the date selects the
 * pattern, and the pattern feeds the list.
 */
#include "retention/retention_review.h"

#include "kernel/array.h"
#include "platform/db/connection.h"
#include "retention/generation.h"
#include "terminal/closing_pattern.h"
#include "terminal/member_credit.h"

namespace nax::retention {

Date comingRun(int account, int habilitation) {
  // The run after the member's newest one of its habilitation: the newest
  // has sent its instalments, so its own review would list nothing to
  // retain.
  auto& st = db::Default().stmt("reviewMemberRetention:2",
                                "SELECT MAX(ReteFEmi) FROM RETCLI WHERE CliNro = ? AND HabiCod = ?");
  Date newest;
  // MAX gives a row even when no run matches, so the empty date, not the result code, tells that
  // there is none.
  if (st.exec(account, habilitation) == db::kOk) newest = st.date(0);
  st.close();
  // The month end is taken after the step: 30 June goes to 30 July, then to 31 July.
  if (!newest.empty()) return newest.addMonths(1).monthEnd();
  return terminal::retentionReportDate(account, Clock::today());
}

bool reviewMemberRetention(int account, Date date) {
  auto& st = db::Default().stmt(
      "reviewMemberRetention:1",
      "SELECT D.HabiCod, H.CierCod FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
      "WHERE D.Nro_deudor = ?");
  if (st.exec(account) != db::kOk) return false;
  const int habilitation = st.num(0);
  const int closing = st.num(1);
  st.close();
  if (date.empty()) date = comingRun(account, habilitation);
  array pattern = xarray(10, 8);
  int patternRows = 0;
  terminal::PcieInfo(closing, date, "R", pattern, patternRows);
  array list = xarray(10, 17);
  int rows = 0;
  retention::PRetF1Ind(date, habilitation, account, pattern, patternRows, "R", list, rows);
  return true;
}

}  // namespace nax::retention
