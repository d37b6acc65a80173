/*
 * Computes stock by adding signed movements to a starting point, either nothing or a physical
 * inventory count. PStkProd asks PGetUIFF for the last general inventory and picks the calculator
 * by whether one was found; both calculators fill a per-depot array that it then sums. PStkProdG
 * instead takes the inventory date from its caller and works on one total, without the array.
 * Where a count is the start, movements dated on the inventory day itself are left out and only
 * later ones are added.
 */
#include "stock/stock_readers.h"

#include <algorithm>

#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::stock {
namespace {

// Clears both cells because addDepotSums only adds: what the caller's array held before would
// otherwise stay in the result. An empty range touches no row.
void zeroDepots(nax::array& depots, int first, int last) {
  for (int n = first; n <= last; ++n) {
    nax::xset(depots, n, kDepotQuantity, Decimal(0));
    nax::xset(depots, n, kDepotPackages, Decimal(0));
  }
}

// Adds the per-depot sums of the statement's rows (depot, quantity,
// packages) to the array.
void addDepotSums(db::Statement& q, int rc, nax::array& depots) {
  for (; rc == db::kOk; rc = q.next()) {
    const int depot = q.num(0);
    nax::xaddto(depots, depot, kDepotQuantity, q.d(1));
    nax::xaddto(depots, depot, kDepotPackages, q.d(2));
  }
  q.close();
}

}  // namespace

void PGetUIFF(int depot, const Date& date, Date& inventoryDate) {
  auto& q = db::Default().stmt("PGetUIFF:1",
                               "SELECT InvFFch FROM INVEFI WHERE Cod_deposi = ? AND InvFFch < ? ORDER BY InvFFch");
  // Rows come oldest first and each overwrites the one before, so the final one read is the
  // newest.
  for (int rc = q.exec(depot, date); rc == db::kOk; rc = q.next()) {
    inventoryDate = q.date(0);
    if (messages().cancelRequested()) break;
  }
  q.close();
}

void pcalcsi2(const Date& limitDate, const Decimal& product, int firstDepot, int lastDepot, const std::string&,
              nax::array& depots, const std::string& skipSystem) {
  zeroDepots(depots, firstDepot, lastDepot);
  if (firstDepot > lastDepot) return;
  auto& q = db::Default().stmt(
      "pcalcsi2:1",
      "SELECT Cod_deposi, SUM(StkMLogCan), SUM(StkMBltCan) FROM STKMOV WHERE Cod_prod = ? AND StkMFech < ? "
      "AND Cod_deposi >= ? AND Cod_deposi <= ? AND SisCod <> ? GROUP BY Cod_deposi");
  addDepotSums(q, q.exec(product, limitDate, firstDepot, lastDepot, skipSystem), depots);
}

void pcalcsi2015(const Date& limitDate, const Date& inventoryDate, const Decimal& product, int firstDepot,
                 int lastDepot, const std::string&, nax::array& depots, const std::string& skipSystem) {
  zeroDepots(depots, firstDepot, lastDepot);
  if (firstDepot > lastDepot) return;
  auto& c = db::Default().stmt(
      "pcalcsi2015:1",
      "SELECT Cod_deposi, InvFCant, InvFBlts FROM INVFIS WHERE InvFFch = ? AND Cod_prod = ? AND Cod_deposi >= ? "
      "AND Cod_deposi <= ?");
  // The counts go in first and the movement sums are added to the same cells: 100 counted and -30
  // moved since leave 70. A depot without a count row starts at 0.
  addDepotSums(c, c.exec(inventoryDate, product, firstDepot, lastDepot), depots);
  auto& q = db::Default().stmt(
      "pcalcsi2015:2",
      "SELECT Cod_deposi, SUM(StkMLogCan), SUM(StkMBltCan) FROM STKMOV WHERE Cod_prod = ? AND StkMFech > ? "
      "AND StkMFech < ? AND Cod_deposi >= ? AND Cod_deposi <= ? AND SisCod <> ? GROUP BY Cod_deposi");
  addDepotSums(q, q.exec(product, inventoryDate, limitDate, firstDepot, lastDepot, skipSystem), depots);
}

void PStkProd(const Date& date, int firstDepot, int lastDepot, const Decimal& product, Decimal& stock, int& packages) {
  // The calculators take movements strictly before the limit, so the limit is the next day and
  // those of `date` itself count. PGetUIFF gets the plain date, so an inventory taken on that day
  // is not used.
  const Date limit = date.addDays(1);
  nax::array depots = nax::xarray(kLastDepot, 9);
  // Depots outside 1 to 999 hold no stock of their own.
  const int first = std::max(firstDepot, 1);
  // Keeps row numbers inside the 999 rows made above: 0 to 5000 becomes 1 to 999, while 1000 to
  // 1200 becomes 1000 to 999, an empty range that sums to 0.
  const int last = std::min(lastDepot, kLastDepot);
  // Must start empty: PGetUIFF leaves it untouched when it finds nothing, and the choice below
  // tests for that.
  Date inventory;
  PGetUIFF(0, date, inventory);
  if (inventory.empty())
    pcalcsi2(limit, product, first, last, "  ", depots, "XXX");
  else
    pcalcsi2015(limit, inventory, product, first, last, "  ", depots, "XXX");
  stock = Decimal(0);
  long long blts = 0;
  for (int n = first; n <= last; ++n) {
    stock += depots.getDecimal(n, kDepotQuantity);
    blts += depots.getDecimal(n, kDepotPackages).toInteger();
  }
  packages = static_cast<int>(blts);
}

void PgetUCOF(const Decimal& product, Date& date) {
  date = Date();
  // Newest first, stopping at the first inflow: the index on product and
  // date is read backwards and only as far as the newest inflow.
  auto& q = db::Default().stmt(
      "PgetUCOF:1", "SELECT StkMFech FROM STKMOV WHERE Cod_prod = ? AND StkMLogCan > 0 ORDER BY StkMFech DESC LIMIT 1");
  if (q.exec(product) == db::kOk) date = q.date(0);
  q.close();
}

void PStkProdG(const Date& date, const Date& inventoryDate, const Decimal& product, Decimal& stock, int& packages,
               Date& lastPurchaseDate, Decimal& lastPurchaseQuantity, Decimal& lastPurchaseNational,
               Decimal& lastPurchaseDollars, const std::string& computeStock) {
  stock = Decimal(0);
  packages = 0;
  lastPurchaseQuantity = lastPurchaseNational = lastPurchaseDollars = Decimal(0);
  lastPurchaseDate = Date();
  if (inventoryDate.empty()) return;

  auto& p = db::Default().stmt("PStkProdG:1",
                               "SELECT ProdUCOMFe, UCOMCant, Ucomn_prod, Ucodo_prod FROM PRODUC WHERE Cod_prod = ?");
  if (p.exec(product) != db::kOk) {
    p.close();
    return;
  }
  lastPurchaseDate = p.date(0);
  lastPurchaseQuantity = p.d(1);
  lastPurchaseNational = p.d(2);
  lastPurchaseDollars = p.d(3);
  p.close();
  // The answers to the Esc check change nothing: the caller always gets
  // the whole count.
  if (!computeStock.empty() && computeStock[0] == 'N') {
    messages().cancelRequested();
    return;
  }

  auto& c = db::Default().stmt(
      "PStkProdG:2", "SELECT InvFCant, InvFBlts FROM INVFIS WHERE InvFFch = ? AND Cod_deposi = 0 AND Cod_prod = ?");
  // Without a count row the start stays 0 and the movements below are still added.
  if (c.exec(inventoryDate, product) == db::kOk) {
    stock = c.d(0);
    packages = c.num(1);
    messages().cancelRequested();
  }
  c.close();

  // The end date is inclusive here, unlike the limit the depot calculators take, so the caller's
  // date goes in unchanged.
  auto& m = db::Default().stmt(
      "PStkProdG:3",
      "SELECT SUM(StkMLogCan), SUM(StkMBltCan) FROM STKMOV WHERE Cod_prod = ? AND StkMFech > ? AND StkMFech <= ?");
  if (m.exec(product, inventoryDate, date) == db::kOk) {
    stock += m.d(0);
    packages += static_cast<int>(m.d(1).toInteger());
  }
  m.close();
  messages().cancelRequested();
}

}  // namespace nax::stock
