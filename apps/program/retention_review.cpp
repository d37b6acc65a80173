/*
 * Looks up an account's habilitation and closing, has the closing's pattern built for a date and
 * passes it to the retention calculation; the caller learns only whether the account was read.
 */
#include "apps/program/retention_review.h"

#include "kernel/array.h"
#include "platform/db/connection.h"
#include "retention/closing_pattern.h"
#include "retention/generation.h"
#include "terminal/member_credit.h"

namespace nax::program {

bool reviewMemberRetention(int account, Date date) {
  auto& st = db::Default().stmt(
      "reviewMemberRetention:1",
      "SELECT D.HabiCod, H.CierCod FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
      "WHERE D.Nro_deudor = ?");
  // A successful exec already stands on the first row, so an account with no DEUDOR row returns
  // false here.
  if (st.exec(account) != db::kOk) return false;
  const int habilitation = st.num(0);
  const int closing = st.num(1);
  st.close();
  if (date.empty()) date = terminal::retentionReportDate(account, Clock::today());
  array pattern = xarray(10, 8);
  int patternRows = 0;
  // Must run before PRetF1Ind, which takes the pattern and its row count.
  retention::PcieInfo(closing, date, "R", pattern, patternRows);
  array list = xarray(10, 17);
  int rows = 0;
  retention::PRetF1Ind(date, habilitation, account, pattern, patternRows, "R", list, rows);
  return true;
}

}  // namespace nax::program
