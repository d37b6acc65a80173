// Numbering and creation of the purchase documents the system writes.
#include "purchases/confirm/document_creation.h"

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

// The station's row reads its type without trailing blanks; a type brought
// in its full seven characters ("NCRD   ") is the same type.
bool stationHolds(const std::string& type, int number) {
  auto& q = db::Default().stmt("PCSumDNu:1", "SELECT WkstDTip, WkstDNro FROM LOGIN WHERE LogiWkSt = ?");
  if (q.exec(common::stationName()) != db::kOk) return false;
  return q.s(0) == rtrimBlanks(type) && q.i(1) == number;
}

}  // namespace

void PCSumDNu(const std::string& type, int branch, int& number) {
  auto& conn = db::Default();
  // A commit that fails has stored nothing; nothing of it stays pending.
  auto finish = [&] {
    if (conn.commit() != db::kOk) conn.rollback();
  };
  if (number > 0) {
    if (stationHolds(type, number)) {
      finish();  // the number is the caller's either way
      return;
    }
    // A brought number only ever moves the counter forward: lowering it
    // would hand the numbers above it out a second time.
    auto& raise = conn.stmt("PCSumDNu:2",
                            "UPDATE CDSUC SET CDocuLast = ? WHERE CDocuTip = ? AND SucuCod = ? "
                            "AND COALESCE(CDocuLast, 0) < ?");
    // A counter not raised keeps its numbers below the brought one; the
    // brought number is the caller's all the same.
    if (raise.exec(number, type, branch, number) != db::kOk) {
      conn.rollback();
      return;
    }
    finish();
    return;
  }
  number = 0;
  // The counter stays locked until the commit below: a second station
  // numbering the type at the branch waits for it and draws the next one.
  auto& counter = conn.stmt("PCSumDNu:3",
                            "SELECT CDocuLast FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ? FOR UPDATE");
  if (const int rc = counter.exec(type, branch); rc != db::kOk) {
    counter.close();
    // No counter row hands out nothing; a lock not granted neither, with
    // the caller's pending work dropped (the layer has told the person).
    if (rc == db::kNoMoreRows)
      finish();
    else
      conn.rollback();
    return;
  }
  int candidate = counter.num(0) + 1;
  auto& used = conn.stmt("PCSumDNu:4", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ?");
  for (;;) {
    if (used.exec(type, candidate) != db::kOk) break;
    const int rows = used.num(0);
    if (rows == 0) break;
    candidate += rows;
  }
  auto& store = conn.stmt("PCSumDNu:5", "UPDATE CDSUC SET CDocuLast = ? WHERE CDocuTip = ? AND SucuCod = ?");
  // A counter that could not be stored hands out nothing: the number would
  // be drawn again by the next station.
  const bool stored = store.exec(candidate, type, branch) == db::kOk;
  if (conn.commit() != db::kOk || !stored) return;
  number = candidate;
}

void PGetSSS(const std::string& type, int number, int supplier, int& branch, int& sector, int& section) {
  branch = sector = section = 0;
  auto& q = db::Default().stmt("PGetSSS:1",
                               "SELECT SucuCod, Cod_sector, Cod_seccio FROM CDOCUM "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (q.exec(type, number, supplier) != db::kOk) return;
  branch = q.num(0);
  sector = q.num(1);
  section = q.num(2);
}

void PnewCDoc(const std::string& type, int number, int supplier, const std::string& affectedType,
              int affectedNumber, const Date& affectedDate, int currency, const Date& issueDate,
              const Decimal& net, const Decimal& goods, int status, const std::string& notes, int branch,
              const std::string& folderType, int folderNumber, int depot, Decimal& discount1, Decimal& discount2,
              std::string& flag, int orderProfile, bool& ok) {
  ok = false;
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  int affectedBranch = 0, sector = 0, section = 0;
  PGetSSS(affectedType, affectedNumber, supplier, affectedBranch, sector, section);
  if (flag == "?") {
    discount1 = 0;
    discount2 = 0;
    flag = "";
  }
  const Decimal pending = status == kSettled ? Decimal(0) : goods;
  const std::string vale = family(type) == "NC" ? "A" : flag;
  auto& conn = db::Default();
  auto& insert = conn.stmt(
      "PnewCDoc:1",
      "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuAfcTi, CDocuAfcNr, "
      "CDocuAfcFc, CDocuMoned, CDocuDepos, CDocuDto1, CDocuDto2, CDocuNeto, CDocuIva, CDocuMerca, CDocuComen, "
      "CDocuPend, CDocuTotal, SucuCod, Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuCrUsu, CDocuCrFec, "
      "CDocuVale, cOrdPerfil, CDocuCodIv, cDocuAdend, CDocuAfFcC, CDocuFcCot, CDocuCoFec, CDocuFcCon, "
      "CDocuApFec, DORD_ENTRE, cDocuNotAf, CDocuUltLi, C_NCRF_Des, CDocuComet, CLinTUltNr, CDocuStatD, "
      "DORD_MINI, CDocuCoUsu, DREL_Inver, CDocuFlag, CDocuApUsu, C_NCRF_Nro, DORD_MESES, DORD_PERFI, "
      "cDocuNCNro, cDocuPreSt, CDocuSeq, cOrdMargen, CDocuPorIv, CDocuCom2, cOrdMModo, cDocuDeven) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, "
      "?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '')");
  const DateTime empty{};
  const int rc = insert.exec(type, number, supplier, issueDate, status, affectedType, affectedNumber, affectedDate,
                             currency, depot, discount1, discount2, net, goods, notes, pending, goods, branch, sector,
                             section, folderType, folderNumber, user, Clock::now(), vale, orderProfile,
                             db::Text{std::string(2500, ' ')}, Date(), Date(), empty, Date(), empty, Date(), Date());
  if (rc != db::kOk) {
    conn.rollback();
    return;
  }
  ok = conn.commit() == db::kOk;
}

}  // namespace nax::purchases::confirm
