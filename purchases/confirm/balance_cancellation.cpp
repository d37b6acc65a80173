// Automatic cancellation of a purchase balance.
#include "purchases/confirm/balance_cancellation.h"

#include "documents/lifecycle.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

// Tells the person and nothing more; a caller with writes pending rolls them back first.
void notSettled(const std::string& type, int number, int supplier) {
  nax::messages().info("Nax Compras", "No se Realizó la Cancelación Automática de " +
                                          documentKeyText(type, number, supplier, true));
}

}  // namespace

void PCCCDO(const std::string& type, int number, int supplier) {
  auto& conn = db::Default();
  // This read takes no lock: it finds the branch to number at and returns silently when nothing is
  // pending. The amount is read again below.
  auto& peek = conn.stmt("PCCCDO:1",
                         "SELECT SucuCod FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                         "AND CDocuPend > 0");
  if (peek.exec(type, number, supplier) != db::kOk) return;
  // The number first: its commit must not carry a settled balance whose
  // document is not written yet.
  int ccdo = 0;
  PCSumDNu("CCDO", peek.num(0), ccdo);
  if (ccdo <= 0) {
    notSettled(type, number, supplier);
    return;
  }
  // The balance is read afresh under the row lock, still requiring it above 0. If 500 was pending
  // at the first read and 300 was paid since, the cancellation is for 200.
  auto& head = conn.stmt("PCCCDO:2",
                         "SELECT CDocuPend, CDocuFchEm, CDocuMoned, SucuCod FROM CDOCUM "
                         "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuPend > 0 FOR UPDATE");
  if (const int rc = head.exec(type, number, supplier); rc != db::kOk) {
    head.close();
    // Settled meanwhile (101), or not granted: nothing is cancelled, and a
    // lock that gave up is said as the other failures are.
    if (rc != db::kNoMoreRows) {
      conn.rollback();
      notSettled(type, number, supplier);
    }
    return;
  }
  // Copied before settlePurchase runs, so the CCDO document and the application row carry the same
  // amount.
  const Decimal pending = head.d(0);
  const Date issued = head.date(1);
  const int currency = head.num(2), branch = head.num(3);
  // The row is keyed by the purchase document and points to the CCDO number. A pending 1500 goes
  // into CDocuPagad, with CDocuMonto 0.
  auto& application = conn.stmt("PCCCDO:5",
                                "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, "
                                "CDocuAsoNr, CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, "
                                "CVencEfect) VALUES (?, ?, ?, ?, 'CCDO', ?, '   ', 0, ?, 0, 0, 0, 0)");
  // The chain stops at the first step that fails, so a CCDO document that cannot be opened leaves
  // the application row unwritten, and the rollback undoes the settlement.
  const bool written =
      documents::settlePurchase(type, number, supplier) == db::kOk &&
      documents::openPurchaseCancellation({ccdo, supplier, issued, type, number, currency, branch, pending}) ==
          db::kOk &&
      application.exec(type, number, supplier, issued, ccdo, pending) == db::kOk;
  if (!written) {
    conn.rollback();
    notSettled(type, number, supplier);
    return;
  }
  if (conn.commit() != db::kOk) notSettled(type, number, supplier);
}

}  // namespace nax::purchases::confirm
