// Automatic cancellation of a purchase balance.
#include "purchases/confirm/balance_cancellation.h"

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

void notSettled(const std::string& type, int number, int supplier) {
  nax::messages().info("Nax Compras", "No se Realizó la Cancelación Automática de " +
                                          documentKeyText(type, number, supplier, true));
}

}  // namespace

void PCCCDO(const std::string& type, int number, int supplier) {
  auto& conn = db::Default();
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
  const Decimal pending = head.d(0);
  const Date issued = head.date(1);
  const int currency = head.num(2), branch = head.num(3);
  auto& settle = conn.stmt("PCCCDO:3",
                           "UPDATE CDOCUM SET CDocuPend = 0, CDocuStatu = 2 "
                           "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  auto& document = conn.stmt(
      "PCCCDO:4",
      "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuAfcTi, CDocuAfcNr, "
      "CDocuMoned, CDocuMerca, CDocuTotal, CDocuComen, SucuCod, cDocuAdend, CDocuPend, CDocuNeto, CDocuIva, "
      "CDocuComet, CDocuDto1, CDocuDto2, C_NCRF_Des, CDocuPorIv, CDocuCodIv, CDocuDepos, CDocuUltLi, CLinTUltNr, "
      "Cod_sector, Cod_seccio, CarpNro, CDocuCrUsu, CDocuCoUsu, CDocuApUsu, C_NCRF_Nro, DREL_Inver, CDocuFlag, "
      "cDocuNCNro, cOrdPerfil, cOrdMargen, DORD_MESES, DORD_PERFI, DORD_MINI, CDocuStatD, cDocuPreSt, CDocuSeq, "
      "CarpTipo, CDocuVale, CDocuCom2, cOrdMModo, cDocuDeven, CDocuAfcFc, CDocuAfFcC, CDocuFcCot, CDocuCrFec, "
      "CDocuCoFec, CDocuApFec, CDocuFcCon, DORD_ENTRE, cDocuNotAf) "
      "VALUES ('CCDO', ?, ?, ?, 2, ?, ?, ?, ?, ?, 'CANCELACION AUTOMATICA', ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto& application = conn.stmt("PCCCDO:5",
                                "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, "
                                "CDocuAsoNr, CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, "
                                "CVencEfect) VALUES (?, ?, ?, ?, 'CCDO', ?, '   ', 0, ?, 0, 0, 0, 0)");
  const DateTime empty{};
  const bool written =
      settle.exec(type, number, supplier) == db::kOk &&
      document.exec(ccdo, supplier, issued, type, number, currency, pending, pending, branch,
                    db::Text{std::string(2500, ' ')}, Date(), Date(), Date(), empty, empty, empty, Date(), Date(),
                    Date()) == db::kOk &&
      application.exec(type, number, supplier, issued, ccdo, pending) == db::kOk;
  if (!written) {
    conn.rollback();
    notSettled(type, number, supplier);
    return;
  }
  if (conn.commit() != db::kOk) notSettled(type, number, supplier);
}

}  // namespace nax::purchases::confirm
