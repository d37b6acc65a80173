// Deleting and closing purchase documents as one unit of work each. Every
// change is written and committed first, its audit line after it, so a
// refused write or a lock not granted (rolled back whole) never leaves a
// header without its lines, or an audit line of a change that was not
// made. The closing's box shows once the closing is committed.
#include "purchases/assembly/purchase_deletion.h"

#include <vector>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "paydocs/payment_documents.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/decimal.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::assembly {
namespace {

// Any outcome but done is a refused write (or a lock not granted): the
// first one is kept, to be answered.
struct Done {
  int code = db::kOk;
  bool operator()(int rc) {
    if (rc == db::kOk || rc == db::kNoMoreRows) return true;
    code = rc;
    return false;
  }
};

int dropLots(const std::string& system, const std::string& type, int number, int supplier) {
  auto& st = db::Default().stmt("pelimlot:1",
                                "DELETE FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? "
                                "AND StkLStat < 0");
  return st.exec(system, type, number, supplier);
}

int deleteDocument(const std::string& type, int number, int supplier) {
  auto& conn = db::Default();
  Done done;
  // The lines under lock, in key order, before anything is written.
  auto& lines = conn.stmt("PDelORDC:3",
                          "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                          "ORDER BY CDocuNroLi FOR UPDATE");
  if (!done(lines.exec(type, number, supplier))) return done.code;
  auto& texts = conn.stmt("PDelORDC:4",
                          "DELETE FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi IN "
                          "(SELECT L.CDocuNroLi FROM CDOCUL L WHERE L.CDocuTip = ? AND L.CDocuNro = ? "
                          "AND L.Nro_acreed = ?)");
  auto& records = conn.stmt("PDelORDC:5",
                            "DELETE FROM CENTRELE WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                            "CDocuNroLi IN (SELECT L.CDocuNroLi FROM CDOCUL L WHERE L.CDocuTip = ? AND "
                            "L.CDocuNro = ? AND L.Nro_acreed = ?)");
  auto& dropLines =
      conn.stmt("PDelORDC:6", "DELETE FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  auto& instalments =
      conn.stmt("PDelORDC:7", "DELETE FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  auto& leftOver = conn.stmt("PDelORDC:8",
                             "UPDATE CENTRELE SET CEntrStatu = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (!done(texts.exec(type, number, supplier, type, number, supplier)) ||
      !done(records.exec(type, number, supplier, type, number, supplier)) ||
      !done(dropLines.exec(type, number, supplier)) || !done(instalments.exec(type, number, supplier)) ||
      !done(leftOver.exec(confirm::kDeliveryLeftOver, type, number, supplier)))
    return done.code;

  // The payment movements that name the document, but for those on the
  // -8 account; a paper goes only once no movement is left on it.
  const Decimal kept(-8);
  auto& moves = conn.stmt("PDelORDC:9",
                          "SELECT OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi FROM OFMOV WHERE OpFiAsocTi = ? AND "
                          "OpFiAsocNr = ? AND OpFiAsocEm = ? AND (Cod_imputa IS NULL OR Cod_imputa <> ?) "
                          "ORDER BY OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi FOR UPDATE");
  auto& dropMove = conn.stmt("PDelORDC:10",
                             "DELETE FROM OFMOV WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ? AND OpFiMovimi = ?");
  auto& dropPaper = conn.stmt(
      "PDelORDC:11",
      "DELETE FROM OPFI WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ? AND (Cod_moneda IS NULL OR "
      "Cod_moneda <> -8) AND NOT EXISTS (SELECT 1 FROM OFMOV M WHERE M.OpFiTipo = ? AND M.OpFiNro = ? "
      "AND M.OpFiEmitNr = ?)");
  // A paper whose movement 1 goes is tested once every movement of the
  // document is gone: its later movements may be the document's too.
  struct Paper {
    std::string type, number;
    int issuer;
  };
  std::vector<Paper> papers;
  int rc = moves.exec(type, paydocs::voucherNumber12(number), supplier, kept);
  if (!done(rc)) return done.code;
  for (; rc == db::kOk; rc = moves.next()) {
    const std::string paperType = moves.s(0), paperNumber = moves.text(1);
    const int issuer = moves.num(2), movement = moves.num(3);
    if (!done(dropMove.exec(paperType, paperNumber, issuer, movement))) return done.code;
    if (movement == 1 && !paperType.empty()) papers.push_back({paperType, paperNumber, issuer});
  }
  for (const Paper& p : papers)
    if (!done(dropPaper.exec(p.type, p.number, p.issuer, p.type, p.number, p.issuer))) return done.code;

  if (!done(dropLots("COM", type, number, supplier))) return done.code;
  auto& header =
      conn.stmt("PDelORDC:12", "DELETE FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  done(header.exec(type, number, supplier));
  return done.code;
}

int closeDocument(const std::string& type, int number, int supplier) {
  auto& conn = db::Default();
  Done done;
  auto& instalments =
      conn.stmt("PDelORDC:7", "DELETE FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  auto& lines = conn.stmt("PDelORDC:13",
                          "UPDATE CDOCUL SET CLinFlag = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (done(instalments.exec(type, number, supplier)) && done(lines.exec(confirm::kLineClosed, type, number, supplier)))
    done(documents::annulPurchase(type, number, supplier));
  return done.code;
}

}  // namespace

void pcbureordz(const std::string&, int, int, const std::string&, int, std::string&) {}

void pajusvrkp(const std::string&, int, int, const std::string&, const std::string&) {}

bool pelimlot(const std::string& system, const std::string& type, int number, int supplier) {
  return Done()(dropLots(system, type, number, supplier));
}

int PDelORDC(const std::string& type, int number, int supplier, const std::string& action) {
  const bool silent = action == "L";
  const std::string act = silent ? "C" : action;
  auto& conn = db::Default();
  int user = 0;
  auto& station = conn.stmt("PDelORDC:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?");
  if (station.exec(common::stationName()) == db::kOk) user = station.num(0);

  if (act == "C") {
    int site = 0;
    common::PesVurak(site);
    if (site == 1 && common::cutChars(type, 5) != "ORDCZ") {
      std::string valid = "S";
      pcbureordz(type, number, supplier, "", 0, valid);
      if (valid == "S") pajusvrkp(type, number, supplier, "L", "N");
    }
  }

  // A header whose lock is not granted is no missing document: nothing is
  // changed and the caller hears of it.
  auto& header = conn.stmt("PDelORDC:2",
                           "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                           "FOR UPDATE");
  if (const int rc = header.exec(type, number, supplier); rc != db::kOk) {
    header.close();
    if (rc != db::kNoMoreRows) conn.rollback();
    return rc;
  }
  const int status = header.num(0);
  header.close();
  const std::string key = confirm::documentKeyText(type, number, supplier, false);
  // The change is committed before its audit line, whose own commit could
  // not tell a change stored from one given up.
  auto stored = [&](int rc) {
    if (rc == db::kOk) rc = conn.commit();
    if (rc != db::kOk) conn.rollback();
    return rc;
  };
  if (act == "E" && status < 0) {
    if (const int rc = stored(deleteDocument(type, number, supplier)); rc != db::kOk) return rc;
    common::PAudit(user, "Elimina: " + key + " no Confirmado");
    return db::kOk;
  }
  if (act == "C" && status >= 0) {
    if (const int rc = stored(closeDocument(type, number, supplier)); rc != db::kOk) return rc;
    common::PAudit(user, "Cierra: " + key);
    if (!silent) messages().exclaim(kClosedText);
    return db::kOk;
  }
  return db::kNoMoreRows;
}

}  // namespace nax::purchases::assembly
