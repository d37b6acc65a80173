// PcPutZer, the final status write of a purchase confirmation, inside the
// driver's run.
#include "purchases/driver/status_write.h"

#include "common/site_flags.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/document_stamps.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::driver {

using confirm::family;
using confirm::kind;
using confirm::typeIs;

namespace {

// The header and then its folder, each FOR UPDATE. Answers 0, 100 without
// a header, or the code of a lock not granted.
int lockHeader(const std::string& type, int number, int supplier, StatusWrite::Header& h) {
  auto& conn = db::Default();
  if (const int rc = documents::readPurchaseHead(type, number, supplier, true, h); rc != db::kOk) return rc;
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

int readStatusWrite(const std::string& type, int number, int supplier, int user, StatusWrite& w) {
  w.user = user;
  common::PesPilun(w.pilu);
  if (documents::readPurchaseHead(type, number, supplier, false, w.header) != db::kOk) return -1;
  return w.header.status;
}

}  // namespace nax::purchases::driver
