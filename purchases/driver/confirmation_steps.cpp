// The table of steps a stored purchase confirmation owes, each with its
// work.
#include "purchases/driver/confirmation_steps.h"

#include <chrono>
#include <thread>

#include "common/audit.h"
#include "common/site_flags.h"
#include "documents/lifecycle.h"
#include "kernel/dates_files.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/confirm/balance_cancellation.h"
#include "purchases/confirm/instalment_payments.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/output/events.h"
#include "purchases/output/screens/supplier_mail.h"
#include "purchases/reconciliation/delivery_note_closing.h"
#include "purchases/reconciliation/delivery_visit.h"
#include "purchases/reconciliation/screens/reconciliation_print.h"

namespace nax::purchases::driver {

using confirm::documentKeyText;
using confirm::family;
using confirm::kind;
using confirm::typeIs;
using documents::Claim;
using documents::Outcome;
using Claimer = std::function<bool()>;

namespace {

constexpr const char* kEventCode = "C-NCRE";

// A task row for the external system, in the transaction of its claim. Its
// key is the moment to the second: a second row within one second waits
// for the next; after a bounded wait the row is reported as not queued,
// and the task stays due.
bool queueTask(const std::string& type, int number, int supplier) {
  auto& db = db::Default();
  auto& insert = db.stmt(
      "PcPutZer:7",
      "INSERT INTO COBOL (CoboFech, CoboTStamp, CoboStat, CoboID, TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, "
      "TaskVCuent, TaskVFEmi, CoboParm1, CoboParm2, CoboTSProc, TaskSuspen, TaskPriori, TaskRealiz, TaskUsua) "
      "VALUES (?, ?, 0, ?, 'REMI', 0, ?, ?, ?, ?, '', '', ?, ?, 0, 0, 0)");
  constexpr int kAttempts = 30;
  const DateTime empty{};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    DateTime now = Clock::now();
    now.millisecond = 0;
    const int rc = insert.exec(now.date, now, xttoc(now), type, number, supplier, now.date, empty, empty);
    // Stored at once with its claim: the audit line's commit after it
    // would otherwise be the one to store it.
    if (rc == db::kOk && db.commit() == db::kOk) return true;
    // A refused or given-up write is no task queued: said below, like a
    // second that never came free.
    if (rc != db::kDuplicate) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  db.rollback();
  messages().error("Nax Compras", "No se pudo registrar la tarea REMI de " + documentKeyText(type, number, supplier, true));
  return false;
}

bool creditNote(const PurchaseSteps& d) { return family(d.type) == "NC"; }

// Whether the type carries the site's following work (the assembly, the
// task).
bool followedOnSite(const PurchaseSteps& d) {
  const std::string fam = family(d.type);
  return d.vrk != 0 && (fam == "RE" || fam == "FC" || fam == "ND" || kind(d.type) == "NCRE");
}

// A step whose work is all in the database: claimed in its transaction,
// stored by the work's own commit.
template <void (*body)(PurchaseSteps&)>
Outcome inItsTransaction(PurchaseSteps& d, const Claimer& claim) {
  if (!claim()) return Outcome::Taken;
  body(d);
  return Outcome::Done;
}

void visit(PurchaseSteps& d) {
  // A visit of the purchase side for the shipment: the visit takes the
  // address, department, locality, line and product it finds.
  std::string address;
  int department = 0, locality = 1, line = 0, hourSlot = 0;
  Decimal product;
  reconciliation::PGenPVAut(reconciliation::kOriginPurchases, "", "", address, "", "", department, locality, "1",
                            d.type, d.number, d.supplier, line, product, Decimal(0), "", "", 0, "", hourSlot);
}

void deliveryCredit(PurchaseSteps& d) {
  reconciliation::screens::PcCargaFC(d.type, d.number, d.supplier, d.w.header.affectedType,
                                     d.w.header.affectedNumber);
}

void closing(PurchaseSteps& d) {
  reconciliation::PCancelaRemi(d.type, d.number, d.supplier, d.w.header.affectedType, d.w.header.affectedNumber);
}

void confirmedLine(PurchaseSteps& d) {
  common::PAudit(d.w.user, "Confirma: " + documentKeyText(d.type, d.number, d.supplier, false));
}

void cancellation(PurchaseSteps& d) {
  messages().status("Actualizando Saldos");
  confirm::PCCCDO(d.type, d.number, d.supplier);
}

}  // namespace

documents::DueKey dueKeyOf(const std::string& type, int number, int supplier) {
  return {"COM", type, number, supplier};
}

const std::vector<documents::StepKind<PurchaseSteps>>& purchaseSteps() {
  static const std::vector<documents::StepKind<PurchaseSteps>> table = {
      {"IMPRESION", Claim::BeforeItLeaves, [](const PurchaseSteps& d) { return d.printed; },
       [](PurchaseSteps& d, const Claimer& claim) {
         // Claimed before it goes out: a printout cut short is not printed
         // twice.
         if (!claim()) return Outcome::Taken;
         if (d.print) d.print();
         return Outcome::Done;
       },
       "la impresión", "imprimir el comprobante"},
      {"MAIL", Claim::BeforeItLeaves,
       [](const PurchaseSteps& d) {
         const bool order = typeIs(d.type, "ORDC") && !typeIs(d.type, "ORDCZ");
         return order || (creditNote(d) && d.w.header.vale == "A");
       },
       [](PurchaseSteps& d, const Claimer& claim) {
         // Claimed right before it goes to the server: a station cut after
         // that does not send it again (its note of the supplier says
         // whether it went).
         std::string file;
         const int result = output::screens::PSendPDF(d.type, d.number, d.supplier, 0, "SND", file, claim);
         if (result == 10) return Outcome::Taken;
         return result <= 1 || result == 5 ? Outcome::Done : Outcome::Failed;
       },
       "el envío del comprobante al proveedor", "enviar el comprobante al proveedor"},
      {"EVENTO", Claim::WithItsWork, creditNote,
       [](PurchaseSteps& d, const Claimer& claim) {
         // Claimed in the instance's transaction, after the counter's
         // commit: the instance and its claim stand together, and a claim
         // that finds no row raises nothing.
         output::raiseEvent(kEventCode, d.w.user, d.type, d.number, d.supplier, "", "", d.instance, claim);
         return Outcome::Done;
       },
       "el evento", "levantar el evento"},
      {"AVISO", Claim::BeforeItLeaves, creditNote,
       [](PurchaseSteps& d, const Claimer& claim) {
         const int instance = d.instance > 0 ? d.instance
                                             : output::eventInstanceOf(kEventCode, d.type, d.number, d.supplier);
         // No instance stands (the event was not raised): nothing to tell.
         if (instance <= 0) return Outcome::Done;
         // Claimed right before the first notice goes: a claim that finds
         // no row sends none.
         return output::notifyEvent(kEventCode, instance, d.w.user, claim).empty() ? Outcome::Done : Outcome::Failed;
       },
       "el aviso del evento", "enviar el aviso del evento"},
      {"VISITA", Claim::WithItsWork,
       [](const PurchaseSteps& d) { return family(d.type) == "EN" && d.w.header.vale == "R"; },
       inItsTransaction<visit>, "la visita de entrega", "agendar la visita de entrega"},
      {"DIFERENCIA", Claim::WithItsWork,
       [](const PurchaseSteps& d) {
         return family(d.type) == "FC" && family(d.w.header.affectedType) == "RE" && d.w.pilu == 0;
       },
       inItsTransaction<deliveryCredit>, "la nota de crédito por diferencias",
       "hacer la nota de crédito por diferencias"},
      {"CIERRE", Claim::WithItsWork,
       [](const PurchaseSteps& d) { return family(d.type) == "ND" && family(d.w.header.affectedType) == "RE"; },
       inItsTransaction<closing>, "el cierre del remito", "cerrar el remito"},
      {"ARMADO", Claim::BeforeItLeaves,
       [](const PurchaseSteps& d) { return followedOnSite(d) && family(d.type) == "RE"; },
       [](PurchaseSteps& d, const Claimer& claim) {
         // Its chooser and prompt are the person's: claimed before they
         // open, with nothing pending while they are up.
         if (!claim()) return Outcome::Taken;
         assembly::PArmaFCRE(d.type, d.number, d.supplier);
         return Outcome::Done;
       },
       "la factura del remito", "armar la factura del remito"},
      {"TAREA", Claim::WithItsWork, [](const PurchaseSteps& d) { return followedOnSite(d) && d.w.pilu == 0; },
       [](PurchaseSteps& d, const Claimer& claim) {
         if (!claim()) return Outcome::Taken;
         // Not queued (told): it stays due, for the next confirmation.
         return queueTask(d.type, d.number, d.supplier) ? Outcome::Done : Outcome::Again;
       },
       "la tarea del sistema externo", "registrar la tarea del sistema externo"},
      {"CONFIRMA", Claim::WithItsWork, [](const PurchaseSteps&) { return true; }, inItsTransaction<confirmedLine>,
       "la línea de auditoría", "escribir la línea de auditoría"},
      {"ABONOS", Claim::WithItsWork, [](const PurchaseSteps& d) { return d.creditNotes; },
       [](PurchaseSteps& d, const Claimer&) {
         // The notes commit one by one and a note made already is not made
         // again: the step is claimed once they all stand, so that a cut or
         // a refusal among them leaves it due and the next confirmation
         // makes only the notes still missing.
         return confirm::PcCarga3(d.type, d.number, d.supplier) ? Outcome::Done : Outcome::Again;
       },
       "las notas de crédito de la devolución", "hacer las notas de crédito de la devolución"},
      {"APLICA", Claim::WithItsWork, [](const PurchaseSteps& d) { return kind(d.type) == "DEVO"; },
       [](PurchaseSteps& d, const Claimer& claim) {
         if (!claim()) return Outcome::Taken;
         messages().status("Actualizando Saldos");
         // The return against itself, for minus what it owes now; stored
         // with its claim by the step's commit.
         documents::PurchaseHead head;
         if (documents::readPurchaseHead(d.type, d.number, d.supplier, false, head) != db::kOk) return Outcome::Again;
         Date date = head.issueDate;
         return confirm::PCVencim(d.type, d.number, d.supplier, d.type, d.number, date, -head.pending, "") == db::kOk
                    ? Outcome::Done
                    : Outcome::Again;
       },
       "la aplicación de la devolución", "aplicar la devolución"},
      {"CANCELA", Claim::WithItsWork, [](const PurchaseSteps& d) { return d.autoApply; },
       inItsTransaction<cancellation>, "la cancelación automática", "cancelar el saldo"},
  };
  return table;
}

}  // namespace nax::purchases::driver
