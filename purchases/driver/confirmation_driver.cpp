// The confirmation of one purchase document, step by step.
#include "purchases/driver/confirmation_driver.h"

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/number_format.h"
#include "ledger/purchase_entry.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/balance_cancellation.h"
#include "purchases/confirm/instalment_payments.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/driver/format_check.h"
#include "purchases/driver/status_write.h"
#include "purchases/output/screens/purchase_print.h"

namespace nax::purchases::driver {

using confirm::documentKeyText;
using confirm::family;
using confirm::kind;
using confirm::typeIs;

namespace {

constexpr const char* kUnknownUser = "Confirmación Denegada, Usuario Desconocido";

// Nothing relies on it: the totals of an invoice are settled before it is
// confirmed.
void pcajust2(const std::string&, int, int) {}

bool isOneOf(const std::string& kd, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kd == k) return true;
  return false;
}

}  // namespace

void PPruCFMT(const std::string& type, int number, int /*supplier*/, const std::string& /*format*/) {
  auto& m = messages();
  m.status("Nax Comprobando Comprobante " + common::fixedWidth(type, 7) + " " + formatField(Decimal(number), 7, 0));
  const std::string mode = "Múltiples Vías en Fanfold Preimpreso";
  m.status(mode);
  auto& login = db::Default().stmt("PPruCFMT:1", "SELECT WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  int user = 0, branch = 0;
  if (login.exec(common::stationName()) == db::kOk) {
    user = login.num(0);
    branch = login.num(1);
  }
  if (user == 0) {
    m.info("Nax Compras", kUnknownUser);
    m.status(" ");
    return;
  }
  auto& setup = db::Default().stmt("PPruCFMT:2",
                                   "SELECT CDTiFmt, CDocuImprD FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  if (setup.exec(type, branch) == db::kOk)
    m.status(mode + "  Formato " + setup.s(0) + "  Impresora " + std::to_string(setup.num(1)));
  else
    m.status(mode + "  sin formato en la Sucursal " + std::to_string(branch));
}

void PcPrint(const std::string& type, int number, int supplier, int& controlCode, int& status) {
  auto& conn = db::Default();
  auto& m = messages();
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);
  int user = 0;
  std::string userName = " ";
  common::PGetUsua(user, userName);
  const std::string fam = family(type), kd = kind(type);
  bool autoApply = false;
  if (controlCode > 8) {
    controlCode -= 10;
    autoApply = true;
  }
  const int c = controlCode;
  const bool confirming = c != 5;
  if (confirming) {
    if (user == 0) {
      m.info("Nax Compras", kUnknownUser);
      return;
    }
    int granted = 0;
    common::PPerCnf(type, 9010, granted);
    if (granted <= 0) return;
  }
  int branch = 0;
  common::PGetSucu(branch);
  const std::string key = documentKeyText(type, number, supplier, true);
  m.status("Nax Confirmando " + key);
  auto& printerRow = conn.stmt("PcPrint:1", "SELECT CDocuImprD FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  const int printer = printerRow.exec(type, branch) == db::kOk ? printerRow.num(0) : 0;
  if (printer == 0 && c < 1) {
    m.exclaim("No existen Impresoras definidas para este Modo");
    return;
  }
  std::string stockFlag;
  auto& limits = conn.stmt("PcPrint:2", "SELECT Global FROM IMPLIM WHERE Global = 0");
  if (limits.exec() == db::kOk) {
    auto& system = conn.stmt("PcPrint:3", "SELECT SisActStoc FROM SISIMP WHERE Global = 0 AND SisCod = 'COM'");
    if (system.exec() == db::kOk) stockFlag = system.s(0);
  }

  // The document is this run's before anything is written: a second run,
  // here or at another station, finds it taken and stops.
  if (confirming) {
    auto& claim = conn.stmt("PcPrint:4",
                            "UPDATE CDOCUM SET CDocuFlag = 1 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                            "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
    const bool claimed = claim.exec(type, number, supplier) == db::kOk && claim.affected() == 1;
    conn.commit();
    if (!claimed) {
      m.info("Nax Compras", "El Comprobante " + key + " no existe, ya está Confirmado o lo confirma otro Puesto");
      m.status(" ");
      return;
    }
  }
  auto giveBack = [&] {
    auto& release = conn.stmt("PcPrint:5",
                              "UPDATE CDOCUM SET CDocuFlag = 0 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                              "AND CDocuStatu < 0");
    release.exec(type, number, supplier);
    conn.commit();
  };

  if (fam == "FC") pcajust2(type, number, supplier);
  if (c < 3 && (isOneOf(kd, {"REMI", "NDRE", "NCRE", "NCDO"}) || fam == "FC")) {
    common::PAudit(user, "Ordeno Confirmar: " + key);
    if (vrk != 0) {
      int ok = 0;
      if (pilu == 0)
        confirm::PCaPedi2018c(type, number, supplier, ok, stockFlag);
      else
        confirm::pcapedi2018b(type, number, supplier, ok, stockFlag);
      if (ok == 0) {
        common::PAudit(user, "Abortó Confirmación de: " + key);
        giveBack();
        return;
      }
    } else if (kd == "REMI") {
      int ok = 0;
      confirm::PCaPedid(type, number, supplier, ok, stockFlag);
    }
    if (typeIs(type, "NDRE") && pilu == 0) confirm::PcCarga3(type, number, supplier);
  }
  if (printer > 0) output::screens::PCImpDoc(type, number, supplier, status, c, 0, "N", "PRN");
  if (c == 5) {
    m.status(" ");
    return;
  }
  int written = 0;
  PcPutZer(type, number, supplier, written);
  if (written < 0) {
    giveBack();
    return;
  }
  status = written;
  pcajust2(type, number, supplier);
  m.status("Actualizando Saldos");
  if (kd == "DEVO") {
    auto& own = conn.stmt("PcPrint:6",
                          "SELECT CDocuPend, CDocuFchEm FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                          "AND Nro_acreed = ?");
    if (own.exec(type, number, supplier) == db::kOk) {
      const Decimal pending = own.d(0);
      Date date = own.date(1);
      confirm::PCVencim(type, number, supplier, type, number, date, -pending, "");
    }
  }
  if (autoApply) confirm::PCCCDO(type, number, supplier);
  if (fam == "PA" || isOneOf(kd, {"SEÑA", "ORDC", "DEVO", "CCDO", "REMI", "NDRE", "ENVI"})) {
    conn.commit();
    return;
  }
  m.status("Procesando Generación de Asiento de Compras");
  if (!typeIs(type, "NREG")) ledger::PAsiCom2(type, number, supplier);
  m.status(" ");
  conn.commit();
}

}  // namespace nax::purchases::driver
