// Numbering and creation of the purchase documents the system writes.
#include "purchases/confirm/document_creation.h"

#include "common/station_context.h"
#include "documents/lifecycle.h"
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
  documents::NewPurchase p;
  p.type = type, p.number = number, p.supplier = supplier, p.issueDate = issueDate, p.status = status;
  p.affectedType = affectedType, p.affectedNumber = affectedNumber, p.affectedDate = affectedDate;
  p.currency = currency, p.depot = depot, p.discount1 = discount1, p.discount2 = discount2;
  p.net = net, p.goods = goods, p.pending = status == documents::kPurchaseSettled ? Decimal(0) : goods;
  p.notes = notes, p.branch = branch, p.sector = sector, p.section = section;
  p.folderType = folderType, p.folderNumber = folderNumber, p.creator = user, p.created = Clock::now();
  p.vale = family(type) == "NC" ? "A" : flag;
  p.orderProfile = orderProfile;
  auto& conn = db::Default();
  const int rc = documents::createPurchase(p);
  if (rc != db::kOk) {
    conn.rollback();
    return;
  }
  ok = conn.commit() == db::kOk;
}

}  // namespace nax::purchases::confirm
