// The confirmation of one purchase document, step by step.
#include "purchases/driver/confirmation_driver.h"

#include <functional>
#include <optional>
#include <vector>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/number_format.h"
#include "ledger/purchase_entry.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_run.h"
#include "platform/db/read_once.h"
#include "purchases/confirm/balance_cancellation.h"
#include "purchases/confirm/instalment_payments.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/driver/control_code.h"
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
  bool entry = true;         // the purchase entry is still to be tried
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
  // Nothing of the last stage to do (no return, no cancellation asked, the
  // entry the run's): nothing to read.
  if (kind(type) != "DEVO" && !f.autoApply && !f.entry) {
    messages().status("Actualizando Saldos");
    messages().status(" ");
    return;
  }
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
  if (u.entry && f.entry) {
    messages().status("Procesando Generación de Asiento de Compras");
    // An entry that is not stored leaves the document confirmed and
    // unposted (the layer has told the person): confirming it again posts
    // it.
    if (ledger::PAsiCom2(type, number, supplier) != db::kOk) conn.rollback();
  }
  messages().status(" ");
}

// A document found confirmed by a run cut after its status write's commit
// gets what that run left undone: the steps it left due (the printout, the
// mail, the event, the following work, the task, the "Confirma: " line),
// then the follow-ups of the last stage. Answers what was done, in the
// system's words; none when the document stood whole.
std::vector<std::string> completeFollowUps(const std::string& type, int number, int supplier, const FollowUps& f,
                                           const std::function<void()>& print, int& status) {
  std::vector<std::string> done;
  const std::vector<documents::StepDue> due = documents::stepsDue(dueKeyOf(type, number, supplier));
  if (!due.empty()) {
    StatusWrite w;
    readStatusWrite(type, number, supplier, due.front().user, w);
    std::vector<std::string> steps;
    for (const documents::StepDue& d : due) {
      if (d.step != kPrintStep) {
        steps.push_back(d.step);
        continue;
      }
      // Drawn and sent again: a printout cut short, or never sent, is
      // the person's to have.
      documents::doStepDue(dueKeyOf(type, number, supplier), kPrintStep, documents::Done::AfterIt, [&] {
        print();
        return true;
      });
      done.push_back(stepText(kPrintStep));
    }
    for (const std::string& text : doFollowUps(type, number, supplier, w, steps, true)) done.push_back(text);
  }
  if (f.creditNotes && undoneOf(type, number, supplier, f).confirmed) confirm::PcCarga3(type, number, supplier);
  const Undone u = undoneOf(type, number, supplier, f);
  if (u.confirmed && (u.any() || !due.empty())) status = u.status;
  if (!u.any()) return done;
  runFollowUps(type, number, supplier, FollowUps{false, f.autoApply, true});
  if (u.selfApplication) done.push_back("la aplicación de la devolución");
  if (u.cancellation) done.push_back("la cancelación automática");
  if (u.entry) done.push_back("el asiento de compras");
  return done;
}

// One run of the driver: the document, its code read once, the site and
// station it runs at, and what the opening stages found.
struct Run {
  std::string type;
  int number = 0, supplier = 0;
  PurchaseControlCode code;
  std::string fam, kd, key;
  int vrk = 0, pilu = 0, user = 0;
  int printer = 0;        // 0: the type has none at the branch
  std::string stockFlag;  // "S": the matching moves stock
  bool matching = false;  // the matching runs (and its order line is told)
  FollowUps followUps;
};

std::string cannotConfirmText(const Run& r) {
  return "El Comprobante " + r.key + " no existe, ya está Confirmado o lo confirma otro Puesto";
}

// The site flags and the station's user.
Run openRun(const std::string& type, int number, int supplier, const PurchaseControlCode& code) {
  Run r;
  r.type = type, r.number = number, r.supplier = supplier, r.code = code;
  common::PesVurak(r.vrk);
  common::PesPilun(r.pilu);
  std::string userName = " ";
  common::PGetUsua(r.user, userName);
  r.fam = family(type), r.kd = kind(type);
  r.key = documentKeyText(type, number, supplier, true);
  r.matching = code.matching && (isOneOf(r.kd, {"REMI", "NDRE", "NCRE", "NCDO"}) || r.fam == "FC");
  r.followUps.creditNotes = r.matching && typeIs(type, "NDRE") && r.pilu == 0;
  r.followUps.autoApply = code.autoApply;
  return r;
}

// A confirming run needs a user at the station and the right to confirm
// the type; each refusal has told the person.
bool mayConfirm(const Run& r) {
  if (r.user == 0) {
    messages().notice("Nax Compras", kUnknownUser);
    return false;
  }
  int granted = 0;
  common::PPerCnf(r.type, 9010, granted);
  return granted > 0;
}

// The printer of the type at the station's branch, and the purchase
// system's stock switch; false when a printer is required and there is
// none (the person is told).
bool readSetup(Run& r) {
  auto& conn = db::Default();
  int branch = 0;
  common::PGetSucu(branch);
  messages().status("Nax Confirmando " + r.key);
  auto& printerRow = conn.stmt("PcPrint:1", "SELECT CDocuImprD FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  r.printer = printerRow.exec(r.type, branch) == db::kOk ? printerRow.num(0) : 0;
  if (r.printer == 0 && r.code.printerRequired) {
    messages().exclaim("No existen Impresoras definidas para este Modo");
    return false;
  }
  auto& limits = conn.stmt("PcPrint:2", "SELECT Global FROM IMPLIM WHERE Global = 0");
  if (limits.exec() == db::kOk) {
    auto& system = conn.stmt("PcPrint:3", "SELECT SisActStoc FROM SISIMP WHERE Global = 0 AND SisCod = 'COM'");
    if (system.exec() == db::kOk) r.stockFlag = system.s(0);
  }
  return true;
}

void tellAborted(const Run& r) { common::PAudit(r.user, "Abortó Confirmación de: " + r.key); }

// The printout, when the type has a printer at the branch; the code in
// hand chooses its copies.
void print(const Run& r, int& status) {
  if (r.printer > 0) output::screens::PCImpDoc(r.type, r.number, r.supplier, status, r.code.code, 0, "N", "PRN");
}

// A document that cannot be claimed: a missing one or one confirmed. One
// confirmed gets here what a run cut after its commit left undone, and is
// told so; otherwise the person is told it cannot be confirmed.
void refuse(Run& r, int& status) {
  const std::vector<std::string> done =
      completeFollowUps(r.type, r.number, r.supplier, r.followUps, [&] { print(r, status); }, status);
  messages().info("Nax Compras", done.empty() ? cannotConfirmText(r) : documents::completedText(r.key, done));
  messages().status(" ");
}

// Whether the document may be claimed: it is there, unconfirmed and
// unclaimed. Asked before anything is written, the order's audit line
// included.
bool claimable(const Run& r) { return documents::purchaseClaimable(r.type, r.number, r.supplier); }

// How a held run ended.
enum class Ended {
  Stored,
  NotClaimed,    // the claim was not granted (the wait ended): the layer told the person
  TakenByOther,  // another station claimed it between the check and the claim
  Refused,       // the matching refused the document (it told why)
  NotStored,     // a step failed or gave its work up (the layer told why)
};

// The matching against the supplier's open orders: the site edition on a
// VRK site, which may refuse, the delivery control report elsewhere. False
// when it was refused or failed (the layer told why).
bool match(Run& r) {
  if (!r.matching) return true;
  if (r.vrk != 0) {
    int ok = 0;
    const int rc = r.pilu == 0 ? confirm::PCaPedi2018c(r.type, r.number, r.supplier, ok, r.stockFlag)
                               : confirm::pcapedi2018b(r.type, r.number, r.supplier, ok, r.stockFlag);
    return rc == db::kOk && ok != 0;
  }
  if (r.kd == "REMI") {
    int ok = 0;
    return confirm::PCaPedid(r.type, r.number, r.supplier, ok, r.stockFlag) == db::kOk;
  }
  return true;
}

// The run from the claim on, inside its frame: the claim, the matching,
// the printout drawn from the document as the run holds it, the status
// write, for the types that carry one the purchase entry, and the
// follow-ups the confirmation leaves due, stored by one commit or not at
// all. The document becomes this run's before anything of it is written:
// a second run, here or at another station, waits for this one and then
// finds it confirmed, or given back. An entry not stored (its day's entry
// held by another station, a line refused) gives the confirmation back
// with it, so that the person's "nothing was stored" is true. `steps` are
// the status write's follow-ups as the run writes them due.
Ended heldRun(Run& r, StatusWrite& w, std::optional<output::screens::DrawnPrintout>& printout,
              std::vector<std::string>& steps) {
  bool claimed = false;
  if (documents::claimPurchase(r.type, r.number, r.supplier, claimed) != db::kOk) return Ended::NotClaimed;
  if (!claimed) return Ended::TakenByOther;
  if (!match(r)) return Ended::Refused;
  if (r.printer > 0) printout.emplace(r.type, r.number, r.supplier, r.code.code, 0, "N", "PRN");
  if (!writeConfirmedStatus(r.type, r.number, r.supplier, w)) return Ended::NotStored;
  if (takesEntry(r.type)) {
    messages().status("Procesando Generación de Asiento de Compras");
    if (ledger::PAsiCom2(r.type, r.number, r.supplier) != db::kOk) return Ended::NotStored;
    // A step that gave the work back while answering 0 leaves nothing for
    // the commit to store: the document must stand confirmed in the run.
    documents::PurchaseHead standing;
    if (documents::readPurchaseHead(r.type, r.number, r.supplier, false, standing) != db::kOk || standing.status < 0)
      return Ended::NotStored;
  }
  steps = followUpsOf(r.type, w);
  std::vector<std::string> due;
  if (printout) due.push_back(kPrintStep);
  due.insert(due.end(), steps.begin(), steps.end());
  if (documents::keepStepsDue(dueKeyOf(r.type, r.number, r.supplier), due, w.user) != db::kOk)
    return Ended::NotStored;
  return Ended::Stored;
}

// What a stored run does after its commit, each step committing on its
// own with nothing of the run held: the printout goes out, the follow-ups
// of the status write the run wrote due (`steps`), then those of the last
// stage. The entry was the run's: a type that carries one and has none now
// had no entry to open (no counter row), and a second try finds none
// either. The printout's row goes with the first follow-up's work (there
// is always one, the "Confirma: " line): a station cut before it prints it
// again.
void afterTheRun(Run& r, StatusWrite& w, std::optional<output::screens::DrawnPrintout>& printout,
                 const std::vector<std::string>& steps) {
  if (printout) printout->send();
  doFollowUps(r.type, r.number, r.supplier, w, steps, false, printout ? kPrintStep : "");
  r.followUps.entry = false;
  runFollowUps(r.type, r.number, r.supplier, r.followUps);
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
  const PurchaseControlCode code = readControlCode(controlCode);
  controlCode = code.code;
  Run run = openRun(type, number, supplier, code);
  if (code.rightCheck && !mayConfirm(run)) return;
  if (!readSetup(run)) return;
  if (!code.confirms) {
    // A copy: printed, nothing confirmed.
    print(run, status);
    messages().status(" ");
    return;
  }
  if (!claimable(run)) {
    refuse(run, status);
    return;
  }
  // The order to confirm is told before the run: its line commits, and
  // stays when the run is refused.
  if (run.matching) common::PAudit(run.user, "Ordeno Confirmar: " + run.key);
  // Nothing is stored from the claim to the run's commit: the matching's
  // lots, containers and list prices, the status write's stamp and the
  // entry's counter and lines each reach a commit point that the frame
  // holds, so that a run cut anywhere before its commit leaves the
  // document as it was, confirmable again; nothing of the run asks the
  // person or shows a box while it holds the rows (the printout is drawn,
  // the boxes are kept), and what comes after the commit is written due
  // with it, so that a run cut after it leaves it to the next
  // confirmation.
  StatusWrite written;
  std::optional<output::screens::DrawnPrintout> printout;
  std::vector<std::string> steps;
  Ended ended = Ended::NotStored;
  {
    db::HeldRun frame(conn);
    ended = heldRun(run, written, printout, steps);
    if (ended == Ended::Stored) frame.after([&] {
        status = 0;
        afterTheRun(run, written, printout, steps);
      });
    if (frame.store(ended == Ended::Stored ? db::kOk : -1) != db::kOk && ended == Ended::Stored)
      ended = Ended::NotStored;
  }
  if (ended == Ended::Stored) return;
  // Given back, the rows are free: the run's boxes have come; the
  // printout drawn goes out, and a run that told its order ends it.
  if (printout) printout->send();
  if (run.matching && ended != Ended::NotStored) tellAborted(run);
  if (ended == Ended::TakenByOther) messages().info("Nax Compras", cannotConfirmText(run));
  messages().status(" ");
}

}  // namespace nax::purchases::driver
