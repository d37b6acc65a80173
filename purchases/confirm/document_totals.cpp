// Totals, pending amount and status of a purchase document.
#include "purchases/confirm/document_totals.h"

#include <cstdio>
#include <vector>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/array.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "prices/vat_rate.h"
#include "purchases/confirm/document_stamps.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/confirm/receipt_restamp.h"

namespace nax::purchases::confirm {

namespace {

constexpr const char* kTitle = "Nax Compras";

enum class Group { LinePriced, AmountEntered, Other };

Group groupOf(const std::string& type) {
  const std::string fam = family(type);
  if (typeIs(type, "NCRF") || typeIs(type, "NREG") || fam == "DC") return Group::AmountEntered;
  if (fam == "FC" || fam == "NC" || fam == "OR" || fam == "RE") return Group::LinePriced;
  return Group::Other;
}

std::string right(const std::string& s, int width) {
  return s.size() >= static_cast<size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

// The box that tells which products a changed confirmed order re-costed.
std::string recostText(const nax::array& rows, int count) {
  const std::string cr = "\r";
  std::string text = "Ha sido Modificada una ORDC confirmada que ya tenía REMItos confirmados" + cr + cr +
                     "Se ha Corregido el Costo de estos Productos:" + cr + cr;
  for (int i = 1; i <= count; ++i) {
    const Value product = xget(rows, i, 1), docType = xget(rows, i, 2), docNumber = xget(rows, i, 3),
                factor = xget(rows, i, 4);
    text += right(product.number().round(0).str(), 15) + " " + common::fixedWidth(docType.text(), 7) +
            right(docNumber.number().round(0).str(), 8) + " X " + right(factor.number().str(4), 7) + cr;
  }
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  text += cr + "Se ha Corregido el Precio de Venta respectivo " + cr +
          "La Corrección ha sido Auditada al Usuario: " + common::fixedWidth(userName, 10) + cr;
  return text;
}

}  // namespace

void PCGetCre(const std::string& type, int number, int supplier, const Date& date, Decimal& amount) {
  auto& conn = db::Default();
  auto& h = conn.stmt("PCGetCre:1", "SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  Decimal total = amount;
  if (h.exec(type, number, supplier) == db::kOk) total = h.d(0);
  auto& s = conn.stmt("PCGetCre:2",
                      "SELECT COALESCE(SUM(CDocuPagad), 0) FROM CVENCI WHERE CDocuAsoTi = ? AND CDocuAsoNr = ? "
                      "AND Nro_acreed = ? AND CDocuFchVt <= ?");
  Decimal paid = 0;
  if (s.exec(type, number, supplier, date) == db::kOk) paid = s.d(0);
  amount = total - paid;
}

namespace {

// A commit that fails has stored nothing, and leaves nothing pending.
void commitOrDrop() {
  auto& conn = db::Default();
  if (conn.commit() != db::kOk) conn.rollback();
}

// A header not found ends the run with the caller's pending work stored;
// a lock not granted is no missing document: nothing is totalled, and
// nothing of the caller's pending work stands (the layer has told the
// person).
void endWithout(db::Statement& q, int rc) {
  q.close();
  if (rc == db::kNoMoreRows) {
    commitOrDrop();
    commitOrDrop();
  } else {
    db::Default().rollback();
  }
}

// What the totals' phase found, for the pending amount's phase.
struct Totalled {
  int previousStatus = 0;
  Decimal previousTotal;
  int lines = 0, covered = 0;  // an order's lines, and those fully invoiced
};

// The lines of a line-priced document under their locks: each line's net
// and rate stored, their sums, and an order's covered lines. False when a
// lock was not granted or a write refused: everything pending rolled back.
bool sumLines(const std::string& type, int number, int supplier, const Date& issued, Decimal& sumNet, Decimal& sumVat,
              Totalled& t) {
  auto& conn = db::Default();
  const std::string fam = family(type);
  auto& list = conn.stmt("PCAjust:3",
                         "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                         "AND CLinFlag <= 0 ORDER BY CDocuNroLi");
  std::vector<int> numbers;
  for (int rc = list.exec(type, number, supplier); rc == db::kOk; rc = list.next()) numbers.push_back(list.num(0));
  auto& line = conn.stmt("PCAjust:4",
                         "SELECT CLinFlag, CPrecio, CDocuCanti, CDocuDescL, CDocuBoniL, CDocuIvaLi, CPor_iva, "
                         "CDocuCantF FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                         "AND CDocuNroLi = ? FOR UPDATE");
  auto& write = conn.stmt("PCAjust:5",
                          "UPDATE CDOCUL SET CDocuNetoL = ?, CPor_iva = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                          "AND Nro_acreed = ? AND CDocuNroLi = ?");
  for (int nr : numbers) {
    const int lineRc = line.exec(type, number, supplier, nr);
    if (lineRc != db::kOk && lineRc != db::kNoMoreRows) {
      // A line not granted is no deleted line: totals without it would
      // be wrong.
      line.close();
      conn.rollback();
      return false;
    }
    if (lineRc != db::kOk || line.num(0) > 0) continue;
    const Decimal quantity = line.d(2);
    const Decimal lineNet = line.d(1) * quantity * discountFactor(line.d(3), line.d(4));
    Decimal rate = line.d(6);
    const int vatCode = line.num(5);
    if (rate == Decimal(0) && vatCode > 0) prices::PGetIva(vatCode, issued, issued, rate);
    sumNet += lineNet;
    sumVat += lineNet * rate / Decimal(100);
    if (fam == "OR") {
      ++t.lines;
      if (line.d(7) >= quantity) ++t.covered;
    }
    // The stored line net keeps the column's two places.
    if (write.exec(lineNet.round(2), rate, type, number, supplier, nr) != db::kOk) {
      conn.rollback();
      return false;
    }
  }
  return true;
}

// Phase A: the header's totals, from its lines or the amount entered,
// under the header's lock, committed. False when the run ends here.
bool storeTotals(const std::string& type, int number, int supplier, const Decimal& factor, const Decimal& goods,
                 Decimal& rounding, Totalled& t) {
  auto& conn = db::Default();
  const std::string fam = family(type);
  const Group group = groupOf(type);
  auto& head = conn.stmt("PCAjust:2",
                         "SELECT CDocuFchEm, CDocuStatu, CDocuComet, CDocuNeto, CDocuIva, CDocuMerca, CDocuTotal "
                         "FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (const int rc = head.exec(type, number, supplier); rc != db::kOk) {
    endWithout(head, rc);
    return false;
  }
  const Date issued = head.date(0);
  const int status = head.num(1);
  const Decimal comet = head.d(2);
  Decimal hNet = head.d(3), hVat = head.d(4), hGoods = head.d(5), hTotal = head.d(6);
  t.previousTotal = hTotal;
  t.previousStatus = status;
  if (status < 0 || fam == "OR") {
    if (rounding == Decimal(0) && comet != Decimal(0)) rounding = comet;
    if (group == Group::LinePriced) {
      Decimal sumNet = 0, sumVat = 0;
      if (!sumLines(type, number, supplier, issued, sumNet, sumVat, t)) return false;
      hNet = sumNet;
      hVat = sumVat;
      hGoods = 0;
    } else if (group == Group::AmountEntered) {
      hNet = goods;
    }
    if (!(fam == "DC" || typeIs(type, "NCRF"))) {
      hNet = hNet.round(2);
      hVat = (hVat * factor).round(2);
      hGoods = (hNet * factor).round(2);
    }
    hTotal = hGoods + hVat + rounding;
  }
  // Stored to the columns' two places.
  hNet = hNet.round(2);
  hTotal = hTotal.round(2);
  auto& totals = conn.stmt("PCAjust:6",
                           "UPDATE CDOCUM SET CDocuNeto = ?, CDocuIva = ?, CDocuTotal = ?, CDocuMerca = ? "
                           "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (totals.exec(hNet, hVat, hTotal, hGoods, type, number, supplier) != db::kOk) {
    conn.rollback();
    return false;
  }
  return conn.commit() == db::kOk;
}

// A box kept until the header is free: the corrections of the amounts are
// exclamations, the corrected status a message.
struct Box {
  bool exclamation;
  std::string text;
};

// Phase B: the pending amount and the status, from the lines (an order),
// the total or the instalments, under the header's lock, committed; the
// header's amounts handed back. False when the run ends here.
bool storePending(const std::string& type, int number, int supplier, const Totalled& t, Decimal& net, Decimal& vat,
                  Decimal& goods, Decimal& total, std::vector<Box>& boxes, bool& recost) {
  auto& conn = db::Default();
  const std::string fam = family(type);
  auto& again = conn.stmt("PCAjust:7",
                          "SELECT CDocuPend, CDocuStatu, CDocuTotal, CDocuNeto, CDocuIva, CDocuMerca FROM CDOCUM "
                          "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
  if (const int rc = again.exec(type, number, supplier); rc != db::kOk) {
    again.close();
    if (rc == db::kNoMoreRows)
      commitOrDrop();
    else
      conn.rollback();
    return false;
  }
  Decimal pending = again.d(0);
  int newStatus = again.num(1);
  Decimal newTotal = again.d(2);
  net = again.d(3);
  vat = again.d(4);
  goods = again.d(5);
  if (fam == "OR") {
    if (t.lines > 0 && t.covered == t.lines) {
      pending = 0;
      newStatus = documents::kPurchaseSettled;
    } else {
      pending = newTotal;
    }
    recost = t.previousStatus >= 0 && newTotal != t.previousTotal;
  } else if (newStatus < 1) {
    pending = newTotal;
  } else {
    Decimal pend = pending, reference = newTotal;
    if (fam == "FC" || fam == "DC" || fam == "DE") {
      auto& sums = conn.stmt("PCAjust:8",
                             "SELECT COALESCE(SUM(CDocuMonto), 0), COALESCE(SUM(CDocuPagad), 0) FROM CVENCI "
                             "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
      Decimal due = 0, paid = 0;
      if (sums.exec(type, number, supplier) == db::kOk) {
        due = sums.d(0);
        paid = sums.d(1);
      }
      reference = due;
      pend = due - paid;
    } else if (fam == "NC" || fam == "SE" || fam == "PA" || fam == "CC") {
      Decimal open = 0;
      PCGetCre(type, number, supplier, Clock::today().addMonths(360), open);
      pend = open;
    }
    // A total corrected from the instalments takes their sum with its cents.
    if (newTotal.round(1) != reference.round(1)) {
      newTotal = reference;
      boxes.push_back({true, "Total del Comprobante Corregido"});
    }
    if (pend >= Decimal(0)) {
      pending = pend;
    } else {
      pending = 0;
      pend = 0;
      boxes.push_back({true, "Se han Detectado Errores en los Vencimientos de este Comprobante"});
    }
    const int computed = pend.round(1) == newTotal.round(1) ? documents::kPurchaseFullyPending
                         : pend.round(1) >= Decimal("0.5") ? documents::kPurchasePartlyPending
                                                           : documents::kPurchaseSettled;
    if (computed != newStatus) boxes.push_back({false, "Status de Comprobante Corregido"});
    newStatus = computed;
  }
  total = newTotal;
  if (documents::restatePurchase(type, number, supplier, pending, newStatus, newTotal) != db::kOk) {
    conn.rollback();
    return false;
  }
  return conn.commit() == db::kOk;
}

}  // namespace

bool PCAjust(const std::string& type, int number, int supplier, const Decimal& discount1,
             const Decimal& discount2, Decimal& net, Decimal& vat, Decimal& goods, Decimal& rounding, Decimal& total) {
  auto& conn = db::Default();
  // The creator is stamped before the header is locked: the stamp commits,
  // and a commit between the lock and the totals' write would free the row.
  auto& creator = conn.stmt("PCAjust:1",
                            "SELECT CDocuCrUsu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (creator.exec(type, number, supplier) != db::kOk) {
    commitOrDrop();
    commitOrDrop();
    return false;
  }
  if (creator.num(0) == 0 && PGrbCrCo(type, number, supplier, "C", "I") != db::kOk) return false;
  Totalled t;
  if (!storeTotals(type, number, supplier, discountFactor(discount1, discount2), goods, rounding, t)) return false;
  std::vector<Box> boxes;
  bool recost = false;
  if (!storePending(type, number, supplier, t, net, vat, goods, total, boxes, recost)) return false;
  // Shown once the header is free.
  for (const Box& box : boxes) {
    if (box.exclamation)
      nax::messages().exclaim(kTitle, box.text);
    else
      nax::messages().info(kTitle, box.text);
  }
  // The receipts of a changed confirmed order are re-costed after its
  // totals stand.
  if (recost) {
    nax::array rows(t.lines > 0 ? t.lines : 1, 4);
    int count = 0;
    PRemachar(type, number, supplier, rows, count);
    if (count > 0) messages().info(kTitle, recostText(rows, count));
  }
  return true;
}

}  // namespace nax::purchases::confirm
