#include "paydocs/movement_delete.h"

#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/rights.h"
#include "kernel/text.h"
#include "paydocs/payment_documents.h"
#include "platform/db/connection.h"

namespace nax::paydocs {
namespace {

struct Movement {
  VoucherKey voucher;
  Decimal amount;
};

bool readMovement(db::Statement& q, const std::string& type, const std::string& number, int issuer, int movement,
                  Movement& m) {
  if (q.exec(type, number, issuer, movement) != db::kOk) return false;
  m.voucher.type = q.s(0);
  m.voucher.number = q.s(1);
  m.voucher.account = q.num(2);
  m.amount = q.d(3);
  q.close();
  return true;
}

bool sameVoucher(const VoucherKey& a, const VoucherKey& b) {
  return a.type == b.type && a.number == b.number && a.account == b.account;
}

std::string auditText(const std::string& type, const std::string& number, int issuer, int movement,
                      const Movement& m) {
  return "Elimina Mov. " + trimBlanks(type) + " " + trimBlanks(number) + " E" + std::to_string(issuer) + " M" +
         std::to_string(movement) + " " + m.amount.str(2) + " de " + trimBlanks(m.voucher.type) + " " +
         trimBlanks(m.voucher.number);
}

}  // namespace

void PDelMovA(const std::string& paperType, const std::string& paperNumber, int issuer, int movement, int& ok) {
  ok = 0;
  auto& db = db::Default();
  auto finish = [&db] { db.commit(); };

  int allowed = 0;
  common::PTienePermiso(kDeleteMovementMenu, kDeleteMovementOption, allowed);
  if (allowed != 1 || !common::fitsInteger(issuer) || !common::fitsSmallint(movement)) return finish();

  static constexpr const char* kMovementColumns =
      "SELECT OpFiAsocTi, OpFiAsocNr, OpFiAsocEm, OFMvImport FROM OFMOV "
      "WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ? AND OpFiMovimi = ?";
  Movement seen;
  if (!readMovement(db.stmt("PDelMovA:1", kMovementColumns), paperType, paperNumber, issuer, movement, seen))
    return finish();

  // The voucher's own paper, locked for the change of its amount: two
  // stations deleting movements of one voucher reduce it one after the
  // other.
  const PaperKey order{common::cutChars(seen.voucher.type, 4), seen.voucher.number, seen.voucher.account};
  if (!common::fitsInteger(order.issuer)) return finish();
  auto& p = db.stmt("PDelMovA:2",
                    "SELECT OpFiImport, OpfiUltSta FROM OPFI WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ? "
                    "FOR UPDATE");
  if (p.exec(order.type, order.number, order.issuer) != db::kOk) return finish();
  const Decimal remaining = p.d(0);
  const long long lastStatus = p.i(1);
  p.close();
  if (lastStatus != kIssuedForPayee) return finish();

  // The movement again, now under its own lock: one that another station
  // deleted meanwhile is gone, and the paper is reduced once only.
  Movement m;
  if (!readMovement(db.stmt("PDelMovA:3", std::string(kMovementColumns) + " FOR UPDATE"), paperType, paperNumber,
                    issuer, movement, m) ||
      !sameVoucher(m.voucher, seen.voucher))
    return finish();
  // More than what remains of the order would leave it owing a negative
  // amount: such a movement is not the order's to give back.
  if (m.amount > remaining) return finish();

  auto& del = db.stmt("PDelMovA:4",
                      "DELETE FROM OFMOV WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ? AND OpFiMovimi = ?");
  if (del.exec(paperType, paperNumber, issuer, movement) != db::kOk || del.affected() != 1) return finish();

  const Decimal left = remaining - m.amount;
  bool written = false;
  if (left.isZero()) {
    auto& own = db.stmt("PDelMovA:5", "DELETE FROM OFMOV WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ?");
    auto& gone = db.stmt("PDelMovA:6", "DELETE FROM OPFI WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ?");
    written = own.exec(order.type, order.number, order.issuer) == db::kOk &&
              gone.exec(order.type, order.number, order.issuer) == db::kOk && gone.affected() == 1;
  } else {
    auto& upd = db.stmt("PDelMovA:7",
                        "UPDATE OPFI SET OpFiImport = ? WHERE OpFiTipo = ? AND OpFiNro = ? AND OpFiEmitNr = ?");
    written = upd.exec(left, order.type, order.number, order.issuer) == db::kOk && upd.affected() == 1;
  }
  // The movement is already deleted: without its paper's change the next
  // commit, anyone's, would save a movement gone while the paper still
  // counts it. The whole deletion goes back instead, and the locks with it.
  if (!written) {
    db.rollback();
    return;
  }
  ok = 1;
  // The audit line's own commit makes the deletion permanent with it.
  common::PAudit(0, auditText(paperType, paperNumber, issuer, movement, m));
  finish();
}

}  // namespace nax::paydocs
