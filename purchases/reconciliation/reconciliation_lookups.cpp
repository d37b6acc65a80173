/*
 * Answers five purchase questions by running named statements on the default connection and
 * copying the columns into the caller's reference arguments. The functions do not call one another
 * and share nothing but that connection. A caller sets its fallback values before the call,
 * because a query that yields no row leaves them standing. PcGetDtos and PRemiChek read twice, and
 * their first read decides whether the second one runs.
 */
#include "purchases/reconciliation/reconciliation_lookups.h"

#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::purchases::reconciliation {

void PCLlaves(std::string& impac, std::string& soloR, std::string& fcSin, std::string& precN, std::string& mayor,
              std::string& costI, std::string& preVt, int& listM, Decimal& prodD) {
  auto& q = db::Default().stmt("PCLlaves:1",
                               "SELECT CPrefImpac, CPrefSoloR, CPrefFCSin, CPrefPrecN, CPrefMayor, CPrefCostI, "
                               "CPrefPreVt, CPrefListM, CPrefProdD FROM PREFCO WHERE CPrefCod = 0 ORDER BY CPrefCod");
  // No row and a failed query end alike here, with all nine arguments untouched.
  if (q.exec() != db::kOk) return;
  impac = q.s(0);
  soloR = q.s(1);
  fcSin = q.s(2);
  precN = q.s(3);
  mayor = q.s(4);
  costI = q.s(5);
  preVt = q.s(6);
  listM = q.num(7);
  prodD = q.d(8);
}

void PcGetDtos(const std::string& type, int number, int supplier, Decimal& discount1, Decimal& discount2,
               std::string& orderType, int& orderNumber) {
  auto& q = db::Default().stmt("PcGetDtos:1",
                               "SELECT CDocuDto1, CDocuDto2, CDocuAfcTi, CDocuAfcNr FROM CDOCUM "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (q.exec(type, number, supplier) == db::kOk) {
    discount1 = q.d(0);
    discount2 = q.d(1);
    const std::string affected = q.s(2);
    // A reference to some other kind of document leaves the order pair alone, so an order number
    // brought by the caller still counts in the second read.
    if (affected.starts_with("ORDC")) {
      orderType = affected;
      orderNumber = q.num(3);
    }
  }
  if (orderNumber <= 0) return;
  auto& o = db::Default().stmt("PcGetDtos:2",
                               "SELECT CDocuDto1, CDocuDto2 FROM CDOCUM "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  // The order replaces both discounts together, zeros included. A document with 5 and 0 whose
  // order has 10 and 2 ends with 10 and 2; if the order is not found, 5 and 0 remain.
  if (o.exec(orderType, orderNumber, supplier) == db::kOk) {
    discount1 = o.d(0);
    discount2 = o.d(1);
  }
}

void PProdDif(const Decimal& product, Decimal& adjustmentProduct) {
  // The outer join keeps the row of a product without a subfamily, which tells it apart from a
  // product that does not exist.
  auto& q = db::Default().stmt("PProdDif:1",
                               "SELECT S.SFamProdAj FROM PRODUC P LEFT JOIN SUBFAM S "
                               "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (q.exec(product) == db::kOk) adjustmentProduct = q.d(0);
}

void PRemiChek(const std::string& orderType, int orderNumber, int orderLine, int supplier,
               const std::string& deliveryType, int deliveryNumber, const std::string& debitType, int debitNumber,
               Decimal& balance, bool& cancelled) {
  cancelled = false;
  auto& line = db::Default().stmt("PRemiChek:1",
                                  "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                                  "AND Nro_acreed = ? AND CDocuNroLi = ?");
  // Without this check a missing order line would sum to 0 and overwrite the balance, as if
  // everything received had been taken back.
  if (line.exec(orderType, orderNumber, supplier, orderLine) != db::kOk) return;
  auto& q = db::Default().stmt("PRemiChek:2",
                               "SELECT CEntrAsoTi, CEntrAsoNr, CEntrRemit FROM CENTRELE WHERE CDocuTip = ? "
                               "AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? "
                               "ORDER BY CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, "
                               "CEntrAsoNr, CEntrAsoLi");
  const std::string_view delivery = rtrimBlanks(deliveryType), debit = rtrimBlanks(debitType);
  Decimal sum = 0;
  for (int rc = q.exec(orderType, orderNumber, supplier, orderLine); rc == db::kOk; rc = q.next()) {
    const std::string type = q.s(0);
    const int number = q.num(1);
    const Decimal remit = q.d(2);
    if (type == delivery && number == deliveryNumber) sum += remit;
    // The magnitude makes the stored sign irrelevant. Delivery records of 10 and 2 with a debit
    // record of -4 give 10 + 2 - 4 = 8.
    if (type == debit && number == debitNumber) sum -= remit.abs();
    if (messages().cancelRequested()) {
      cancelled = true;
      return;
    }
  }
  // Assigned once, after the loop, so that a cancelled run cannot leave a partial sum. An existing
  // order line with no record of either note gives 0.
  balance = sum;
}

}  // namespace nax::purchases::reconciliation
