// PVPrint: the right and the station first, then the print set-up decides
// whether the document is matched and confirmed without a printout (PaPedi4,
// PPutZero) or printed (RImpCFE) and then confirmed and matched; the posting
// steps follow behind the gate (PVencim, PSaldos, PCCDO, PAsiVen2).
#include "sales/driver/confirm_driver.h"

#include "cfe/emission/document_vat.h"
#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "documents/steps_due.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_run.h"
#include "sales/confirm/confirmation_step.h"
#include "sales/confirm/delivery_matching.h"
#include "sales/confirm/sales_records.h"
#include "sales/driver/confirm_switches.h"
#include "sales/driver/confirmation_steps.h"
#include "sales/driver/control_code.h"
#include "sales/posting/auto_cancellation.h"
#include "sales/posting/customer_balance.h"
#include "sales/posting/instalment_writer.h"
#include "sales/posting/sales_entry.h"

namespace nax::sales::driver {
namespace {

using confirm::isElectronicType;
using confirm::rightAligned;
using confirm::salesType;
using confirm::typeIs;

inline constexpr const char* kArea = "Nax Ventas";

bool beginsWithAny(const std::string& type, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (typeIs(type, p)) return true;
  return false;
}

// A step the layer stopped (a lock not granted, a write given up or
// refused): nothing of the run stays pending, and the code goes back.
int stop(int rc) {
  db::Default().rollback();
  messages().status("");
  return rc;
}

// Holds the document unconfirmed: -8 under the row's lock, while it is
// not confirmed.
int hold(const std::string& type, int number, int& status) {
  bool kept = false;
  if (const int rc = documents::keepUnconfirmed(type, number, kept); rc != db::kOk) return stop(rc);
  if (kept) status = documents::kSalesKeptUnconfirmed;
  messages().status("");
  return db::kOk;
}

int match(const std::string& type, int number, const std::string& stockSwitch) {
  int done = 0;
  return confirm::PaPedi4(type, number, done, stockSwitch);
}

int confirmStep(const std::string& type, int number, int& status) {
  int user = 0;
  return confirm::PPutZero(type, number, user, status);
}

// The posting steps after the gate: a refund's own instalment, the
// balance, the automatic application and the journal entry. The first that
// fails stops the rest: each leaves nothing of its own pending, and a run
// again completes what the ones before it committed (a balance moves once
// per document, a document is posted once).
int post(const std::string& type, int number, const ControlCode& c, const std::string& refundSwitch,
         const cfe::emission::CfeVat& cfeVat) {
  if (typeIs(type, "DEVO")) {
    auto& q = db::Default().stmt("PVPrint:6",
        "SELECT DocuPend, DocuFchEmi FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    if (q.exec(type, number) == db::kOk) {
      Decimal amount = -q.d(0);
      Date due = q.date(1);
      q.close();
      if (const int rc = posting::PVencim(type, number, type, number, due, amount, 0, "   ", Date()); rc != db::kOk)
        return stop(rc);
    }
    q.close();
    if (refundSwitch == "N") {
      // The run keeps the box until it ends: its instalment rows stay
      // locked until then.
      messages().exclaim("DEVO NO afecta crédito");
      messages().status("");
      return db::kOk;
    }
  }
  if (typeIs(type, "ERESG") || typeIs(type, "ERDEV")) return db::kOk;
  messages().status("Actualizando Saldos...");
  if (!beginsWithAny(type, {"PEDI", "PRES", "REMI", "NDRE"}))
    if (const int rc = posting::PSaldos(type, number); rc != db::kOk) return stop(rc);
  if (c.autoApply) {
    std::string cancelType;
    int cancelNumber = 0;
    if (const int rc = posting::PCCDO(type, number, cancelType, cancelNumber); rc != db::kOk) return stop(rc);
  }
  if (beginsWithAny(type, {"PAGO", "SEÑA", "PEDI", "DEVO", "CCDO", "REMI", "NDRE", "PRES"})) {
    messages().status("");
    return db::kOk;
  }
  messages().status("Generando Asiento de Ventas");
  if (const int rc = posting::PAsiVen2(type, number, cfeVat); rc != db::kOk) return stop(rc);
  messages().status("");
  return db::kOk;
}

// What a run of PVPrint found and did, for what comes after its store.
struct Run {
  bool confirmed = false;  // the confirmation step confirmed the document
  bool posted = false;     // the posting steps ran
  bool whole = false;      // found confirmed already, with a code that confirms
  int stored = 0;          // its status as stored, when whole
  SalesSteps steps;
  std::vector<std::string> owed;  // the steps written due with the confirmation
};

// The steps the confirmation step owes once the run is stored, written due
// with its status: the printout drawn before it, the emission of a site
// that signs at confirmation.
int keepOwed(const std::string& type, int number, int user, Run& r) {
  r.confirmed = true;
  r.steps.emits = confirm::emitsAtConfirmation();
  r.owed = documents::stepsOwed(salesSteps(), r.steps);
  if (const int rc = documents::keepStepsDue(dueKeyOf(type, number), r.owed, user); rc != db::kOk) return stop(rc);
  return db::kOk;
}

// The run of PVPrint, inside its frame.
int confirmAndPost(const std::string& type, int number, int controlCode, int& status, Run& r) {
  auto& db = db::Default();
  // The refund switch.
  std::string refundSwitch = " ";
  PAfctDEVO(refundSwitch);
  messages().status("Nax Comprobando Comprobante " + common::fixedWidth(type, 7) + " " + rightAligned(number, 7));
  const ControlCode c = splitControlCode(controlCode);
  // The right check.
  if (c.rightCheck) {
    int allowed = 0;
    common::PPerCnf(salesType(type), kConfirmMenu, allowed);
    if (allowed <= 0) return db::kOk;
  }
  // The station check; with the station's row, in the same read, the stock
  // switch of its branch and the print set-up of the type there.
  // The document's stored status comes in the same read: a code that
  // confirms finds a document confirmed already whole.
  int user = 0;
  bool remote = false;
  std::string stockSwitch, format;
  int printer = 0;
  auto& st = db.stmt("PVPrint:1",
      "SELECT WkstRemoto, WkstUsua, "
      "(SELECT S.SisActStoc FROM IMPLIM I JOIN SISUC U ON U.Global = I.Global "
      "JOIN SISIMP S ON S.Global = U.Global AND S.SisCod = U.SisCod "
      "WHERE I.Global = 0 AND U.SisCod = ? AND U.SucuCod = LOGIN.SucuCod), "
      "(SELECT V.VDTiFmt FROM VTSUC V WHERE V.VDTiTip = ? AND V.SucuCod = LOGIN.SucuCod), "
      "(SELECT V.VDTiImprRe FROM VTSUC V WHERE V.VDTiTip = ? AND V.SucuCod = LOGIN.SucuCod), "
      "(SELECT V.VDTiImprDi FROM VTSUC V WHERE V.VDTiTip = ? AND V.SucuCod = LOGIN.SucuCod), "
      "(SELECT D.DocuStatus FROM DOCUME D WHERE D.DocuTip = ? AND D.DocuNro = ?), "
      "(SELECT D.DocuStatDG FROM DOCUME D WHERE D.DocuTip = ? AND D.DocuNro = ?) "
      "FROM LOGIN WHERE LogiWkSt = ?");
  const std::string printType = salesType(type);
  bool found =
      st.exec("VEN", printType, printType, printType, type, number, type, number, common::stationName()) == db::kOk;
  bool storedConfirmed = false;
  if (found) {
    remote = st.s(0) == "S", user = st.num(1);
    stockSwitch = st.s(2);
    format = st.s(3);
    printer = c.printerColumn == "VDTiImprRe" ? st.num(4) : st.num(5);
    // Confirmed, its CFE not refused: a refused one (a DGI status below
    // 0) is confirmed again to be signed again.
    storedConfirmed = !st.isNull(6) && st.num(6) >= 0 && st.num(7) >= 0;
    r.stored = st.num(6);
  }
  st.close();
  if (!found || user == 0) {
    messages().notice(kArea, "Confirmación Denegada, Usuario Desconocido");
    messages().status("");
    return db::kOk;
  }
  r.steps.type = type, r.steps.number = number;
  // A document confirmed already, whole: a code that confirms changes
  // nothing of it (no matching, no audit line, no posting, no emission);
  // once the run is stored it gets what a confirmation cut after its store
  // left due.
  if (storedConfirmed && c.base <= 3) {
    r.whole = true;
    messages().status("");
    return db::kOk;
  }
  // A remote station's approval line is written once what the person reads
  // before the run's first write (the box, the preview and the wait for its
  // printer) is over: the line is held with the run, and nothing a person
  // reads comes while the run holds rows.
  const auto approve = [&] {
    if (remote) common::PAudit(user, "Aprueba " + common::fixedWidth(type, 7) + rightAligned(number, 6));
  };
  // The print mode on the status line.
  messages().status(c.mode + " en Fanfold " + c.form);
  bool noPrint = c.noPrint;
  if (noPrint) printer = 0;
  // The driver never prints an electronic document.
  if (isElectronicType(type)) printer = 0, noPrint = true;

  const int base = c.base;
  if (printer <= 0) {
    // No printer.
    if (base <= 0 && !noPrint) {
      messages().exclaim("No se encontró Impresora en modo Diferido");
      approve();
      return db::kOk;
    }
    approve();
    if (base == 4) return db::kOk;
    if (base < 3 && (beginsWithAny(type, {"REMI", "NDRE", "FC"}) || (typeIs(type, "NC") && !typeIs(type, "NCRF")))) {
      if (c.noConfirm) return hold(type, number, status);
      messages().status("Analizando Información de Entregas");
      if (const int rc = match(type, number, stockSwitch); rc != db::kOk) return stop(rc);
    }
    if (base < 5) {
      if (const int rc = confirmStep(type, number, status); rc != db::kOk) return stop(rc);
      if (status == 0)
        if (const int rc = keepOwed(type, number, user, r); rc != db::kOk) return rc;
    }
  } else {
    // A printer found. The printout goes once the run is stored: with the
    // confirmation as a step it owes, else (a copy, a hold) right after
    // the run; a run not stored prints nothing.
    r.steps.printed = !typeIs(format, "*");
    r.steps.sent = remote && base != 4 && !c.noConfirm;
    approve();
    if (base == 4) return db::kOk;
    if (c.noConfirm) return hold(type, number, status);
    if (r.steps.sent) common::PAudit(user, "Imprime " + common::fixedWidth(type, 7) + rightAligned(number, 7));
    if (status == documents::kSalesNotConfirmed) {
      messages().status("Actualizando PUTZERO...");
      int stepStatus = 0;
      if (const int rc = confirmStep(type, number, stepStatus); rc != db::kOk) return stop(rc);
      status = stepStatus;
      if (stepStatus == 0)
        if (const int rc = keepOwed(type, number, user, r); rc != db::kOk) return rc;
    }
    messages().status("Actualizando Stock...");
    if (base < 3 && beginsWithAny(type, {"REMI", "NDRE", "FC", "NCRE", "NCDO"}))
      if (const int rc = match(type, number, stockSwitch); rc != db::kOk) return stop(rc);
  }

  // The gate.
  if (base >= 5 || typeIs(type, "ENVI")) {
    if (base != 6) {
      messages().status("");
      return db::kOk;
    }
  }
  // On a site that signs at confirmation the CFE is built and signed after
  // the run's commit: the document takes now the VAT its CFE will state,
  // and its entry posts that VAT, so that the document, its CFE and its
  // entry state one VAT (the emission then finds nothing to change).
  cfe::emission::CfeVat cfeVat;
  if (r.confirmed && r.steps.emits)
    if (const int rc = cfe::emission::takeDraftCfeVat(type, number, cfeVat); rc != db::kOk) return stop(rc);
  r.posted = true;
  return post(type, number, c, refundSwitch, cfeVat);
}

}  // namespace

int PVPrint(const std::string& type, int number, int controlCode, int& status, const std::string& /*format*/) {
  auto& db = db::Default();
  // The steps end at commit points as they go (the confirmation, the
  // collection order, the cancellation's number, the day's entry, the
  // posting, the audit lines): each committing there, a run cut between
  // two of them would leave an invoice confirmed without its stock, its
  // balance or its entry. The run's frame holds every one of those commit
  // points, and its one commit stores the document confirmed with all its
  // effects and the steps it owes; a run cut before it leaves none of
  // them. It reads the site flags, accounts and lines every step and line
  // asks again once for the document (a write forgets what it changes),
  // and keeps every box of the run until the run is stored: an Esc inside
  // it is not asked about (a "Sí" would cancel nothing, and the question
  // would hold the run's rows while it is up).
  db::HeldRun run(db);
  const int before = status;
  Run r;
  int rc = confirmAndPost(type, number, controlCode, status, r);
  const std::string key = common::fixedWidth(type, 7) + " " + std::to_string(number);
  // What comes after the store: the steps the confirmation owes, each
  // claimed; a copy's or a hold's printout; for a document found whole,
  // what a confirmation cut after its store left due.
  std::string told;
  if (rc == db::kOk) run.after([&] {
      const documents::DueKey due = dueKeyOf(type, number);
      if (r.whole) {
        const std::vector<documents::StepDue> owed = documents::stepsDue(due);
        const std::vector<std::string> failed = documents::stepsFailed(due);
        told = documents::toldText(key, documents::completeDue(due, salesSteps(), r.steps, owed, failed));
      } else if (r.confirmed) {
        documents::doSteps(due, salesSteps(), r.steps, r.owed);
      } else if (r.steps.printed) {
        printDocument(r.steps);
      }
      messages().status("");
    });
  // The server lost inside the emission ends the program: its box says
  // what stands stored and what to do, not only the engine's failure.
  if (rc == db::kOk && r.confirmed && r.steps.emits)
    run.storedNote("El comprobante " + key +
                   (r.posted ? " quedó confirmado y contabilizado" : " quedó confirmado") +
                   "; confirme el comprobante de nuevo para enviarlo.");
  rc = run.store(rc);
  if (rc != db::kOk) {
    status = before;
    messages().status("");
    return rc;
  }
  if (r.whole) {
    status = r.stored;
    messages().info(kArea, told.empty() ? "El Comprobante " + key + " ya estaba confirmado." : told);
  }
  return db::kOk;
}

}  // namespace nax::sales::driver
