// The final status write of a purchase confirmation and its follow-ups.
#include "purchases/driver/status_write.h"

#include <chrono>
#include <thread>

#include "common/audit.h"
#include "common/site_flags.h"
#include "common/station_context.h"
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
using confirm::kNotConfirmed;
using confirm::typeIs;

namespace {

// A task row for the external system. Its key is the moment to the second:
// a second row within one second waits for the next; after a bounded wait
// the row is reported as not queued.
void queueTask(const std::string& type, int number, int supplier) {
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
    // The row is stored at once: the audit line's commit after it would
    // otherwise be the one to store it, and an audit line cut short would
    // take the task with it.
    if (rc == db::kOk) rc = db::Default().commit();
    if (rc == db::kOk) return;
    // A refused or given-up write is no task queued: said below, like a
    // second that never came free.
    if (rc != db::kDuplicate) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  messages().error("Nax Compras", "No se pudo registrar la tarea REMI de " + documentKeyText(type, number, supplier, true));
}

// The header and then its folder, each FOR UPDATE. Answers 0, 100 without
// a header, or the code of a lock not granted.
int lockHeader(const std::string& type, int number, int supplier, StatusWrite::Header& h) {
  auto& conn = db::Default();
  auto& header = conn.stmt("PcPutZer:3",
                           "SELECT CarpTipo, CarpNro, CDocuFchEm, CDocuDepos, CDocuAfcTi, CDocuAfcNr, CDocuMoned, "
                           "CDocuVale FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (const int rc = header.exec(type, number, supplier); rc != db::kOk) {
    header.close();
    return rc;
  }
  h.folderType = header.s(0);
  h.folderNumber = header.num(1);
  h.issueDate = header.date(2);
  h.depot = header.num(3);
  h.affectedType = header.s(4);
  h.affectedNumber = header.num(5);
  h.currency = header.num(6);
  h.vale = header.s(7);
  header.close();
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
  auto& confirmed = db::Default().stmt("PcPutZer:10",
                                       "UPDATE CDOCUM SET CDocuStatu = 0, CDocuFlag = 1, CDocuVale = ? "
                                       "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return confirmed.exec(h.vale, type, number, supplier);
}

// The mail of the supplier's PDF and the credit notes' event.
void mailAndEvent(const std::string& type, int number, int supplier, int user, const StatusWrite::Header& h) {
  const bool order = typeIs(type, "ORDC") && !typeIs(type, "ORDCZ");
  const bool creditNote = family(type) == "NC";
  if (order || (creditNote && h.vale == "A")) {
    std::string file;
    output::screens::PSendPDF(type, number, supplier, 0, "SND", file);
  }
  if (creditNote) output::PEvento("C-NCRE", user, type, number, supplier, "", "");
}

// The work the confirmation starts: the shipment's delivery visit, the
// invoice-versus-delivery credit note, the closing of a delivery note, the
// invoice assembled from a delivery note and the external system's task.
void startFollowingWork(const std::string& type, int number, int supplier, int pilu, const StatusWrite::Header& h) {
  const std::string fam = family(type);
  if (fam == "EN" && h.vale == "R") {
    // A visit of the purchase side for the shipment: the visit takes the
    // address, department, locality, line and product it finds.
    std::string address;
    int department = 0, locality = 1, line = 0, hourSlot = 0;
    Decimal product;
    reconciliation::PGenPVAut(reconciliation::kOriginPurchases, "", "", address, "", "", department, locality, "1",
                              type, number, supplier, line, product, Decimal(0), "", "", 0, "", hourSlot);
  }
  if (fam == "FC" && family(h.affectedType) == "RE" && pilu == 0)
    reconciliation::screens::PcCargaFC(type, number, supplier, h.affectedType, h.affectedNumber);
  if (fam == "ND" && family(h.affectedType) == "RE")
    reconciliation::PCancelaRemi(type, number, supplier, h.affectedType, h.affectedNumber);
  if (fam == "RE" || fam == "FC" || fam == "ND" || kind(type) == "NCRE") {
    int vrk = 0;
    common::PesVurak(vrk);
    if (vrk != 0) {
      if (fam == "RE") assembly::PArmaFCRE(type, number, supplier);
      if (pilu == 0) queueTask(type, number, supplier);
    }
  }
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

void followStatusWrite(const std::string& type, int number, int supplier, const StatusWrite& w) {
  mailAndEvent(type, number, supplier, w.user, w.header);
  startFollowingWork(type, number, supplier, w.pilu, w.header);
  common::PAudit(w.user, "Confirma: " + documentKeyText(type, number, supplier, false));
  messages().status("");
}

void PcPutZer(const std::string& type, int number, int supplier, int& status) {
  StatusWrite w;
  if (!writeConfirmedStatus(type, number, supplier, w)) {
    status = kNotConfirmed;
    return;
  }
  status = 0;
  followStatusWrite(type, number, supplier, w);
}

}  // namespace nax::purchases::driver
