#include "costing/stock_replays.h"

#include <set>

#include "platform/db/connection.h"
#include "stock/order_keys.h"
#include "stock/stock_readers.h"

namespace nax::costing {
namespace {

// The running state of a replay. A revaluing inflow (a purchase, a stock
// document or inventory coming in at a positive national cost, not a
// transfer) sets the last purchase; the average falls back on the last
// purchase while the stock is not positive or a value went negative.
struct Replay {
  Decimal stock;
  int packages = 0;
  Decimal valueN, valueD, avgN, avgD, lastN, lastD;
  Date lastDate;
  bool fallback = false;

  void start(const Decimal& qty, int blts, const Decimal& pondN, const Decimal& pondD, const Decimal& ucomN,
             const Decimal& ucomD, const Date& ucomDate) {
    stock = qty;
    packages = blts;
    avgN = pondN;
    avgD = pondD;
    if (avgN < 0 || avgD < 0) avgN = avgD = 0;
    lastN = ucomN;
    lastD = ucomD;
    lastDate = ucomDate;
    valueN = stock * avgN;
    valueD = stock * avgD;
    fallback = false;
  }

  // Walks one movement; true when it was a revaluing inflow.
  bool walk(const std::string& system, const std::string& type, const Decimal& qty, int blts, const Decimal& costN,
            const Decimal& costD, const Date& date) {
    stock += qty;
    packages += blts;
    const bool revaluing = (system == "COM" || system.rfind("ST", 0) == 0) && qty > 0 && costN > 0 &&
                           type.rfind("TMOV", 0) != 0;
    if (revaluing) {
      lastN = costN;
      lastD = costD;
      lastDate = date;
    }
    if (fallback && stock <= 0) {
      valueN = valueD = 0;
    } else if (revaluing || system == "COM") {
      valueN += qty * costN;
      valueD += qty * costD;
    } else {
      valueN += qty * avgN;
      valueD += qty * avgD;
    }
    if (valueN < 0 || valueD < 0) {
      avgN = lastN;
      avgD = lastD;
      fallback = true;
    } else if (stock > 0 && !fallback) {
      avgN = valueN / stock;
      avgD = valueD / stock;
    } else if (stock > 0) {
      fallback = false;
      avgN = lastN;
      avgD = lastD;
      valueN = stock * avgN;
      valueD = stock * avgD;
    } else {
      avgN = lastN;
      avgD = lastD;
      fallback = true;
      valueN = valueD = 0;
    }
    if (avgN < 0 || avgD < 0) avgN = avgD = 0;
    return revaluing;
  }
};

// The date in the first eight characters of an order key; empty when they
// are not a date.
Date keyDate(const std::string& key) {
  if (key.size() < 8) return Date();
  for (int i = 0; i < 8; ++i)
    if (key[i] < '0' || key[i] > '9') return Date();
  const int y = std::stoi(key.substr(0, 4)), m = std::stoi(key.substr(4, 2)), d = std::stoi(key.substr(6, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > Date::daysInMonth(y, m)) return Date();
  return Date::ymd(y, m, d);
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

constexpr const char* kWalkColumns =
    "SELECT SisCod, StkMTipo, StkMLogCan, StkMBltCan, StkMCMNUCo, StkMCUSUCo, StkMFech, Cod_deposi FROM STKMOV ";

}  // namespace

void PCalc2015(const Date& date, const std::string& limitKey, const Decimal& product, Decimal& stock,
               int& packages, Decimal& averageNational, Decimal& averageDollars, Decimal& lastNational,
               Decimal& lastDollars, Date& lastPurchase) {
  const bool byKey = !blank(limitKey);
  const Date reference = date.empty() && byKey ? keyDate(limitKey) : date;

  Replay r;
  Date inventory;
  if (!reference.empty()) stock::PGetUIFF(0, reference.addDays(1), inventory);
  if (!inventory.empty()) {
    auto& inv = db::Default().stmt("PCalc2015:1",
                                   "SELECT InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, InvFUComMC, "
                                   "InvFUComFc FROM INVFIS WHERE InvFFch = ? AND Cod_deposi = 0 AND Cod_prod = ?");
    if (inv.exec(inventory, product) == db::kOk)
      r.start(inv.d(0), inv.num(1), inv.d(2), inv.d(3), inv.d(4), inv.d(5), inv.date(6));
    inv.close();
  }

  const std::string upper = byKey ? limitKey : stock::dayBound(reference);
  // One statement and one pass: the product's movements after the
  // inventory day in key order (a blank key sorts first, so it is walked
  // only without an inventory).
  auto& walk = inventory.empty()
                   ? db::Default().stmt("PCalc2015:2", std::string(kWalkColumns) +
                                                           "WHERE Cod_prod = ? AND StkmOrden <= ? "
                                                           "ORDER BY StkmOrden")
                   : db::Default().stmt("PCalc2015:3", std::string(kWalkColumns) +
                                                           "WHERE Cod_prod = ? AND StkmOrden >= ? AND StkmOrden <= ? "
                                                           "ORDER BY StkmOrden");
  int rc = inventory.empty() ? walk.exec(product, upper) : walk.exec(product, stock::dayBound(inventory), upper);
  for (; rc == db::kOk; rc = walk.next())
    r.walk(walk.s(0), walk.s(1), walk.d(2), walk.num(3), walk.d(4), walk.d(5), walk.date(6));
  walk.close();

  stock = r.stock;
  packages = r.packages;
  averageNational = r.avgN;
  averageDollars = r.avgD;
  lastNational = r.lastN;
  lastDollars = r.lastD;
  lastPurchase = r.lastDate;
}

void PCalc2018(const Date& target, Date& inventoryDate, const Decimal& product, Decimal& stock, int& packages,
               Decimal& averageNational, Decimal& averageDollars, Decimal& lastNational, Decimal& lastDollars,
               Date& lastPurchase, Decimal& lastQuantity, nax::array& depots) {
  if (inventoryDate.empty()) stock::PGetUIFF(0, Clock::today(), inventoryDate);

  // A depot's row holds numbers once filled; a depot that the depot table
  // does not list is filled the first time the inventory or a movement
  // touches it, so its cells can be added to.
  std::set<int> filled;
  auto fill = [&](int depot) {
    nax::xassign(depots, depot, Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0),
                 Decimal(0), inventoryDate);
    filled.insert(depot);
  };
  auto& dep =
      db::Default().stmt("PCalc2018:1", "SELECT Cod_deposi FROM DEPOSI WHERE Cod_deposi > 0 ORDER BY Cod_deposi");
  for (int rc = dep.exec(); rc == db::kOk; rc = dep.next()) fill(dep.num(0));
  dep.close();

  Replay r;
  Decimal countedStock;
  int countedPackages = 0;
  auto& inv = db::Default().stmt("PCalc2018:2",
                                 "SELECT Cod_deposi, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
                                 "InvFUComMC, InvFUComFc FROM INVFIS WHERE InvFFch = ? AND Cod_prod = ? "
                                 "ORDER BY Cod_deposi");
  for (int rc = inv.exec(inventoryDate, product); rc == db::kOk; rc = inv.next()) {
    const int depot = inv.num(0);
    if (depot == 0) {
      r.start(inv.d(1), inv.num(2), inv.d(3), inv.d(4), inv.d(5), inv.d(6), inv.date(7));
      countedStock = inv.d(1);
      countedPackages = inv.num(2);
    } else if (depot > 0) {
      if (!filled.count(depot)) fill(depot);
      nax::xset(depots, depot, 1, inv.d(1));
      nax::xset(depots, depot, 5, inv.d(1));
      nax::xset(depots, depot, 2, Decimal(inv.num(2)));
      nax::xset(depots, depot, 6, Decimal(inv.num(2)));
    }
  }
  inv.close();

  // The cost walk, by order key, over the depots above 0.
  auto& walk = db::Default().stmt("PCalc2018:3", std::string(kWalkColumns) +
                                                     "WHERE Cod_prod = ? AND StkmOrden >= ? AND StkmOrden <= ? "
                                                     "ORDER BY StkmOrden");
  for (int rc = walk.exec(product, stock::dayBound(inventoryDate), stock::dayBound(target)); rc == db::kOk;
       rc = walk.next()) {
    if (walk.num(7) <= 0) continue;
    if (r.walk(walk.s(0), walk.s(1), walk.d(2), walk.num(3), walk.d(4), walk.d(5), walk.date(6)))
      lastQuantity = walk.d(2);
  }
  walk.close();

  // The stock recount, by movement date, so that blank keys count too.
  stock = countedStock;
  packages = countedPackages;
  auto& count = db::Default().stmt("PCalc2018:4",
                                   "SELECT Cod_deposi, StkMLogCan, StkMBltCan FROM STKMOV "
                                   "WHERE Cod_prod = ? AND StkMFech > ? AND StkMFech <= ? "
                                   "ORDER BY StkMFech, StkMOriCan DESC");
  for (int rc = count.exec(product, inventoryDate, target); rc == db::kOk; rc = count.next()) {
    const int depot = count.num(0);
    if (depot <= 0) continue;
    const Decimal qty = count.d(1);
    const int blts = count.num(2);
    stock += qty;
    packages += blts;
    if (!filled.count(depot)) fill(depot);
    nax::xaddto(depots, depot, 5, qty);
    nax::xaddto(depots, depot, 6, Decimal(blts));
  }
  count.close();

  averageNational = r.avgN;
  averageDollars = r.avgD;
  lastNational = r.lastN;
  lastDollars = r.lastD;
  lastPurchase = r.lastDate;
}

}  // namespace nax::costing
