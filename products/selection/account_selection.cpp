/*
 * Chooses between two views of the chart of accounts, settles which account a confirm returns, and
 * streams the accounts to a callback one row at a time. Zero stands for "not given" in both
 * decisions. The view chosen also fixes which of the two start values the read binds and the order
 * of the rows.
 */
#include "products/selection/account_selection.h"

#include "platform/db/connection.h"

namespace nax::products::selection {

AccountBrowser accountBrowserFor(long long heading, const Decimal& account) {
  if (heading > 0) return AccountBrowser::Heading;
  if (account > Decimal(0)) return AccountBrowser::Account;
  return AccountBrowser::Heading;
}

Decimal accountHandedBack(const Decimal& callerCode, const Decimal& leftByBrowser) {
  return leftByBrowser == Decimal(0) ? callerCode : leftByBrowser;
}

void readPlanAccounts(AccountBrowser by, long long heading, const Decimal& account,
                      const std::function<bool(const PlanAccount&)>& take) {
  auto& db = db::Default();
  // The LEFT JOIN keeps an account in the list even when its heading has no row in RUBROS.
  auto& q = by == AccountBrowser::Heading
                ? db.stmt("wrplan:1",
                          "SELECT I.Cod_imputa, I.Cod_rubro, R.Nom_rubro FROM IMPUTA I "
                          "LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro WHERE I.Cod_rubro >= ? "
                          "ORDER BY I.Cod_rubro, I.Cod_imputa")
                : db.stmt("wiplan:1",
                          "SELECT I.Cod_imputa, I.Cod_rubro, R.Nom_rubro FROM IMPUTA I "
                          "LEFT JOIN RUBROS R ON R.Cod_rubro = I.Cod_rubro WHERE I.Cod_imputa >= ? "
                          "ORDER BY I.Cod_imputa");
  const int rc = by == AccountBrowser::Heading ? q.exec(heading) : q.exec(account);
  // A false from `take` ends the read early, and the break still reaches the close below.
  for (int r = rc; r == db::kOk; r = q.next())
    if (!take({q.d(0), q.i(1), q.s(2)})) break;
  q.close();
}

}  // namespace nax::products::selection
