#include "products/selection/automatic_account.h"

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::selection {

void PTraImPC(int purpose, Decimal& account) {
  account = Decimal(0);
  auto& q = db::Default().stmt("PTraImPC:1",
                               "SELECT Cod_imputa FROM CONAUT WHERE Con_pre = 0 AND ConNroPant = ? "
                               "ORDER BY Con_pre, ConNroPant");
  if (q.exec(purpose) == db::kOk) {
    account = q.d(0);
    // The Esc check of every read that finds its row; either answer gives
    // the same result.
    messages().cancelRequested();
  }
  q.close();
}

}  // namespace nax::products::selection
