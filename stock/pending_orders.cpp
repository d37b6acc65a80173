/*
 * Adds up expected minus received quantities over one joined read of a product's purchase lines,
 * headers and delivery records, straight into the caller's `pending`, so a plain total needs zero
 * passed in.
 */
#include "stock/pending_orders.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::stock {

void PGetPendOrd(const Decimal& product, Decimal& pending) {
  // One read of every open line's delivery records, line by line in
  // delivery-date order.
  auto& q = db::Default().stmt(
      "PGetPendOrd:1",
      "SELECT L.CDocuTip, L.CDocuNro, L.Nro_acreed, L.CDocuNroLi, E.CEntrPrevi, E.CEntrRemit "
      "FROM CDOCUL L JOIN CDOCUM H ON H.CDocuTip = L.CDocuTip AND H.CDocuNro = L.CDocuNro "
      "AND H.Nro_acreed = L.Nro_acreed "
      "JOIN CENTRELE E ON E.CDocuTip = L.CDocuTip AND E.CDocuNro = L.CDocuNro AND E.Nro_acreed = L.Nro_acreed "
      "AND E.CDocuNroLi = L.CDocuNroLi AND E.CEntrFecha >= H.CDocuFchEm "
      "WHERE L.Cod_prod = ? AND L.CLinFlag = 0 "
      "ORDER BY L.CDocuTip, L.CDocuNro, L.Nro_acreed, L.CDocuNroLi, E.CEntrFecha");
  for (int rc = q.exec(product); rc == db::kOk;) {
    // A record with more received than expected lowers the total: 10 expected and 12 received add
    // -2.
    pending += q.d(4) - q.d(5);
    if (messages().cancelRequested()) break;
    const std::string type = q.s(0);
    const long long number = q.i(1), supplier = q.i(2), line = q.i(3);
    rc = q.next();
    const bool lineEnds = rc != db::kOk || q.s(0) != type || q.i(1) != number || q.i(2) != supplier || q.i(3) != line;
    if (lineEnds && messages().cancelRequested()) break;
  }
  q.close();
}

}  // namespace nax::stock
