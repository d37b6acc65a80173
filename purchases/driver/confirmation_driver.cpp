// The confirmation of one purchase document, step by step.
#include "purchases/driver/confirmation_driver.h"

#include <optional>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/number_format.h"
#include "ledger/purchase_entry.h"
#include "platform/core/session.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/db/read_once.h"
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

// The types whose confirmation ends in the purchase entry.
bool takesEntry(const std::string& type) {
  const std::string fam = family(type), kd = kind(type);
  if (fam == "PA" || isOneOf(kd, {"SEÑA", "ORDC", "DEVO", "CCDO", "REMI", "NDRE", "ENVI"})) return false;
  return !typeIs(type, "NREG");
}

// The follow-ups a run makes after the status write's commit, each
// committing on its own: a return note's credit notes, a return's
// application to itself, the automatic cancellation and the purchase
// entry. Each is recognised when it stands already, so that a run cut among
// them and run again completes them and does none twice.
struct FollowUps {
  bool creditNotes = false;  // a return note matched against its orders
  bool autoApply = false;    // the automatic cancellation was asked
};

// What of them a confirmed document still lacks.
struct Undone {
  bool confirmed = false;
  int status = -1;
  bool selfApplication = false;
  bool cancellation = false;
  bool entry = false;
  Decimal pending;
  Date issued;
  bool any() const { return selfApplication || cancellation || entry; }
};

Undone undoneOf(const std::string& type, int number, int supplier, const FollowUps& f) {
  Undone u;
  auto& state = db::Default().stmt(
      "PcPrint:7",
      "SELECT H.CDocuStatu, H.C_NCRF_Nro, H.CDocuPend, H.CDocuFchEm, (SELECT COUNT(*) FROM CVENCI V "
      "WHERE V.CDocuTip = H.CDocuTip AND V.CDocuNro = H.CDocuNro AND V.Nro_acreed = H.Nro_acreed "
      "AND V.CDocuAsoTi = H.CDocuTip AND V.CDocuAsoNr = H.CDocuNro) FROM CDOCUM H WHERE H.CDocuTip = ? "
      "AND H.CDocuNro = ? AND H.Nro_acreed = ? AND H.CDocuFlag = 1");
  if (state.exec(type, number, supplier) == db::kOk && state.num(0) >= 0) {
    u.confirmed = true;
    u.status = state.num(0);
    u.pending = state.d(2);
    u.issued = state.date(3);
    u.entry = takesEntry(type) && state.i(1) <= 0;
    u.selfApplication = kind(type) == "DEVO" && state.num(4) == 0;
    u.cancellation = f.autoApply && state.d(2) > Decimal(0);
  }
  state.close();
  return u;
}

void runFollowUps(const std::string& type, int number, int supplier, const FollowUps& f) {
  auto& conn = db::Default();
  if (f.creditNotes) confirm::PcCarga3(type, number, supplier);
  const Undone u = undoneOf(type, number, supplier, f);
  if (!u.confirmed) return;
  messages().status("Actualizando Saldos");
  if (u.selfApplication) {
    // Committed at once: a cut before the entry must not take it along.
    Date date = u.issued;
    if (confirm::PCVencim(type, number, supplier, type, number, date, -u.pending, "") != db::kOk ||
        conn.commit() != db::kOk)
      conn.rollback();
  }
  if (u.cancellation) confirm::PCCCDO(type, number, supplier);
  if (u.entry) {
    messages().status("Procesando Generación de Asiento de Compras");
    // An entry that is not stored leaves the document confirmed and
    // unposted (the layer has told the person): confirming it again posts
    // it.
    if (ledger::PAsiCom2(type, number, supplier) != db::kOk) conn.rollback();
  }
  messages().status(" ");
}

// A document found confirmed by a run cut after its status write's commit
// gets the follow-ups that run left undone. Answers whether it was such a
// one, with `status` its status.
bool completeFollowUps(const std::string& type, int number, int supplier, const FollowUps& f, int& status) {
  if (f.creditNotes && undoneOf(type, number, supplier, f).confirmed) confirm::PcCarga3(type, number, supplier);
  const Undone u = undoneOf(type, number, supplier, f);
  if (!u.any()) return false;
  runFollowUps(type, number, supplier, FollowUps{false, f.autoApply});
  status = u.status;
  return true;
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
    m.notice("Nax Compras", kUnknownUser);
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
  // The site flags, accounts and order lines every step and line asks again
  // are read once for the document; a write forgets what it changes.
  db::ReadOnce reads(conn);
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
      m.notice("Nax Compras", kUnknownUser);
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

  const bool matching = c < 3 && (isOneOf(kd, {"REMI", "NDRE", "NCRE", "NCDO"}) || fam == "FC");
  // A document another station took while this run waited is that
  // station's to post: only one found confirmed before the claim gets its
  // missing entry here.
  FollowUps followUps;
  followUps.creditNotes = matching && typeIs(type, "NDRE") && pilu == 0;
  followUps.autoApply = autoApply;
  auto refused = [&](bool mayComplete) {
    conn.rollback();
    if (mayComplete && confirming && completeFollowUps(type, number, supplier, followUps, status)) return;
    m.info("Nax Compras", "El Comprobante " + key + " no existe, ya está Confirmado o lo confirma otro Puesto");
    m.status(" ");
  };
  if (confirming) {
    // A document that cannot be claimed is refused before anything is
    // written, the order's audit line included.
    auto& open = conn.stmt("PcPrint:8",
                           "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                           "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
    const bool claimable = open.exec(type, number, supplier) == db::kOk && open.num(0) > 0;
    open.close();
    if (!claimable) return refused(true);
  }
  // The order to confirm is told before the claim: its line commits, and
  // the claim must not be committed apart from the confirmation.
  if (confirming && matching) common::PAudit(user, "Ordeno Confirmar: " + key);

  // The document is this run's before anything is written: a second run,
  // here or at another station, waits for this one and then finds it
  // confirmed, or given back. The claim is pending work of the run, so a
  // run cut before its status write is committed (killed, or ended by an
  // engine error) leaves the document unclaimed, as it was.
  if (confirming) {
    auto& claim = conn.stmt("PcPrint:4",
                            "UPDATE CDOCUM SET CDocuFlag = 1 WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                            "AND COALESCE(CDocuFlag, 0) = 0 AND CDocuStatu < 0");
    const int rc = claim.exec(type, number, supplier);
    if (rc != db::kOk) {
      // Not granted (the wait ended): the layer has told the person.
      conn.rollback();
      m.status(" ");
      return;
    }
    // Another station took it meanwhile.
    if (claim.affected() != 1) return refused(false);
  }
  // Gives the document back: what the run has pending goes, the claim with
  // it.
  auto giveBack = [&] { conn.rollback(); };
  // Nothing commits from the claim to the status write: the lots,
  // containers and list prices of the matching, which commit line by line
  // elsewhere, wait for the status write's commit here, so that a run cut
  // anywhere before it leaves the document as it was, confirmable again.
  std::optional<db::HeldCommits> held;
  if (confirming) held.emplace(conn);

  if (fam == "FC") pcajust2(type, number, supplier);
  if (matching) {
    if (vrk != 0) {
      int ok = 0;
      // A matching that failed (the layer told why) aborts as a refused one.
      const int rc = pilu == 0 ? confirm::PCaPedi2018c(type, number, supplier, ok, stockFlag)
                               : confirm::pcapedi2018b(type, number, supplier, ok, stockFlag);
      if (rc != db::kOk || ok == 0) {
        giveBack();
        common::PAudit(user, "Abortó Confirmación de: " + key);
        return;
      }
    } else if (kd == "REMI") {
      int ok = 0;
      if (confirm::PCaPedid(type, number, supplier, ok, stockFlag) != db::kOk) {
        giveBack();
        common::PAudit(user, "Abortó Confirmación de: " + key);
        m.status(" ");
        return;
      }
    }
  }
  if (printer > 0) output::screens::PCImpDoc(type, number, supplier, status, c, 0, "N", "PRN");
  if (c == 5) {
    m.status(" ");
    return;
  }
  held.reset();
  int written = 0;
  PcPutZer(type, number, supplier, written);
  if (written < 0) {
    giveBack();
    m.status(" ");
    return;
  }
  status = written;
  pcajust2(type, number, supplier);
  runFollowUps(type, number, supplier, followUps);
}

}  // namespace nax::purchases::driver
