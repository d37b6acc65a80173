#include "stock/movement_writer.h"

#include "common/account_currency.h"
#include "common/currency.h"
#include "common/site_flags.h"
#include "platform/db/connection.h"
#include "stock/holder_transfers.h"
#include "stock/lot_activation.h"
#include "stock/order_keys.h"
#include "stock/stock_behaviour.h"

namespace nax::stock {
namespace {

constexpr int kCostScale = 4;
constexpr int kQuantityScale = 3;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The affected document of the line's document: the invoice a credit or
// debit note corrects, the stock document another refers to.
struct Affected {
  std::string type;
  int number = 0;
  Date date;
};

Affected affectedDocument(const std::string& system, const std::string& docType, int docNumber, int account) {
  Affected a;
  auto& db = db::Default();
  if (system == "VEN") {
    auto& q = db.stmt("PStock2015:3",
                      "SELECT DocuAfcTip, DocuAfcNro, DocuAfcFch FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    if (q.exec(docType, docNumber) == db::kOk) a = {q.s(0), q.num(1), q.date(2)};
    q.close();
  } else if (system == "COM") {
    auto& q = db.stmt("PStock2015:4",
                      "SELECT CDocuAfcTi, CDocuAfcNr, CDocuAfcFc FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                      "AND Nro_acreed = ?");
    if (q.exec(docType, docNumber, account) == db::kOk) a = {q.s(0), q.num(1), q.date(2)};
    q.close();
  } else if (system == "STK" || system == "STI") {
    auto& q = db.stmt("PStock2015:5", "SELECT RasiAfcTip, RasiAfcNro FROM TRASIE WHERE RasiTip = ? AND RasiNro = ?");
    if (q.exec(docType, docNumber) == db::kOk) {
      a.type = q.s(0);
      a.number = q.num(1);
    }
    q.close();
    if (a.number > 0) {
      auto& f = db.stmt("PStock2015:6", "SELECT RasiFch FROM TRASIE WHERE RasiTip = ? AND RasiNro = ?");
      if (f.exec(a.type, a.number) == db::kOk) a.date = f.date(0);
      f.close();
    }
  }
  return a;
}

// Whether a line of the document can follow its affected document at all:
// a sale's or purchase's note, or any stock document (by the affected
// one's type). Only then is the affected document read.
bool mayFollow(const std::string& system, const std::string& docType) {
  if (system == "VEN" || system == "COM") return startsWith(docType, "N");
  return system == "STK";
}

bool followsAffected(const std::string& system, const std::string& docType, const Affected& a) {
  if (!mayFollow(system, docType) || a.number <= 0 || a.date.empty()) return false;
  return system != "STK" || startsWith(a.type, "TING");
}

Decimal converted(const Decimal& amount, int from, int to, const Date& date) {
  Decimal out;
  common::PXchange(amount, from, to, date, "<", out);
  return out;
}

// The last purchase is kept on the product when an inflow of a purchase or
// an intake is dated on or after the one stored (an empty date is the
// earliest).
bool purchaseInflow(const std::string& system, const std::string& docType, const Decimal& quantity) {
  return (system == "COM" || startsWith(docType, "TING")) && quantity > Decimal(0);
}

}  // namespace

void phaycolor(int& colours) {
  auto& q = db::Default().stmt("phaycolor:1", "SELECT CarpTipo FROM FOLDER WHERE CarpTipo = 'COLR' AND CarpNro = 1");
  colours = q.exec() == db::kOk ? 1 : 0;
  q.close();
}

int PStock(int line, const std::string& system, const std::string& criterion, Decimal& product,
           const Decimal& unitPrice, int currency, const Date& date, int depot, const Decimal& quantity, int packages,
           const std::string& docType, int docNumber, int account, Decimal& costNational, Decimal& costOrigin,
           Decimal& costDollars) {
  return PStock2015(line, system, criterion, product, unitPrice, currency, date, depot, quantity, packages, docType, docNumber,
             account, costNational, costOrigin, costDollars);
}

int PStock2015(int line, const std::string& system, const std::string&, Decimal& product, const Decimal& unitPrice,
               int currency, const Date& date, int depot, const Decimal& quantity, int packages,
               const std::string& docType, int docNumber, int account, Decimal& costNational, Decimal& costOrigin,
               Decimal& costDollars) {
  auto& db = db::Default();
  auto stop = [&](int rc) {
    db.rollback();
    return rc;
  };
  const Decimal namedProduct = product;
  const Decimal passedNational = costNational, passedOrigin = costOrigin, passedDollars = costDollars;

  // 1. Site flags and defaults.
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);
  if (depot == 0) depot = 1;
  if (currency == 0) currency = 1;

  // 2. On the 'VRK' site without colour variants a variant moves its base
  // product (the code's last three digits are the variant).
  Decimal stockProduct = namedProduct;
  if (vrk == 1 && pilu != 1) {
    int colours = 0;
    phaycolor(colours);
    if (colours == 0) stockProduct = (namedProduct / Decimal(1000)).trunc(0) * Decimal(1000);
  }

  // 3. The product whose stock moves, and the priority.
  StockLine in{.product = stockProduct, .quantity = quantity, .price = unitPrice, .national = costNational,
               .origin = costOrigin, .dollars = costDollars};
  const StockBehaviour behaviour = stockBehaviour(in, packages);
  if (behaviour == StockBehaviour::kNothing) {
    product = stockProduct;  // nothing moved: the code comes back as the site rule left it
    return db::kOk;
  }
  stockProduct = in.product;
  Decimal price = in.price, qty = in.quantity;
  Decimal nat = in.national, orig = in.origin, usd = in.dollars;
  const int priority = behaviour == StockBehaviour::kStocked ? movementPriority(system, docType, qty) : 0;

  // 4-5. Order keys: a follow-on line sorts right after its affected
  // document and takes the costs of that document's movement of the same
  // product; the last of those movements in key order decides, so the
  // answer does not depend on how the engine returns them.
  std::string key = textOrderKey(date, priority, docNumber, line);
  const Affected affected =
      mayFollow(system, docType) ? affectedDocument(system, docType, docNumber, account) : Affected{};
  if (followsAffected(system, docType, affected)) {
    key = followOnKey(affected.date, priority, affected.number);
    auto& m = db.stmt("PStock2015:7",
                      "SELECT Cod_prod, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkmOrden FROM STKMOV WHERE SisCod = ? "
                      "AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? ORDER BY StkmOrden, StkMLin, Cod_deposi");
    for (int rc = m.exec(system, affected.type, affected.number, account); rc == db::kOk; rc = m.next()) {
      if (m.d(0) == stockProduct) {
        price = Decimal(0);
        nat = m.d(1), orig = m.d(2), usd = m.d(3);
      }
      const std::string affectedKey = m.text(4);
      if (affectedKey.find_first_not_of(' ') != std::string::npos) key = followOnKey(affectedKey);
    }
    m.close();
  }
  const Decimal numericKey = numericOrderKey(priority, docNumber, line);

  // 6. The stock product, locked until the next commit.
  bool stockRow = false;
  Date lastPurchase;
  std::string subfamilyType, pieces, lots;
  Decimal purchaseAccount;
  {
    auto& p =
        db.stmt("PStock2015:8", "SELECT Cod_famili, SFamCod, ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
    const int rc = p.exec(stockProduct);
    if (rc != db::kOk && rc != db::kNoMoreRows) {
      p.close();
      return stop(rc);
    }
    if (rc == db::kOk) {
      stockRow = true;
      const long long family = p.i(0), subfamily = p.i(1);
      lastPurchase = p.date(2);
      p.close();
      auto& s = db.stmt("PStock2015:9",
                        "SELECT SFamTipo, PiezActua, LoteActua, Com_imputa FROM SUBFAM WHERE Cod_famili = ? "
                        "AND SFamCod = ?");
      if (s.exec(family, subfamily) == db::kOk) {
        subfamilyType = s.s(0), pieces = s.s(1), lots = s.s(2);
        purchaseAccount = s.d(3);
      }
      s.close();
    } else {
      p.close();
    }
  }

  // 7. Unit costs of the movement; a cost of 0 or less is not given.
  const bool priced = price > Decimal(0);
  Decimal unitNational = nat > Decimal(0) ? nat : priced ? converted(price, currency, 1, date) : Decimal(0);
  Decimal unitDollars = usd > Decimal(0) ? usd : priced ? converted(price, currency, 2, date) : Decimal(0);
  Decimal unitOrigin;
  if (orig > Decimal(0)) {
    unitOrigin = orig;
  } else if (stockRow) {
    int originCurrency = 1;
    common::PGetMone(purchaseAccount, originCurrency);
    unitOrigin = originCurrency == 1   ? unitNational
                 : originCurrency == 2 ? unitDollars
                 : priced              ? converted(price, currency, originCurrency, date)
                                       : Decimal(0);
  }
  price = price.round(kCostScale);
  unitNational = unitNational.round(kCostScale);
  unitOrigin = unitOrigin.round(kCostScale);
  unitDollars = unitDollars.round(kCostScale);
  qty = qty.round(kQuantityScale);

  if (stockRow) {
    // 8. The movement; a row already stored under its key stays as it is.
    // Nothing reads the outcome: a load (the demo's stock) queues it.
    auto& ins = db.stmt(
        "PStock2015:10",
        "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNUCo, "
        "StkMCMOUCo, StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, StkMBltCan, StkMPrec, Cod_prod, StkmOrden, "
        "StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMDto, DCMV_COD_M, DMSK_ORDEN, StkMCDif, StkMTipoOr, DMSK_FEC_P) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?) ON CONFLICT DO NOTHING");
    const int movementAccount = startsWith(docType, "TMOV") && qty > Decimal(0) ? 1 : account;
    if (const int rc = ins.write(system, docType, docNumber, movementAccount, line, depot, date, unitNational,
                                 unitOrigin, unitDollars, currency, numericKey, qty, packages, price, stockProduct,
                                 key, "", "", Date());
        rc != db::kOk)
      return stop(rc);

    // 9. Follow-ups: the last purchase first, written back under the lock
    // before the lots and containers commit the connection.
    if (purchaseInflow(system, docType, qty) && (lastPurchase.empty() || date >= lastPurchase)) {
      const int rc = db.stmt("PStock2015:11",
                             "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, UCOMCant = ?, "
                             "UCOMMon = ? WHERE Cod_prod = ?")
                         .exec(date, unitNational, unitDollars, qty, currency, stockProduct);
      if (rc != db::kOk) return stop(rc);
    }
    if (lots == "S" || pieces == "S") {
      if (const int rc = PActLotes(system, docType, docNumber, account, line, depot, qty, date); rc != db::kOk)
        return rc;
    }
    if (unitPrice.isZero() && subfamilyType == "CJ" && (system == "VEN" || system == "COM") && account > 0 &&
        !qty.isZero()) {
      const std::string holder = system == "VEN" ? "C" : "P";
      const int rc = qty < Decimal(0) ? PStkTras(docType, docNumber, line, stockProduct, date, "", 0, holder, account, qty)
                                      : PStkTras(docType, docNumber, line, stockProduct, date, holder, account, "", 0,
                                                 -qty);
      if (rc != db::kOk) return rc;
    }
  }

  // 10. Back to the named product.
  if (stockProduct != namedProduct) {
    // A line of quantity 0 given in packages has no ratio to undo: its
    // costs go back as they came.
    if (in.toParent && packages != 0 && quantity.isZero())
      nat = passedNational, orig = passedOrigin, usd = passedDollars;
    else
      backFromParent(in, quantity, packages, nat, orig, usd);
    if (purchaseInflow(system, docType, qty)) {
      auto& n = db.stmt("PStock2015:12", "SELECT ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
      const int rc = n.exec(namedProduct);
      const Date named = rc == db::kOk ? n.date(0) : Date();
      n.close();
      if (rc != db::kOk && rc != db::kNoMoreRows) return stop(rc);
      if (rc == db::kOk && (named.empty() || date >= named)) {
        const int w = db.stmt("PStock2015:13",
                              "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, UCOMCant = ?, "
                              "UCOMMon = ? WHERE Cod_prod = ?")
                          .exec(date, unitNational, unitDollars, qty, currency, namedProduct);
        if (w != db::kOk) return stop(w);
      }
    }
  }
  costNational = nat.round(kCostScale);
  costOrigin = orig.round(kCostScale);
  costDollars = usd.round(kCostScale);
  return db::kOk;
}

}  // namespace nax::stock
