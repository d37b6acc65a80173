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

}  // namespace

void PcPutZer(const std::string& type, int number, int supplier, int& status) {
  auto& conn = db::Default();
  const std::string fam = family(type), kd = kind(type);
  int pilu = 0;
  common::PesPilun(pilu);
  auto& login = conn.stmt("PcPutZer:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  const int user = login.exec(common::stationName()) == db::kOk ? login.num(0) : 0;
  auto& prefs = conn.stmt("PcPutZer:2", "SELECT CPrefDepoA FROM PREFCO WHERE CPrefCod = 0");
  const std::string depotRule = prefs.exec() == db::kOk ? prefs.s(0) : "N";

  // Nothing of the confirmation stands unless all of it does: a lock not
  // granted or a write refused drops the run's pending work (the matching's
  // too) and the document stays unconfirmed, with no follow-up and no
  // "Confirma: " line. The layer has told the person already.
  auto stop = [&] {
    conn.rollback();
    status = kNotConfirmed;
  };
  auto& header = conn.stmt("PcPutZer:3",
                           "SELECT CarpTipo, CarpNro, CDocuFchEm, CDocuDepos, CDocuAfcTi, CDocuAfcNr, CDocuMoned, "
                           "CDocuVale FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (header.exec(type, number, supplier) != db::kOk) {
    header.close();
    stop();
    return;
  }
  const std::string folderType = header.s(0);
  const int folderNumber = header.num(1);
  const Date issueDate = header.date(2);
  const int depot = header.num(3);
  const std::string affectedType = header.s(4);
  const int affectedNumber = header.num(5);
  const int currency = header.num(6);
  std::string vale = header.s(7);
  header.close();

  auto& folder = conn.stmt("PcPutZer:4",
                           "SELECT CarpStat FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ? FOR UPDATE");
  const int folderRc = folder.exec(folderType, folderNumber);
  const bool hasFolder = folderRc == db::kOk;
  const int folderStatus = hasFolder ? folder.num(0) : 0;
  folder.close();
  if (!hasFolder && folderRc != db::kNoMoreRows) {
    stop();
    return;
  }

  int rc = db::kOk;
  if (fam == "FC" || fam == "NC" || fam == "RE" || fam == "ND") {
    const bool headerDepot = depotRule != "S" && depot > 0;
    auto& lines = conn.stmt(headerDepot ? "PcPutZer:5" : "PcPutZer:6",
                            headerDepot ? "UPDATE CDOCUL SET CLogFecha = ?, Cod_deposi = ? WHERE CDocuTip = ? "
                                          "AND CDocuNro = ? AND Nro_acreed = ?"
                                        : "UPDATE CDOCUL SET CLogFecha = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                                          "AND Nro_acreed = ?");
    rc = headerDepot ? lines.exec(issueDate, depot, type, number, supplier)
                     : lines.exec(issueDate, type, number, supplier);
  } else if (fam == "OR") {
    auto& lines = conn.stmt("PcPutZer:8",
                            "UPDATE CDOCUL SET CLogFecha = ?, CLinFlag = 0 WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ?");
    rc = lines.exec(issueDate, type, number, supplier);
  }
  if (rc == db::kOk && kd == "ORDC" && typeIs(folderType, "CI") && hasFolder && folderStatus < 0) {
    auto& take = conn.stmt("PcPutZer:9",
                           "UPDATE FOLDER SET CarpDCuent = ?, CarpDNro = ?, CarpDTipo = ?, CarpStat = 0, CarpMone = ? "
                           "WHERE CarpTipo = ? AND CarpNro = ?");
    rc = take.exec(supplier, number, type, currency, folderType, folderNumber);
    vale = "N";
  }
  if (rc == db::kOk) {
    auto& confirmHeader = conn.stmt("PcPutZer:10",
                                    "UPDATE CDOCUM SET CDocuStatu = 0, CDocuFlag = 1, CDocuVale = ? WHERE CDocuTip = ? "
                                    "AND CDocuNro = ? AND Nro_acreed = ?");
    rc = confirmHeader.exec(vale, type, number, supplier);
  }
  if (rc != db::kOk) {
    stop();
    return;
  }
  // The stamp's commit commits the confirmation with it, while the header
  // and the folder are still held; a stamp that is not stored has rolled
  // the confirmation back with it.
  if (confirm::PGrbCrCo(type, number, supplier, "C", "C") != db::kOk) {
    stop();
    return;
  }

  if (typeIs(type, "ORDC") && !typeIs(type, "ORDCZ")) {
    std::string file;
    output::screens::PSendPDF(type, number, supplier, 0, "SND", file);
  }
  if (fam == "NC") {
    if (vale == "A") {
      std::string file;
      output::screens::PSendPDF(type, number, supplier, 0, "SND", file);
    }
    output::PEvento("C-NCRE", user, type, number, supplier, "", "");
  }
  if (fam == "EN" && vale == "R") {
    // A visit of the purchase side for the shipment: the visit takes the
    // address, department, locality, line and product it finds.
    std::string address;
    int department = 0, locality = 1, line = 0, hourSlot = 0;
    Decimal product;
    reconciliation::PGenPVAut(reconciliation::kOriginPurchases, "", "", address, "", "", department, locality, "1",
                              type, number, supplier, line, product, Decimal(0), "", "", 0, "", hourSlot);
  }
  if (fam == "FC" && family(affectedType) == "RE" && pilu == 0)
    reconciliation::screens::PcCargaFC(type, number, supplier, affectedType, affectedNumber);
  if (fam == "ND" && family(affectedType) == "RE")
    reconciliation::PCancelaRemi(type, number, supplier, affectedType, affectedNumber);
  if (fam == "RE" || fam == "FC" || fam == "ND" || kd == "NCRE") {
    int vrk = 0;
    common::PesVurak(vrk);
    if (vrk != 0) {
      if (fam == "RE") assembly::PArmaFCRE(type, number, supplier);
      if (pilu == 0) queueTask(type, number, supplier);
    }
  }
  status = 0;
  common::PAudit(user, "Confirma: " + documentKeyText(type, number, supplier, false));
  messages().status("");
}

}  // namespace nax::purchases::driver
