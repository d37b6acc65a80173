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
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/driver/confirmation_steps.h"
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
  PurchaseSteps steps;            // the document the steps owed work on, with its status write
  std::vector<std::string> owed;  // the steps the run wrote due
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
  PurchaseSteps& d = r.steps;
  d.type = type, d.number = number, d.supplier = supplier, d.vrk = r.vrk;
  d.creditNotes = r.matching && typeIs(type, "NDRE") && r.pilu == 0;
  d.autoApply = code.autoApply;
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

// A document found confirmed gets what a run cut after its commit left
// due, and the steps that failed for good are told again: the text of the
// box, "" when there is nothing of either (the document stands whole, or
// it is missing or another station's).
std::string completeSteps(Run& r, int& status) {
  const documents::DueKey key = dueKeyOf(r.type, r.number, r.supplier);
  const std::vector<documents::StepDue> due = documents::stepsDue(key);
  const std::vector<std::string> failed = documents::stepsFailed(key);
  if (due.empty() && failed.empty()) return "";
  PurchaseSteps& d = r.steps;
  const int stored = readStatusWrite(r.type, r.number, r.supplier, due.empty() ? r.user : due.front().user, d.w);
  if (stored < 0) return "";
  // Drawn and sent again: a printout never sent is the person's to have.
  d.print = [&] { print(r, status); };
  const documents::Told told = documents::completeDue(key, purchaseSteps(), d, due, failed);
  messages().status(" ");
  status = stored;
  return documents::toldText(r.key, told);
}

// A document that cannot be claimed: a missing one or one confirmed. One
// confirmed gets here what a run cut after its commit left undone, and is
// told so, and what could not be done; otherwise the person is told it
// cannot be confirmed.
void refuse(Run& r, int& status) {
  const std::string told = completeSteps(r, status);
  messages().info("Nax Compras", told.empty() ? cannotConfirmText(r) : told);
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
// with it, so that the person's "nothing was stored" is true. The steps
// the confirmation owes are written due with its status.
Ended heldRun(Run& r, std::optional<output::screens::DrawnPrintout>& printout) {
  bool claimed = false;
  if (documents::claimPurchase(r.type, r.number, r.supplier, claimed) != db::kOk) return Ended::NotClaimed;
  if (!claimed) return Ended::TakenByOther;
  if (!match(r)) return Ended::Refused;
  if (r.printer > 0) printout.emplace(r.type, r.number, r.supplier, r.code.code, 0, "N", "PRN");
  PurchaseSteps& d = r.steps;
  if (!writeConfirmedStatus(r.type, r.number, r.supplier, d.w)) return Ended::NotStored;
  if (takesEntry(r.type)) {
    messages().status("Procesando Generación de Asiento de Compras");
    // The run's commit points are held: its transaction ends inside the
    // entry only when the entry gave the work back, and then, whatever it
    // answered, nothing of the confirmation is left for the commit.
    const long long ended = db::Default().transactionsEnded();
    if (ledger::PAsiCom2(r.type, r.number, r.supplier) != db::kOk) return Ended::NotStored;
    if (db::Default().transactionsEnded() != ended) return Ended::NotStored;
  }
  // What the confirmation owes once it is stored, written with its status.
  d.printed = printout.has_value();
  r.owed = documents::stepsOwed(purchaseSteps(), d);
  if (documents::keepStepsDue(dueKeyOf(r.type, r.number, r.supplier), r.owed, d.w.user) != db::kOk)
    return Ended::NotStored;
  return Ended::Stored;
}

// What a stored run does after its commit: the steps it wrote due, in
// their order, each claimed with nothing of the run held; the printout
// drawn in the run goes out as the first.
void afterTheRun(Run& r, std::optional<output::screens::DrawnPrintout>& printout) {
  r.steps.print = [&] {
    if (printout) printout->send();
  };
  documents::doSteps(dueKeyOf(r.type, r.number, r.supplier), purchaseSteps(), r.steps, r.owed);
  messages().status(" ");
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
  std::optional<output::screens::DrawnPrintout> printout;
  Ended ended = Ended::NotStored;
  {
    db::HeldRun frame(conn);
    ended = heldRun(run, printout);
    if (ended == Ended::Stored) frame.after([&] {
        status = 0;
        afterTheRun(run, printout);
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
