#include "purchases/confirm/receipt_restamp.h"

#include <vector>

#include "common/audit.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "prices/list_raise.h"
#include "products/form/shelf_labels.h"

namespace nax::purchases::confirm {
namespace {

constexpr int kWindowDays = 10;
constexpr int kPiluWindowDays = 3650;
// Costs are kept with four decimals.
constexpr int kCostPlaces = 4;

std::string padLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Order {
  int currency = 0;
  Decimal headerFactor;
  std::string labels;
  Date issued;
};

struct OrderLine {
  int line = 0;
  Decimal price, quantity, discount, bonus, product;
  int depot = 0;
};

struct Record {
  Date on;
  std::string type;
  int number = 0;
  Decimal received;
};

}  // namespace

std::string restampAuditText(bool restamped, const Decimal& product, const std::string& docType, int docNumber,
                             const Decimal& factor, int orderNumber) {
  std::string digits = padLeft(product.round(0).str(0), 13);
  const std::string code = digits.substr(0, 7) + " " + digits.substr(7, 3) + " " + digits.substr(10, 3);
  return std::string(restamped ? "REMACHA: [" : "NO REMACHA: [") + code + " ] " + common::fixedWidth(docType, 7) +
         padLeft(std::to_string(docNumber), 8) + " Factor: " + padLeft(factor.round(4).str(4), 8) + " ORDC " +
         padLeft(std::to_string(orderNumber), 8);
}

void premache2(const std::string&, int, int, const Decimal&, const Decimal&) {}

namespace {

// One run of the restamp: the order, the site and the window it reads,
// and the rows it reports.
struct RestampRun {
  std::string docType;
  int docNumber = 0, supplier = 0;
  int vrk = 0, pilu = 0, user = 0;
  Date oldest;  // receipts recorded before it are only audited
  Order order;
  nax::array& result;
  int& count;
};

// How a step left the run: on to the next, ended by the person's Esc, or
// stopped by a lock not granted or a write refused (everything pending
// rolled back; the layer has told the person).
enum class Went { On, Cancelled, Stopped };

// One stock movement of a receipt or return of the order's line: its unit
// costs brought to the order's cost, with the product's last purchase when
// it is this order's, its audit line, and the list and labels once per
// record (`stepsDone`). `factor` is the movement's to the order's cost.
Went restampMovement(RestampRun& run, const OrderLine& ol, const Record& r, int movementLine, const Decimal& cost,
                     Decimal& factor, bool& stepsDone) {
  auto& db = db::Default();
  const Order& order = run.order;
  auto& mv = db.stmt("PRemachar:5",
                     "SELECT StkMPrec, StkMLogCan, StkMFech, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo "
                     "FROM STKMOV WHERE SisCod = 'COM' AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? "
                     "AND StkMLin = ? AND Cod_deposi = ? FOR UPDATE");
  if (const int rc = mv.exec(r.type, r.number, run.supplier, movementLine, ol.depot); rc != db::kOk) {
    mv.close();
    if (rc == db::kNoMoreRows) return Went::On;
    // A lock not granted is no missing movement: the run stops here, each
    // movement re-stamped so far stands with its audit line, and the
    // layer has told the person.
    db.rollback();
    return Went::Stopped;
  }
  const Decimal movementPrice = mv.d(0), movedQuantity = mv.d(1);
  const Date movedOn = mv.date(2);
  const int movementCurrency = mv.num(3);
  Decimal national = mv.d(4), origin = mv.d(5), dollars = mv.d(6);
  mv.close();
  Date lastPurchase;
  auto& pr = db.stmt("PRemachar:6", "SELECT ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  const int productRc = pr.exec(ol.product);
  const bool productRow = productRc == db::kOk;
  if (productRow) lastPurchase = pr.date(0);
  pr.close();
  if (!productRow && productRc != db::kNoMoreRows) {
    db.rollback();
    return Went::Stopped;
  }

  const bool qualifies = movedQuantity <= r.received && cost > Decimal(0) && cost != movementPrice;
  if (qualifies) {
    // A dollar order's movement without a dollar cost has no factor: it is
    // re-stamped as one without cost.
    if (national.isZero() || (order.currency == common::kDollar && dollars.isZero()))
      factor = 0;
    else if (order.currency == common::kNationalCurrency)
      factor = cost / national;
    else if (order.currency == common::kDollar)
      factor = cost / dollars;
    else
      factor = 1;
  }
  if (!qualifies || factor == Decimal(1)) return Went::On;
  if (r.on < run.oldest) {
    common::PAudit(run.user, restampAuditText(false, ol.product, r.type, r.number, factor, run.docNumber));
    return Went::On;
  }
  bool lastPurchaseMoves = false;
  if (factor.isZero()) {
    if (order.currency == common::kNationalCurrency) {
      national = cost;
      origin = cost;
      common::PXchange(cost, common::kNationalCurrency, common::kDollar, movedOn, "<=", dollars);
    } else {
      common::PXchange(cost, common::kDollar, common::kNationalCurrency, movedOn, "<=", national);
      origin = cost;
      dollars = cost;
    }
  } else {
    national = national * factor;
    origin = origin * factor;
    dollars = dollars * factor;
    lastPurchaseMoves = productRow && order.issued >= lastPurchase;
  }
  national = national.round(kCostPlaces);
  origin = origin.round(kCostPlaces);
  dollars = dollars.round(kCostPlaces);
  // Both rows are written while their locks stand; the audit line's commit
  // then ends the locks with the new costs in.
  if (lastPurchaseMoves) {
    auto& up = db.stmt("PRemachar:7",
                       "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, UCOMCant = ?, "
                       "UCOMMon = ? WHERE Cod_prod = ?");
    if (up.exec(order.issued, national, dollars, movedQuantity, movementCurrency, ol.product) != db::kOk) {
      db.rollback();
      return Went::Stopped;
    }
  }
  auto& um = db.stmt("PRemachar:8",
                     "UPDATE STKMOV SET StkMCMNUCo = ?, StkMCMOUCo = ?, StkMCUSUCo = ? WHERE SisCod = 'COM' "
                     "AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ?");
  // The product's last purchase and the movement go together, or neither
  // does, and no audit line tells of them.
  if (um.exec(national, origin, dollars, r.type, r.number, run.supplier, movementLine, ol.depot) != db::kOk) {
    db.rollback();
    return Went::Stopped;
  }
  ++run.count;
  xassign(run.result, run.count, ol.product, common::fixedWidth(r.type, 7), r.number, factor);
  common::PAudit(run.user, restampAuditText(true, ol.product, r.type, r.number, factor, run.docNumber));
  if (!stepsDone) {
    if (r.received > Decimal(0) && run.vrk == 1) {
      prices::Pupdlis2018(r.type, r.number, run.supplier, movementLine, ol.product, national, dollars,
                          order.currency);
      if (order.labels == "S") {
        Decimal labels = r.received;
        products::form::PEtiq9_2020("D", "", 0, 0, ol.product, labels, 0);
      }
    }
    stepsDone = true;
  }
  return Went::On;
}

// The stock movements of one receipt or return (RE, ND) that recorded a
// delivery of the order's line, each restamped in turn.
Went restampRecord(RestampRun& run, const OrderLine& ol, const Record& r, const Decimal& cost, Decimal& factor) {
  if (!startsWith(r.type, "RE") && !startsWith(r.type, "ND")) return Went::On;
  auto& db = db::Default();
  bool stepsDone = false;
  std::vector<int> movementLines;
  auto& qm = db.stmt("PRemachar:4",
                     "SELECT StkMLin FROM STKMOV WHERE SisCod = 'COM' AND StkMTipo = ? AND StkMNro = ? "
                     "AND StkMCuen = ? AND Cod_deposi = ? AND Cod_prod = ?");
  for (int rc = qm.exec(r.type, r.number, run.supplier, ol.depot, ol.product); rc == db::kOk; rc = qm.next())
    movementLines.push_back(qm.num(0));
  qm.close();
  for (int movementLine : movementLines) {
    if (const Went w = restampMovement(run, ol, r, movementLine, cost, factor, stepsDone); w != Went::On) return w;
    if (messages().cancelRequested()) return Went::Cancelled;
  }
  return Went::On;
}

// One line of the order (of a quantity): its unit cost, and every record
// of its deliveries restamped in date order.
Went restampLine(RestampRun& run, const OrderLine& ol) {
  auto& db = db::Default();
  const Decimal lineFactor =
      Decimal(1) - (ol.discount + ol.bonus) / Decimal(100) + ol.discount * ol.bonus / Decimal(10000);
  const Decimal net = ol.price * ol.quantity * lineFactor;
  const Decimal cost = net / ol.quantity * run.order.headerFactor;
  Decimal factor = 1;

  std::vector<Record> records;
  auto& qr = db.stmt("PRemachar:3",
                     "SELECT CEntrFecha, CEntrAsoTi, CEntrAsoNr, CEntrRemit FROM CENTRELE WHERE CDocuTip = ? "
                     "AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? ORDER BY CEntrFecha");
  for (int rc = qr.exec(run.docType, run.docNumber, run.supplier, ol.line); rc == db::kOk; rc = qr.next())
    records.push_back({qr.date(0), qr.s(1), qr.num(2), qr.d(3)});
  qr.close();

  for (const Record& r : records) {
    if (const Went w = restampRecord(run, ol, r, cost, factor); w != Went::On) return w;
    if (run.pilu == 1 && factor != Decimal(1)) premache2(r.type, r.number, run.supplier, ol.product, ol.price);
    if (messages().cancelRequested()) return Went::Cancelled;
  }
  return Went::On;
}

}  // namespace

void PRemachar(const std::string& docType, int docNumber, int supplier, nax::array& result, int& count) {
  auto& db = db::Default();
  RestampRun run{docType, docNumber, supplier, 0, 0, 0, Date(), Order(), result, count};
  common::PesVurak(run.vrk);
  common::PesPilun(run.pilu);
  run.oldest = Clock::today().addDays(-(run.pilu == 1 ? kPiluWindowDays : kWindowDays));
  std::string userName;
  common::PGetUsua(run.user, userName);

  auto& head = db.stmt("PRemachar:1",
                       "SELECT CDocuMoned, CDocuDto1, CDocuDto2, CDocuVale, CDocuFchEm FROM CDOCUM "
                       "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  const bool found = head.exec(docType, docNumber, supplier) == db::kOk;
  if (found) {
    const Decimal d1 = head.d(1), d2 = head.d(2);
    run.order = {head.num(0), Decimal(1) - (d1 + d2) / Decimal(100) + d1 * d2 / Decimal(10000), head.s(3),
                 head.date(4)};
  }
  head.close();
  // The commits that end a run store nothing half: a commit that fails
  // has stored nothing, and nothing of it stays pending.
  auto finish = [&] {
    if (db.commit() != db::kOk) db.rollback();
  };
  if (!found) {
    finish();
    return;
  }

  std::vector<OrderLine> lines;
  auto& ql = db.stmt("PRemachar:2",
                     "SELECT CDocuNroLi, CPrecio, CDocuCanti, CDocuDescL, CDocuBoniL, Cod_prod, Cod_deposi FROM CDOCUL "
                     "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? ORDER BY CDocuNroLi");
  for (int rc = ql.exec(docType, docNumber, supplier); rc == db::kOk; rc = ql.next())
    lines.push_back({ql.num(0), ql.d(1), ql.d(2), ql.d(3), ql.d(4), ql.d(5), ql.num(6)});
  ql.close();

  for (const OrderLine& ol : lines) {
    // A line of quantity 0 has no unit cost to carry.
    if (ol.quantity.isZero()) {
      if (messages().cancelRequested()) break;
      continue;
    }
    const Went w = restampLine(run, ol);
    if (w == Went::Stopped) return;
    if (w == Went::Cancelled || messages().cancelRequested()) break;
  }
  finish();
}

}  // namespace nax::purchases::confirm
