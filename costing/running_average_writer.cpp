/*
 * Posts one stock movement: works out its unit costs and the new weighted average, then writes
 * them to the movement table STKMOV and the product row in PRODUC. PStockN starts from stock and
 * average as they stood at the movement's date, while PStockC continues from the figures stored on
 * the product and also keeps the depot's stock in STKDEP. Both lock the product row first, write
 * nothing more once a read has been refused, and roll back when a lock or write of their own
 * fails. Neither commits itself, and lots follow after the product row.
 */
#include "costing/running_average_writer.h"

#include "common/account_currency.h"
#include "common/currency.h"
#include "costing/movement_costs.h"
#include "platform/db/connection.h"
#include "stock/holder_transfers.h"
#include "stock/lot_activation.h"
#include "stock/order_keys.h"
#include "stock/stock_behaviour.h"
#include "stock/stock_readers.h"

namespace nax::costing {

// The stock's own steps, which these writers call as PStock does.
using stock::backFromParent;
using stock::kLastDepot;
using stock::movementPriority;
using stock::numericOrderKey;
using stock::PActLotes;
using stock::PgetUCOF;
using stock::PStkProd;
using stock::PStkTras;
using stock::StockBehaviour;
using stock::stockBehaviour;
using stock::StockLine;
using stock::textOrderKey;

namespace {

// Costs are stored with 4 decimals, quantities with 3.
constexpr int kCostScale = 4;
constexpr int kQuantityScale = 3;

// With a start position of 0, rfind can match only at the front, so the rest of the string is not
// searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Decimal converted(const Decimal& amount, int from, int to, const Date& date) {
  Decimal out;
  common::PXchange(amount, from, to, date, "<", out);
  return out;
}

// One amount in national currency, origin currency and dollars. Brace lists below fill it in that
// order, so reordering the members would silently swap currencies.
struct Triple {
  Decimal n, o, d;
};

}  // namespace

// The three costs go in and out: a positive one fixes the unit cost in that currency, and a zero
// one comes back as the new average. The arithmetic runs in the unit of the product whose stock
// moves, and backFromParent converts the costs at the end. kOk is also the answer when there is
// nothing to post.
int PStockN(int line, const std::string& system, const std::string&, const Decimal& product, Decimal& unitPrice,
            int currency, const Date& date, int depot, const Decimal& quantity, int packages,
            const std::string& docType, int docNumber, int account, Decimal& costNational, Decimal& costOrigin,
            Decimal& costDollars) {
  auto& db = db::Default();
  // A lock not granted is no missing product, a refused write no success.
  auto stop = [&](int rc) {
    // The rollback releases the row locks and drops whatever is still uncommitted on the default
    // connection, a caller's work included.
    db.rollback();
    return rc;
  };
  // A subfamily, a stock, an average or a rate the engine refused to read
  // (105, 500) is not the product's: nothing is written from it.
  const long long refused = db.refusals();

  // The product whose stock moves: a product that keeps no stock moves as
  // its parent when it names one with a factor.
  StockLine in{.product = product, .quantity = quantity, .price = unitPrice, .national = costNational,
               .origin = costOrigin, .dollars = costDollars};
  const StockBehaviour behaviour = stockBehaviour(in, packages);
  if (db.refusals() != refused) return stop(db::kNoTable);
  if (behaviour == StockBehaviour::kUnknown || behaviour == StockBehaviour::kNothing) return db::kOk;
  // From here on the values in `in` count, since they may be the parent's. The `quantity` passed
  // is kept apart because backFromParent needs it.
  const Decimal stockProduct = in.product;
  Decimal price = in.price, qty = in.quantity;
  Triple given{in.national, in.origin, in.dollars};
  // An outflow with no cost given, on a "VEN" line, a "TMOV" document or a line without price. Its
  // movement row stores the unit costs of the line where other rows store the new average.
  const bool averageOutflow = qty < 0 && given.n <= 0 && given.o <= 0 && given.d <= 0 &&
                              (system == "VEN" || startsWith(docType, "TMOV") || price <= 0);

  Triple result = given;
  // The lock is held until the transaction ends, so two postings of the same product cannot both
  // work from the same earlier state.
  auto& p = db.stmt("PStockN:2", "SELECT Cod_famili, SFamCod, ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  const int productRc = p.exec(stockProduct);
  if (productRc != db::kOk && productRc != db::kNoMoreRows) {
    p.close();
    return stop(productRc);
  }
  if (productRc == db::kOk) {
    const int family = p.num(0), subfamily = p.num(1);
    const Date lastPurchase = p.date(2);
    p.close();
    std::string subfamilyType, stocked, pieces, lots;
    Decimal purchaseAccount;
    auto& s = db.stmt("PStockN:3",
                      "SELECT SFamTipo, StkActua, Com_imputa, PiezActua, LoteActua FROM SUBFAM "
                      "WHERE Cod_famili = ? AND SFamCod = ?");
    if (s.exec(family, subfamily) == db::kOk) {
      subfamilyType = s.s(0), stocked = s.s(1), purchaseAccount = s.d(2), pieces = s.s(3), lots = s.s(4);
    }
    s.close();

    // Stock and average before the movement, at its date.
    Decimal before, after;
    Triple avg;
    if (stocked == "S") {
      int blts = 0;
      // Stock is summed over the depots from 1 to the last, because the average belongs to the
      // product and not to a depot.
      PStkProd(date, 1, kLastDepot, stockProduct, before, blts);
      after = before + qty;
      PGetCosY(stockProduct, "POND", date, avg.n, avg.o, avg.d, "XXX", Date());
    }

    // The movement's unit costs: as given, else the average for a line
    // without price, else the price converted.
    const bool priced = price > 0;
    Triple c;
    // Each currency is decided on its own, so a line can combine a given national cost with
    // converted dollars.
    c.n = given.n > 0 ? given.n : !priced ? avg.n : converted(price, currency, 1, date);
    c.d = given.d > 0 ? given.d : !priced ? avg.d : converted(price, currency, 2, date);
    if (given.o > 0) {
      c.o = given.o;
    } else if (!priced) {
      c.o = avg.o;
    } else {
      int origin = 1;
      common::PGetMone(purchaseAccount, origin);
      // Origin currency 1 or 2 takes the figure just worked out, including one that was given, and
      // so needs no further rate.
      c.o = origin == 1 ? c.n : origin == 2 ? c.d : converted(price, currency, origin, date);
    }

    Triple v;
    // Stock of 10 at 4 plus 5 at 7 gives (40 + 35) / 15 = 5, and an outflow at the average leaves
    // the average alone. With no national cost, negative stock before or nothing left after, `v`
    // stays zero; the last test also keeps the divisor from being zero.
    if (!c.n.isZero() && before >= 0 && after > 0) {
      v.n = (before * avg.n + c.n * qty) / after;
      v.o = (before * avg.o + c.o * qty) / after;
      v.d = (before * avg.d + c.d * qty) / after;
    }
    // Rounding waits until the average is computed, so the average is built from unrounded unit
    // costs.
    v = {v.n.round(kCostScale), v.o.round(kCostScale), v.d.round(kCostScale)};
    c = {c.n.round(kCostScale), c.o.round(kCostScale), c.d.round(kCostScale)};

    if (stocked == "S") {
      const int priority = movementPriority(system, docType, qty);
      Date latestInflow;
      // For inflows only: if the date found is later than this movement's, the row gets "X" in
      // StkMCDif. An inflow for the 10th posted when one of the 20th exists is marked; an outflow
      // never is.
      if (qty > 0) PgetUCOF(stockProduct, latestInflow);
      const Triple stored = averageOutflow ? c : v;
      // The inflow of a "TMOV" document is stored under account 1 whatever account was passed.
      // PActLotes below still receives the account passed.
      const int movementAccount = startsWith(docType, "TMOV") && qty > 0 ? 1 : account;
      // Last test before the first write; it covers the stock, average, currency and rate reads
      // made since the lock.
      if (db.refusals() != refused) return stop(db::kNoTable);
      auto& ins = db.stmt(
          "PStockN:4",
          "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNPon, "
          "StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, StkMBltCan, "
          "StkMPrec, Cod_prod, StkMCDif, StkmOrden, StkMDto, DCMV_COD_M, StkMTipoOr, DMSK_ORDEN, DMSK_FEC_P) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, ?)");
      // A row already stored under the key stays as it is.
      const int rc = ins.exec(system, docType, docNumber, movementAccount, line, depot, date, stored.n, stored.o,
                              stored.d, c.n, c.o, c.d, currency, numericOrderKey(priority, docNumber, line),
                              qty.round(kQuantityScale), packages, price.round(kCostScale), stockProduct,
                              qty > 0 && !latestInflow.empty() && latestInflow > date ? "X" : "",
                              textOrderKey(date, priority, docNumber, line), "", Date());
      if (rc != db::kOk && rc != db::kDuplicate) return stop(rc);
    }

    // The product row: last purchase, running average and stock, written
    // back under the lock before the lots and containers commit.
    const bool newPurchase = (system == "COM" || startsWith(docType, "TING")) && qty > 0 &&
                             (lastPurchase.empty() || date >= lastPurchase);
    if (db.refusals() != refused) return stop(db::kNoTable);
    // A purchase dated before the last one leaves these columns alone; one of the same date
    // replaces them.
    if (newPurchase) {
      const int rc = db.stmt("PStockN:5",
                             "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, Ucomo_prod = ? "
                             "WHERE Cod_prod = ?")
                         .exec(date, c.n, c.d, c.o, stockProduct);
      if (rc != db::kOk) return stop(rc);
    }
    if (const int rc = db.stmt("PStockN:6",
                               "UPDATE PRODUC SET Cosmn_prod = ?, Cosme_prod = ?, Cosdo_prod = ?, Stk_prod = ? "
                               "WHERE Cod_prod = ?")
                           .exec(v.n, v.o, v.d, after.round(kQuantityScale), stockProduct);
        rc != db::kOk)
      return stop(rc);
    // Only a cost that came in as zero is replaced by the new average, each currency by itself; a
    // given cost goes back to the caller unchanged.
    if (result.n.isZero()) result.n = v.n;
    if (result.o.isZero()) result.o = v.o;
    if (result.d.isZero()) result.d = v.d;

    if (lots == "S" || pieces == "S") {
      // A failure here is handed on as it is, without the rollback that stop would do.
      if (const int rc = PActLotes(system, docType, docNumber, account, line, depot, qty, date); rc != db::kOk)
        return rc;
    }
    if (unitPrice.isZero() && subfamilyType == "CJ" && (system == "VEN" || system == "COM") && account > 0 &&
        !qty.isZero()) {
      const std::string holder = system == "VEN" ? "C" : "P";
      // The quantity passed is negative either way, and the position of the holder gives the
      // direction. A "VEN" line of -5 names holder "C" as the second party with -5; one of +5
      // names "C" as the first party, again with -5.
      const int rc = qty < 0 ? PStkTras(docType, docNumber, line, stockProduct, date, "", 0, holder, account, qty)
                             : PStkTras(docType, docNumber, line, stockProduct, date, holder, account, "", 0, -qty);
      if (rc != db::kOk) return rc;
    }
  } else {
    p.close();
  }

  // Back to the unit of the product passed; the unit price stays in the
  // unit of the product moved, as the movement holds it.
  backFromParent(in, quantity, packages, result.n, result.o, result.d);
  costNational = result.n;
  costOrigin = result.o;
  costDollars = result.d;
  // Only a movement turned over to the parent changes the caller's price; otherwise it comes back
  // exactly as passed, unrounded.
  if (in.toParent) unitPrice = price.round(kCostScale);
  return db::kOk;
}

// Works like PStockN but incrementally: stock and average come from the product row, so the result
// depends on the order of posting and not on the movement's date. The price is only read here, and
// a product without a row leaves the caller's costs untouched.
int PStockC(int line, const std::string& system, const std::string&, const Decimal& product,
            const Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity,
            int packages, const std::string& docType, int docNumber, int account, Decimal& costNational,
            Decimal& costOrigin, Decimal& costDollars) {
  auto& db = db::Default();
  // A lock not granted is no missing row, a refused write no success.
  auto stop = [&](int rc) {
    db.rollback();
    return rc;
  };
  // As in PStockN, nothing is written from a read the engine refused.
  const long long refused = db.refusals();

  StockLine in{.product = product, .quantity = quantity, .price = unitPrice, .national = costNational,
               .origin = costOrigin, .dollars = costDollars};
  const StockBehaviour behaviour = stockBehaviour(in, packages);
  if (db.refusals() != refused) return stop(db::kNoTable);
  if (behaviour == StockBehaviour::kNothing) return db::kOk;
  const Decimal stockProduct = in.product;
  Decimal price = in.price, qty = in.quantity;
  Triple given{in.national, in.origin, in.dollars};
  // On "VEN" lines and "TMOV" documents a price does not set the cost: the line is valued at
  // average even when it has one.
  const bool atAverage = system == "VEN" || startsWith(docType, "TMOV") || price <= 0;
  const bool averageOutflow = atAverage && qty < 0 && given.n <= 0 && given.o <= 0 && given.d <= 0;

  Triple result = given;
  // Stock and averages are read under the lock and written back at the end. Without it, two
  // stations could start from the same stock and one of the movements would be lost from the
  // total.
  auto& p = db.stmt("PStockC:2",
                    "SELECT Cod_famili, SFamCod, Cosmn_prod, Cosme_prod, Cosdo_prod, Stkmin_pro, Stk_prod, "
                    "ProdUCOMFe, Ucomn_prod, Ucodo_prod, Ucomo_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  const int productRc = p.exec(stockProduct);
  if (productRc != db::kOk && productRc != db::kNoMoreRows) {
    p.close();
    return stop(productRc);
  }
  if (productRc == db::kOk) {
    const int family = p.num(0), subfamily = p.num(1);
    const Triple stored{p.d(2), p.d(3), p.d(4)};
    const Decimal minimum = p.d(5), before = p.d(6);
    Date lastPurchase = p.date(7);
    // The columns are selected as national, dollars, origin, while Triple wants national, origin,
    // dollars, hence 8, 10, 9.
    Triple last{p.d(8), p.d(10), p.d(9)};
    p.close();
    std::string stocked, pieces, lots;
    Decimal purchaseAccount;
    auto& s = db.stmt("PStockC:3",
                      "SELECT StkActua, Com_imputa, PiezActua, LoteActua FROM SUBFAM WHERE Cod_famili = ? AND "
                      "SFamCod = ?");
    if (s.exec(family, subfamily) == db::kOk)
      stocked = s.s(0), purchaseAccount = s.d(1), pieces = s.s(2), lots = s.s(3);
    s.close();

    // A line valued at average dated before today goes out at the average
    // of its date, one of today at the stored average.
    const bool earlier = date < Clock::today();
    Triple history;
    // The dated average is looked up only when at least one of the three costs has to come from
    // it.
    if (earlier && atAverage && (given.n <= 0 || given.o <= 0 || given.d <= 0))
      PGetCosY(stockProduct, "POND", date, history.n, history.o, history.d, "XXX", Date());
    Triple c;
    c.n = given.n > 0 ? given.n : atAverage ? (earlier ? history.n : stored.n) : converted(price, currency, 1, date);
    c.d = given.d > 0 ? given.d : atAverage ? (earlier ? history.d : stored.d) : converted(price, currency, 2, date);
    if (given.o > 0) {
      c.o = given.o;
    } else if (atAverage) {
      c.o = earlier ? history.o : stored.o;
    } else {
      int origin = 1;
      common::PGetMone(purchaseAccount, origin);
      c.o = origin == 1 ? c.n : origin == 2 ? c.d : converted(price, currency, origin, date);
    }
    // Unlike in PStockN, the unit costs are rounded before they enter the average, so the average
    // agrees with the costs stored on the movement.
    c = {c.n.round(kCostScale), c.o.round(kCostScale), c.d.round(kCostScale)};

    Triple v;
    const Decimal after = before + qty;
    // Without a positive average or stock there is nothing to weigh against, and the average
    // restarts at this line's cost. Otherwise 8 at 5 plus 2 at 10 gives (40 + 20) / 10 = 6. If the
    // movement uses up a positive stock, `v` stays zero.
    if (stored.n <= 0 || before <= 0) {
      v = c;
    } else if (after > 0) {
      v = {((before * stored.n + c.n * qty) / after).round(kCostScale),
           ((before * stored.o + c.o * qty) / after).round(kCostScale),
           ((before * stored.d + c.d * qty) / after).round(kCostScale)};
    }

    // A subfamily that does not keep stock leaves the product's stock figure as it was read; only
    // the branch below adds the quantity.
    Decimal total = before;
    if (stocked == "S") {
      // The depot's stock: added to under its lock, or born with this
      // posting; a row another station has just created is added to.
      auto& dep =
          db.stmt("PStockC:4", "SELECT Stk_deposi FROM STKDEP WHERE Cod_prod = ? AND Cod_deposi = ? FOR UPDATE");
      const int depotRc = dep.exec(stockProduct, depot);
      dep.close();
      if (depotRc != db::kOk && depotRc != db::kNoMoreRows) return stop(depotRc);
      // The depot row is the first thing written, so the reads made so far are tested before it.
      if (db.refusals() != refused) return stop(db::kNoTable);
      auto& add = db.stmt("PStockC:5",
                          "UPDATE STKDEP SET Stk_deposi = Stk_deposi + ? WHERE Cod_prod = ? AND Cod_deposi = ?");
      int rc = db::kOk;
      if (depotRc == db::kOk) {
        rc = add.exec(qty, stockProduct, depot);
      } else {
        auto& born = db.stmt(
            "PStockC:6",
            "INSERT INTO STKDEP (Cod_prod, Cod_deposi, StkDMinimo, Stk_deposi, StkDUComFe, StkDCMNPon, StkDCMOPon, "
            "StkDCUSPon, StkDCMNUCo, StkDCMOUCo, StkDCUSUCo) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)");
        // A new depot row takes its minimum from the product, starts with this movement's quantity
        // and has no purchase date or costs yet.
        rc = born.exec(stockProduct, depot, minimum, qty.round(kQuantityScale), Date());
        if (rc == db::kDuplicate) rc = add.exec(qty, stockProduct, depot);
      }
      if (rc != db::kOk) return stop(rc);

      const int priority = movementPriority(system, docType, qty);
      Date latestInflow;
      if (qty > 0) PgetUCOF(stockProduct, latestInflow);
      // An outflow valued at average records the average it went out at; other movements record
      // the one they produce.
      const Triple onRow = averageOutflow ? c : v;
      const int movementAccount = startsWith(docType, "TMOV") && qty > 0 ? 1 : account;
      if (db.refusals() != refused) return stop(db::kNoTable);
      rc = db.stmt("PStockC:7",
              "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNPon, "
              "StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, "
              "StkMBltCan, StkMPrec, Cod_prod, StkMCDif, StkmOrden, StkMDto, DCMV_COD_M, StkMTipoOr, DMSK_ORDEN, "
              "DMSK_FEC_P) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, ?)")
          .exec(system, docType, docNumber, movementAccount, line, depot, date, onRow.n, onRow.o, onRow.d, c.n, c.o,
                c.d, currency, numericOrderKey(priority, docNumber, line), qty.round(kQuantityScale), packages,
                price.round(kCostScale), stockProduct,
                qty > 0 && !latestInflow.empty() && latestInflow > date ? "X" : "",
                textOrderKey(date, priority, docNumber, line), "", Date());
      // A movement already stored under its key stays as it is.
      if (rc != db::kOk && rc != db::kDuplicate) return stop(rc);
      total = before + qty;
    }

    // The update below writes the purchase columns every time, so `last` and `lastPurchase` hold
    // the values read under the lock unless this line is a purchase of the same or a later date.
    if ((system == "COM" || startsWith(docType, "TING")) && qty > 0 && (lastPurchase.empty() || date >= lastPurchase)) {
      last = c;
      lastPurchase = date;
    }
    if (result.n.isZero()) result.n = v.n;
    if (result.o.isZero()) result.o = v.o;
    if (result.d.isZero()) result.d = v.d;
    // Tested once more because PgetUCOF has read since the previous test, and for a subfamily
    // without stock this is the only test after the cost reads.
    if (db.refusals() != refused) return stop(db::kNoTable);
    if (const int rc = db.stmt("PStockC:8",
                               "UPDATE PRODUC SET Cosmn_prod = ?, Cosme_prod = ?, Cosdo_prod = ?, Stk_prod = ?, "
                               "ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, Ucomo_prod = ? WHERE Cod_prod = ?")
                           .exec(v.n, v.o, v.d, total.round(kQuantityScale), lastPurchase, last.n, last.d, last.o,
                                 stockProduct);
        rc != db::kOk)
      return stop(rc);
    if (lots == "S" || pieces == "S") {
      // Lots come after the product row, and their error code is returned without a rollback here.
      if (const int rc = PActLotes(system, docType, docNumber, account, line, depot, qty, date); rc != db::kOk)
        return rc;
    }
  } else {
    p.close();
    // Nothing has been written at this point, and the conversion back from the parent's unit is
    // skipped, so the costs stay as the caller passed them.
    return db::kOk;
  }

  // The costs were worked out per unit of the product moved; this brings them back to the unit of
  // the product passed.
  backFromParent(in, quantity, packages, result.n, result.o, result.d);
  costNational = result.n;
  costOrigin = result.o;
  costDollars = result.d;
  return db::kOk;
}

}  // namespace nax::costing
