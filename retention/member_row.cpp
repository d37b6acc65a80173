/*
 * Reads one account's DEUDOR row, with its habilitation and that habilitation's closing code, into
 * a MemberRow; an account that is not there gives the default row with `found` false.
 */
#include "retention/member_row.h"

#include "platform/db/connection.h"

namespace nax::retention {

MemberRow readMemberRow(int account) {
  MemberRow m;
  auto& q = db::Default().stmt(
      "readMemberRow:1",
      "SELECT D.ClieNom2, D.Nom_deudor, D.DeudCobNro, D.HabiCod, H.HabiDes, H.CierCod, D.DeudWindMN, D.DeudWindow, "
      "D.DeudSusp, C.CierDay, D.DeudAdeuCa, H.HabiTipo FROM DEUDOR D LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
      "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod WHERE D.Nro_deudor = ?");
  // The columns are read by position, so the SELECT list and these indexes must change together.
  if (q.exec(account) == db::kOk) {
    m.found = true;
    m.secondName = q.s(0);
    m.name = q.s(1);
    m.collectionNumber = q.d(2);
    m.habilitation = q.num(3);
    m.habilitationText = q.s(4);
    m.closingCode = q.num(5);
    m.monthlyCredit = q.d(6);
    m.creditAvailable = q.d(7);
    m.status = q.s(8);
    m.closingDay = q.i(9);
    m.ceiling = q.d(10);
    m.habilitationKind = q.s(11);
  }
  q.close();
  return m;
}

}  // namespace nax::retention
