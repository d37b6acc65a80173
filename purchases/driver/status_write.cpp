// PcPutZer, the final status write of a purchase confirmation, in its two
// halves: the write inside the driver's run, the follow-ups after it.
#include "purchases/driver/status_write.h"

#include <chrono>
#include <functional>
#include <utility>
#include <thread>

#include "common/audit.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/dates_files.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/confirm/document_stamps.h"
#include "purchases/confirm/purchase_conventions.h"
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

namespace {

// A task row for the external system. Its key is the moment to the second:
// a second row within one second waits for the next; after a bounded wait
// the row is reported as not queued.
bool queueTask(const std::string& type, int number, int supplier) {
  auto& insert = db::Default().stmt(
      "PcPutZer:7",
      "INSERT INTO COBOL (CoboFech, CoboTStamp, CoboStat, CoboID, TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, "
      "TaskVCuent, TaskVFEmi, CoboParm1, CoboParm2, CoboTSProc, TaskSuspen, TaskPriori, TaskRealiz, TaskUsua) "
      "VALUES (?, ?, 0, ?, 'REMI', 0, ?, ?, ?, ?, '', '', ?, ?, 0, 0, 0)");
  constexpr int kAttempts = 30;
  const DateTime empty{};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    DateTime now = Clock::now();
    now.millisecond = 0;
    int rc = insert.exec(now.date, now, xttoc(now), type, number, supplier, now.date, empty, empty);
    // The row is stored at once, with its step's row: the audit line's
    // commit after it would otherwise be the one to store it, and an audit
    // line cut short would take the task with it.
    if (rc == db::kOk) rc = db::Default().commit();
    if (rc == db::kOk) return true;
    // A refused or given-up write is no task queued: said below, like a
    // second that never came free.
    if (rc != db::kDuplicate) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  db::Default().rollback();
  messages().error("Nax Compras", "No se pudo registrar la tarea REMI de " + documentKeyText(type, number, supplier, true));
  return false;
}

// The header and then its folder, each FOR UPDATE. Answers 0, 100 without
// a header, or the code of a lock not granted.
int lockHeader(const std::string& type, int number, int supplier, StatusWrite::Header& h) {
  auto& conn = db::Default();
  documents::PurchaseHead head;
  if (const int rc = documents::readPurchaseHead(type, number, supplier, true, head); rc != db::kOk) return rc;
  h.folderType = head.folderType;
  h.folderNumber = head.folderNumber;
  h.issueDate = head.issueDate;
  h.depot = head.depot;
  h.affectedType = head.affectedType;
  h.affectedNumber = head.affectedNumber;
  h.currency = head.currency;
  h.vale = head.vale;
  auto& folder = conn.stmt("PcPutZer:4", "SELECT CarpStat FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ? FOR UPDATE");
  const int rc = folder.exec(h.folderType, h.folderNumber);
  h.hasFolder = rc == db::kOk;
  h.folderStatus = h.hasFolder ? folder.num(0) : 0;
  folder.close();
  return h.hasFolder || rc == db::kNoMoreRows ? db::kOk : rc;
}

// The lines dated for stock, given the header's depot unless the
// preference keeps each line's own ("S"; receipts, invoices, credit and
// debit notes), or opened (orders), in one update.
int dateLines(const std::string& type, int number, int supplier, const std::string& depotRule,
              const StatusWrite::Header& h) {
  auto& conn = db::Default();
  const std::string fam = family(type);
  if (fam == "FC" || fam == "NC" || fam == "RE" || fam == "ND") {
    const bool headerDepot = depotRule != "S" && h.depot > 0;
    auto& lines = conn.stmt(headerDepot ? "PcPutZer:5" : "PcPutZer:6",
                            headerDepot ? "UPDATE CDOCUL SET CLogFecha = ?, Cod_deposi = ? WHERE CDocuTip = ? "
                                          "AND CDocuNro = ? AND Nro_acreed = ?"
                                        : "UPDATE CDOCUL SET CLogFecha = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                                          "AND Nro_acreed = ?");
    return headerDepot ? lines.exec(h.issueDate, h.depot, type, number, supplier)
                       : lines.exec(h.issueDate, type, number, supplier);
  }
  if (fam == "OR") {
    auto& lines = conn.stmt("PcPutZer:8",
                            "UPDATE CDOCUL SET CLogFecha = ?, CLinFlag = 0 WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ?");
    return lines.exec(h.issueDate, type, number, supplier);
  }
  return db::kOk;
}

// A purchase order of an import folder that has no document yet becomes
// the folder's document; its header's "vale" turns "N".
int takeFolder(const std::string& type, int number, int supplier, StatusWrite::Header& h) {
  if (kind(type) != "ORDC" || !typeIs(h.folderType, "CI") || !h.hasFolder || h.folderStatus >= 0) return db::kOk;
  auto& take = db::Default().stmt("PcPutZer:9",
                                  "UPDATE FOLDER SET CarpDCuent = ?, CarpDNro = ?, CarpDTipo = ?, CarpStat = 0, "
                                  "CarpMone = ? WHERE CarpTipo = ? AND CarpNro = ?");
  h.vale = "N";
  return take.exec(supplier, number, type, h.currency, h.folderType, h.folderNumber);
}

int confirmHeader(const std::string& type, int number, int supplier, const StatusWrite::Header& h) {
  return documents::confirmPurchase(type, number, supplier, h.vale);
}

// The follow-ups, as the steps a confirmation leaves due, in their order.
constexpr const char* kMail = "MAIL";         // the supplier's PDF
constexpr const char* kEvent = "EVENTO";      // the credit notes' event
constexpr const char* kVisit = "VISITA";      // a shipment's delivery visit
constexpr const char* kCredit = "DIFERENCIA";  // the invoice-versus-delivery credit note
constexpr const char* kClosing = "CIERRE";    // a delivery note closed by its debit note
constexpr const char* kAssembly = "ARMADO";   // the invoice assembled from a delivery note
constexpr const char* kTask = "TAREA";        // the external system's task
constexpr const char* kConfirmed = "CONFIRMA";  // the "Confirma: " line

// The event of a credit note: raised once, whatever run raised it.
bool eventRaised(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt("PcPutZer:11",
                               "SELECT COUNT(*) FROM INSTAN WHERE EvenCod = 'C-NCRE' AND InstAsoTip = ? "
                               "AND InstAsoNro = ? AND InstAsoCue = ?");
  const bool raised = q.exec(type, number, supplier) == db::kOk && q.num(0) > 0;
  q.close();
  return raised;
}

// One follow-up, its row gone with its own work (the visit, the credit
// note, the closing, the assembled invoice, the task row, the audit line);
// the mail's right before it goes to the server; the event, which commits
// its number before its instance, recognises its instance instead. False
// when it could not be done and stays due. `with`'s row goes with this
// one's.
bool doFollowUp(const std::string& step, const std::string& type, int number, int supplier, const StatusWrite& w,
                bool again, const std::string& with) {
  const StatusWrite::Header& h = w.header;
  using documents::Done;
  const documents::DueKey key = dueKeyOf(type, number, supplier);
  bool stands = true;
  auto withItsWork = [&](const std::function<void()>& body) {
    documents::doStepDue(
        key, step, Done::WithItsWork,
        [&] {
          body();
          return true;
        },
        with);
  };
  if (step == kMail) {
    // Marked done right before it goes to the server: a station cut after
    // that does not send it again (its note of the supplier says whether
    // it went).
    documents::doStepDue(
        key, step, Done::AfterIt,
        [&] {
          std::string file;
          output::screens::PSendPDF(type, number, supplier, 0, "SND", file,
                                    [&] { documents::markStepDone(key, step, with); });
          return true;
        },
        with);
  } else if (step == kEvent) {
    documents::doStepDue(
        key, step, Done::AfterIt,
        [&] {
          if (!again || !eventRaised(type, number, supplier))
            output::PEvento("C-NCRE", w.user, type, number, supplier, "", "");
          return true;
        },
        with);
  } else if (step == kVisit) {
    // A visit of the purchase side for the shipment: the visit takes the
    // address, department, locality, line and product it finds.
    withItsWork([&] {
      std::string address;
      int department = 0, locality = 1, line = 0, hourSlot = 0;
      Decimal product;
      reconciliation::PGenPVAut(reconciliation::kOriginPurchases, "", "", address, "", "", department, locality, "1",
                                type, number, supplier, line, product, Decimal(0), "", "", 0, "", hourSlot);
    });
  } else if (step == kCredit) {
    withItsWork([&] { reconciliation::screens::PcCargaFC(type, number, supplier, h.affectedType, h.affectedNumber); });
  } else if (step == kClosing) {
    withItsWork([&] { reconciliation::PCancelaRemi(type, number, supplier, h.affectedType, h.affectedNumber); });
  } else if (step == kAssembly) {
    withItsWork([&] { assembly::PArmaFCRE(type, number, supplier); });
  } else if (step == kTask) {
    documents::doStepDue(
        key, step, Done::WithItsWork, [&] { return stands = queueTask(type, number, supplier); }, with);
  } else if (step == kConfirmed) {
    withItsWork([&] { common::PAudit(w.user, "Confirma: " + documentKeyText(type, number, supplier, false)); });
  }
  return stands;
}

}  // namespace

bool writeConfirmedStatus(const std::string& type, int number, int supplier, StatusWrite& w) {
  auto& conn = db::Default();
  common::PesPilun(w.pilu);
  auto& login = conn.stmt("PcPutZer:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  w.user = login.exec(common::stationName()) == db::kOk ? login.num(0) : 0;
  auto& prefs = conn.stmt("PcPutZer:2", "SELECT CPrefDepoA FROM PREFCO WHERE CPrefCod = 0");
  const std::string depotRule = prefs.exec() == db::kOk ? prefs.s(0) : "N";

  // Nothing of the confirmation stands unless all of it does: a lock not
  // granted or a write refused drops the run's pending work (the matching's
  // too) and the document stays unconfirmed, with no follow-up and no
  // "Confirma: " line. The layer has told the person already.
  StatusWrite::Header& h = w.header;
  int rc = lockHeader(type, number, supplier, h);
  if (rc == db::kOk) rc = dateLines(type, number, supplier, depotRule, h);
  if (rc == db::kOk) rc = takeFolder(type, number, supplier, h);
  if (rc == db::kOk) rc = confirmHeader(type, number, supplier, h);
  // The stamp's commit point stores the confirmation with it, while the
  // header and the folder are still held; a stamp that is not stored has
  // rolled the confirmation back with it.
  if (rc == db::kOk) rc = confirm::PGrbCrCo(type, number, supplier, "C", "C");
  if (rc != db::kOk) {
    conn.rollback();
    return false;
  }
  return true;
}

documents::DueKey dueKeyOf(const std::string& type, int number, int supplier) {
  return {"COM", type, number, supplier};
}

std::vector<std::string> followUpsOf(const std::string& type, const StatusWrite& w) {
  const StatusWrite::Header& h = w.header;
  const std::string fam = family(type);
  std::vector<std::string> steps;
  const bool order = typeIs(type, "ORDC") && !typeIs(type, "ORDCZ");
  const bool creditNote = fam == "NC";
  if (order || (creditNote && h.vale == "A")) steps.push_back(kMail);
  if (creditNote) steps.push_back(kEvent);
  if (fam == "EN" && h.vale == "R") steps.push_back(kVisit);
  if (fam == "FC" && family(h.affectedType) == "RE" && w.pilu == 0) steps.push_back(kCredit);
  if (fam == "ND" && family(h.affectedType) == "RE") steps.push_back(kClosing);
  if (fam == "RE" || fam == "FC" || fam == "ND" || kind(type) == "NCRE") {
    int vrk = 0;
    common::PesVurak(vrk);
    if (vrk != 0) {
      if (fam == "RE") steps.push_back(kAssembly);
      if (w.pilu == 0) steps.push_back(kTask);
    }
  }
  steps.push_back(kConfirmed);
  return steps;
}

void readStatusWrite(const std::string& type, int number, int supplier, int user, StatusWrite& w) {
  w.user = user;
  common::PesPilun(w.pilu);
  documents::PurchaseHead head;
  if (documents::readPurchaseHead(type, number, supplier, false, head) == db::kOk) {
    w.header.vale = head.vale;
    w.header.affectedType = head.affectedType;
    w.header.affectedNumber = head.affectedNumber;
  }
}

std::vector<std::string> doFollowUps(const std::string& type, int number, int supplier, const StatusWrite& w,
                                     const std::vector<std::string>& steps, bool again, const std::string& after) {
  std::vector<std::string> done;
  std::string with = after;
  for (const std::string& step : steps) {
    if (doFollowUp(step, type, number, supplier, w, again, with)) done.push_back(stepText(step));
    with.clear();
  }
  messages().status("");
  return done;
}

std::string stepText(const std::string& step) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {kPrintStep, "la impresión"},
      {kMail, "el envío del comprobante al proveedor"},
      {kEvent, "el evento"},
      {kVisit, "la visita de entrega"},
      {kCredit, "la nota de crédito por diferencias"},
      {kClosing, "el cierre del remito"},
      {kAssembly, "la factura del remito"},
      {kTask, "la tarea del sistema externo"},
      {kConfirmed, "la línea de auditoría"},
  };
  for (const auto& [code, text] : kTexts)
    if (step == code) return text;
  return step;
}

}  // namespace nax::purchases::driver
