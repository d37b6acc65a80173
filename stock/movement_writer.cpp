#include "stock/movement_writer.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "common/account_currency.h"
#include "common/currency.h"
#include "common/site_flags.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/multi_row.h"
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

// The site rule of step 2: whether a variant moves its base product.
struct SiteRule {
  bool cutsVariants = false;
};

SiteRule readSiteRule() {
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);
  SiteRule r;
  if (vrk == 1 && pilu != 1) {
    int colours = 0;
    phaycolor(colours);
    r.cutsVariants = colours == 0;
  }
  return r;
}

Decimal siteProduct(const SiteRule& r, const Decimal& named) {
  return r.cutsVariants ? (named / Decimal(1000)).trunc(0) * Decimal(1000) : named;
}

// What a subfamily tells the writer: its type, whether it keeps pieces and
// lots, and its purchase account.
struct Subfamily {
  std::string type, pieces, lots;
  Decimal purchaseAccount;
};

// The stock product's row as read under its lock, and the last purchase a
// batch's lines set on it (written when the batch is).
struct StockRow {
  bool found = false;
  long long family = 0, subfamily = 0;
  Date lastPurchase;
  Subfamily sub;
  bool purchaseSet = false;
  Decimal purchaseNational, purchaseDollars, purchaseQuantity;
  int purchaseCurrency = 0;
};

// One movement of a line of the affected document, as step 5 reads them.
struct AffectedMove {
  Decimal product, national, origin, dollars;
  std::string key;
};

using AffectedKey = std::tuple<std::string, std::string, int, int>;  // system, type, number, account

// `head`, `rows` copies of `row` joined by `joint`, `tail`; under the id of
// one row and the number of rows.
db::Statement& rowsStatement(const std::string& id, const std::string& head, const std::string& row,
                             const std::string& tail, std::size_t rows, const char* joint = ", ") {
  std::string sql = head;
  for (std::size_t i = 0; i < rows; ++i) {
    if (i) sql += joint;
    sql += row;
  }
  sql += tail;
  return db::Default().stmt(id + "/" + std::to_string(rows), sql);
}

int lockStockRow(const Decimal& product, StockRow& row);

}  // namespace

// What a batch holds until it is written: the site rule, the products'
// behaviour and rows under lock, the subfamilies, the origin currencies,
// the affected documents and their movements as read once, and the
// movements to write.
struct MovementBatch::Pending {
  // Every conversion of the batch's lines reads its rates once.
  common::RatesReadOnce rates;
  bool siteRead = false;
  SiteRule site;
  std::map<Decimal, ProductBehaviour> behaviours;
  std::map<Decimal, StockRow> rows;  // locked
  std::map<std::pair<long long, long long>, Subfamily> subfamilies;
  common::AccountCurrencies currencies;  // of the purchase accounts: the origin currencies
  std::map<AffectedKey, Affected> affected;
  std::map<AffectedKey, std::vector<AffectedMove>> affectedMoves;
  std::vector<std::vector<db::Value>> movements;

  const SiteRule& siteRule() {
    if (!siteRead) site = readSiteRule(), siteRead = true;
    return site;
  }
  const ProductBehaviour& behaviour(const Decimal& product) {
    auto it = behaviours.find(product);
    if (it == behaviours.end()) it = behaviours.emplace(product, readBehaviour(product)).first;
    return it->second;
  }
  // The stock product's row under lock: read and locked once.
  int stockRow(const Decimal& product, StockRow*& out) {
    auto it = rows.find(product);
    if (it == rows.end()) {
      StockRow row;
      if (const int rc = lockStockRow(product, row); rc != db::kOk) return rc;
      it = rows.emplace(product, std::move(row)).first;
    }
    out = &it->second;
    return db::kOk;
  }
  int write();
};

namespace {

// Step 6 for one product: its row under lock, then its subfamily. Answers
// 0 (found or not), or the code of the lock not granted.
int lockStockRow(const Decimal& product, StockRow& row) {
  auto& db = db::Default();
  auto& p = db.stmt("PStock2015:8", "SELECT Cod_famili, SFamCod, ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  const int rc = p.exec(product);
  if (rc != db::kOk) {
    p.close();
    return rc == db::kNoMoreRows ? db::kOk : rc;
  }
  row.found = true;
  row.family = p.i(0), row.subfamily = p.i(1);
  row.lastPurchase = p.date(2);
  p.close();
  auto& s = db.stmt("PStock2015:9",
                    "SELECT SFamTipo, PiezActua, LoteActua, Com_imputa FROM SUBFAM WHERE Cod_famili = ? "
                    "AND SFamCod = ?");
  if (s.exec(row.family, row.subfamily) == db::kOk) {
    row.sub = {s.s(0), s.s(1), s.s(2), s.d(3)};
  }
  s.close();
  return db::kOk;
}

const char* const kMovementColumns =
    "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNUCo, "
    "StkMCMOUCo, StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, StkMBltCan, StkMPrec, Cod_prod, StkmOrden, "
    "StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMDto, DCMV_COD_M, DMSK_ORDEN, StkMCDif, StkMTipoOr, DMSK_FEC_P) "
    "VALUES ";
const char* const kMovementRow = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?)";

int writeLastPurchase(const Decimal& product, const StockRow& row, const Date& date) {
  return db::Default()
      .stmt("PStock2015:11",
            "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ?, Ucodo_prod = ?, UCOMCant = ?, "
            "UCOMMon = ? WHERE Cod_prod = ?")
      .exec(date, row.purchaseNational, row.purchaseDollars, row.purchaseQuantity, row.purchaseCurrency, product);
}

}  // namespace

int MovementBatch::Pending::write() {
  for (std::size_t from = 0; from < movements.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, movements.size() - from);
    auto& ins = rowsStatement("PStock2015:10", kMovementColumns, kMovementRow, " ON CONFLICT DO NOTHING", n);
    std::vector<db::Value> values;
    values.reserve(n * 20);
    for (std::size_t i = from; i < from + n; ++i)
      for (db::Value& v : movements[i]) values.push_back(std::move(v));
    if (const int rc = ins.execValues(values); rc != db::kOk) return rc;
  }
  movements.clear();
  // The last purchases that moved, in key order (the order the rows were
  // locked in): one update of up to kRowsPerStatement products, each
  // column a CASE of the product.
  std::vector<std::pair<const Decimal*, StockRow*>> moved;
  for (auto& [product, row] : rows)
    if (row.purchaseSet) moved.emplace_back(&product, &row);
  for (std::size_t from = 0; from < moved.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, moved.size() - from);
    const std::string cases = db::repeated("WHEN ? THEN ?", n, " ");
    auto& w = db::Default().stmt(
        "PStock2015:11/" + std::to_string(n),
        "UPDATE PRODUC SET ProdUCOMFe = CASE Cod_prod " + cases + " ELSE ProdUCOMFe END, Ucomn_prod = CASE Cod_prod " +
            cases + " ELSE Ucomn_prod END, Ucodo_prod = CASE Cod_prod " + cases +
            " ELSE Ucodo_prod END, UCOMCant = CASE Cod_prod " + cases + " ELSE UCOMCant END, UCOMMon = CASE Cod_prod " +
            cases + " ELSE UCOMMon END WHERE Cod_prod IN (" + db::repeated("?", n, ", ") + ")");
    std::vector<db::Value> values;
    values.reserve(n * 11);
    auto column = [&](auto value) {
      for (std::size_t i = from; i < from + n; ++i) {
        values.push_back(db::toValue(*moved[i].first));
        values.push_back(db::toValue(value(*moved[i].second)));
      }
    };
    column([](const StockRow& r) { return r.lastPurchase; });
    column([](const StockRow& r) { return r.purchaseNational; });
    column([](const StockRow& r) { return r.purchaseDollars; });
    column([](const StockRow& r) { return r.purchaseQuantity; });
    column([](const StockRow& r) { return r.purchaseCurrency; });
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(*moved[i].first));
    if (const int rc = w.execValues(values); rc != db::kOk) return rc;
    for (std::size_t i = from; i < from + n; ++i) moved[i].second->purchaseSet = false;
  }
  return db::kOk;
}

namespace {
MovementBatch* openBatch = nullptr;
}  // namespace

MovementBatch::MovementBatch() {
  if (openBatch) {
    outer_ = openBatch;
  } else {
    pending_ = std::make_unique<Pending>();
    openBatch = this;
    if (hasSession() && session().connection) held_.emplace(*session().connection);
  }
}

MovementBatch::~MovementBatch() {
  if (outer_) return;
  openBatch = nullptr;
  // Not written: the lots and containers its lines wrote must not stand
  // without their movements.
  if (!done_ && hasSession() && session().connection && session().connection->isOpen())
    session().connection->rollback();
}

MovementBatch* MovementBatch::open() { return openBatch; }

MovementBatch& MovementBatch::root() { return outer_ ? *outer_ : *this; }

int MovementBatch::fail(int rc) {
  db::Default().rollback();
  MovementBatch& r = root();
  if (r.failure_ == db::kOk) r.failure_ = rc;
  r.pending_->movements.clear();
  r.pending_->rows.clear();
  return rc;
}

int MovementBatch::lockProducts(const std::vector<Decimal>& named) {
  MovementBatch& r = root();
  if (r.failure_ != db::kOk) return r.failure_;
  Pending& p = *r.pending_;
  const SiteRule& site = p.siteRule();

  // The behaviour of each product, with its subfamily, in one read.
  std::vector<Decimal> unread;
  for (const Decimal& n : named) {
    const Decimal product = siteProduct(site, n);
    if (!p.behaviours.contains(product) && std::find(unread.begin(), unread.end(), product) == unread.end())
      unread.push_back(product);
  }
  for (std::size_t from = 0; from < unread.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, unread.size() - from);
    auto& q = rowsStatement("MovementBatch:1",
                            "SELECT P.Cod_prod, P.ProdFactor, P.ProdMult, S.StkActua, S.VenActua, S.ComActua, "
                            "S.CstActua, P.Cod_famili, P.SFamCod, S.SFamTipo, S.PiezActua, S.LoteActua, S.Com_imputa "
                            "FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                            "WHERE P.Cod_prod IN (",
                            "?", ")", n);
    std::vector<db::Value> values(unread.begin() + from, unread.begin() + from + n);
    for (std::size_t i = from; i < from + n; ++i) p.behaviours[unread[i]];  // none found: no product row
    for (int rc = q.execValues(values); rc == db::kOk; rc = q.next()) {
      ProductBehaviour& b = p.behaviours[q.d(0)];
      b.found = true;
      b.factor = q.d(1), b.parent = q.d(2);
      b.stocked = q.s(3) == "S", b.sold = q.s(4) == "S", b.bought = q.s(5) == "S", b.costed = q.s(6) == "S";
      p.subfamilies.emplace(std::pair{q.i(7), q.i(8)}, Subfamily{q.s(9), q.s(10), q.s(11), q.d(12)});
    }
    q.close();
  }

  // The products whose stock moves, locked in key order in one read, so
  // two stations take the same products one after the other.
  std::vector<Decimal> toLock;
  for (const Decimal& n : named) {
    StockLine line{.product = siteProduct(site, n)};
    const StockBehaviour b = stockBehaviour(p.behaviour(line.product), line, 0);
    if (b == StockBehaviour::kNothing || b == StockBehaviour::kUnknown) continue;
    if (!p.rows.contains(line.product) && std::find(toLock.begin(), toLock.end(), line.product) == toLock.end())
      toLock.push_back(line.product);
  }
  std::sort(toLock.begin(), toLock.end());
  std::vector<std::pair<long long, long long>> unknown;
  for (std::size_t from = 0; from < toLock.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, toLock.size() - from);
    auto& q = rowsStatement("MovementBatch:2",
                            "SELECT Cod_prod, Cod_famili, SFamCod, ProdUCOMFe FROM PRODUC WHERE Cod_prod IN (", "?",
                            ") ORDER BY Cod_prod FOR UPDATE", n);
    std::vector<db::Value> values(toLock.begin() + from, toLock.begin() + from + n);
    std::vector<std::pair<Decimal, StockRow>> locked;
    int rc = q.execValues(values);
    for (; rc == db::kOk; rc = q.next()) {
      StockRow row;
      row.found = true;
      row.family = q.i(1), row.subfamily = q.i(2);
      row.lastPurchase = q.date(3);
      locked.emplace_back(q.d(0), std::move(row));
    }
    q.close();
    if (rc != db::kNoMoreRows) return fail(rc);
    for (std::size_t i = from; i < from + n; ++i) p.rows[toLock[i]];  // none locked: no product row
    for (auto& [product, row] : locked) {
      if (!p.subfamilies.contains({row.family, row.subfamily})) unknown.emplace_back(row.family, row.subfamily);
      p.rows[product] = std::move(row);
    }
  }
  // The subfamilies of rows that moved to another since their first read.
  std::sort(unknown.begin(), unknown.end());
  unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
  for (std::size_t from = 0; from < unknown.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, unknown.size() - from);
    auto& q = rowsStatement("MovementBatch:3",
                            "SELECT Cod_famili, SFamCod, SFamTipo, PiezActua, LoteActua, Com_imputa FROM SUBFAM WHERE ",
                            "(Cod_famili = ? AND SFamCod = ?)", "", n, " OR ");
    std::vector<db::Value> values;
    for (std::size_t i = from; i < from + n; ++i) {
      values.push_back(db::toValue(unknown[i].first));
      values.push_back(db::toValue(unknown[i].second));
      p.subfamilies[unknown[i]];  // none: nothing of it
    }
    for (int rc = q.execValues(values); rc == db::kOk; rc = q.next())
      p.subfamilies[{q.i(0), q.i(1)}] = Subfamily{q.s(2), q.s(3), q.s(4), q.d(5)};
    q.close();
  }
  for (auto& [product, row] : p.rows)
    if (row.found) {
      auto it = p.subfamilies.find({row.family, row.subfamily});
      if (it != p.subfamilies.end()) row.sub = it->second;
    }
  return db::kOk;
}

int MovementBatch::write() {
  if (outer_) return outer_->failure_;
  if (failure_ != db::kOk) return failure_;
  if (const int rc = pending_->write(); rc != db::kOk) return fail(rc);
  done_ = true;
  return db::kOk;
}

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
  // Inside a batch the line reads what the batch read once and holds its
  // writes for it; outside one it reads and writes on its own.
  MovementBatch* const batch = MovementBatch::open() ? &MovementBatch::open()->root() : nullptr;
  if (batch && batch->failure_ != db::kOk) return batch->failure_;
  MovementBatch::Pending* const held = batch ? batch->pending_.get() : nullptr;
  auto stop = [&](int rc) {
    if (batch) return batch->fail(rc);
    db.rollback();
    return rc;
  };
  // The lots and containers roll back what was pending themselves.
  auto stopped = [&](int rc) { return batch ? batch->fail(rc) : rc; };
  const Decimal namedProduct = product;
  const Decimal passedNational = costNational, passedOrigin = costOrigin, passedDollars = costDollars;

  // 1-2. Site flags and defaults. On the 'VRK' site without colour
  // variants a variant moves its base product (the code's last three
  // digits are the variant).
  const SiteRule site = held ? held->siteRule() : readSiteRule();
  if (depot == 0) depot = 1;
  if (currency == 0) currency = 1;
  Decimal stockProduct = siteProduct(site, namedProduct);

  // 3. The product whose stock moves, and the priority.
  StockLine in{.product = stockProduct, .quantity = quantity, .price = unitPrice, .national = costNational,
               .origin = costOrigin, .dollars = costDollars};
  const StockBehaviour behaviour =
      held ? stockBehaviour(held->behaviour(in.product), in, packages) : stockBehaviour(in, packages);
  if (behaviour == StockBehaviour::kNothing) {
    product = stockProduct;  // nothing moved: the code comes back as the site rule left it
    return db::kOk;
  }
  if (batch) batch->done_ = false;
  stockProduct = in.product;
  Decimal price = in.price, qty = in.quantity;
  Decimal nat = in.national, orig = in.origin, usd = in.dollars;
  const int priority = behaviour == StockBehaviour::kStocked ? movementPriority(system, docType, qty) : 0;

  // 4-5. Order keys: a follow-on line sorts right after its affected
  // document and takes the costs of that document's movement of the same
  // product; the last of those movements in key order decides, so the
  // answer does not depend on how the engine returns them.
  std::string key = textOrderKey(date, priority, docNumber, line);
  Affected affected;
  if (mayFollow(system, docType)) {
    const AffectedKey of{system, docType, docNumber, account};
    if (!held) {
      affected = affectedDocument(system, docType, docNumber, account);
    } else {
      auto it = held->affected.find(of);
      if (it == held->affected.end())
        it = held->affected.emplace(of, affectedDocument(system, docType, docNumber, account)).first;
      affected = it->second;
    }
  }
  if (followsAffected(system, docType, affected)) {
    key = followOnKey(affected.date, priority, affected.number);
    const AffectedKey of{system, affected.type, affected.number, account};
    std::vector<AffectedMove> read;
    const std::vector<AffectedMove>* moves = nullptr;
    if (held) {
      auto it = held->affectedMoves.find(of);
      if (it != held->affectedMoves.end()) moves = &it->second;
    }
    if (!moves) {
      auto& m = db.stmt("PStock2015:7",
                        "SELECT Cod_prod, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkmOrden FROM STKMOV WHERE SisCod = ? "
                        "AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? ORDER BY StkmOrden, StkMLin, Cod_deposi");
      for (int rc = m.exec(system, affected.type, affected.number, account); rc == db::kOk; rc = m.next())
        read.push_back({m.d(0), m.d(1), m.d(2), m.d(3), m.text(4)});
      m.close();
      moves = held ? &(held->affectedMoves[of] = std::move(read)) : &read;
    }
    for (const AffectedMove& m : *moves) {
      if (m.product == stockProduct) {
        price = Decimal(0);
        nat = m.national, orig = m.origin, usd = m.dollars;
      }
      if (m.key.find_first_not_of(' ') != std::string::npos) key = followOnKey(m.key);
    }
  }
  const Decimal numericKey = numericOrderKey(priority, docNumber, line);

  // 6. The stock product, locked until the next commit (a batch's, until
  // the commit after it is written).
  StockRow single;
  StockRow* row = &single;
  if (const int rc = held ? held->stockRow(stockProduct, row) : lockStockRow(stockProduct, single); rc != db::kOk)
    return stop(rc);
  const bool stockRow = row->found;

  // 7. Unit costs of the movement; a cost of 0 or less is not given.
  const bool priced = price > Decimal(0);
  Decimal unitNational = nat > Decimal(0) ? nat : priced ? converted(price, currency, 1, date) : Decimal(0);
  Decimal unitDollars = usd > Decimal(0) ? usd : priced ? converted(price, currency, 2, date) : Decimal(0);
  Decimal unitOrigin;
  if (orig > Decimal(0)) {
    unitOrigin = orig;
  } else if (stockRow) {
    int originCurrency = 1;
    if (held)
      originCurrency = held->currencies.of(row->sub.purchaseAccount);
    else
      common::PGetMone(row->sub.purchaseAccount, originCurrency);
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
    // Nothing reads the outcome: a load (the demo's stock) queues it, a
    // batch holds it.
    const int movementAccount = startsWith(docType, "TMOV") && qty > Decimal(0) ? 1 : account;
    if (held) {
      held->movements.push_back({db::toValue(system), db::toValue(docType), db::toValue(docNumber),
                                 db::toValue(movementAccount), db::toValue(line), db::toValue(depot), db::toValue(date),
                                 db::toValue(unitNational), db::toValue(unitOrigin), db::toValue(unitDollars),
                                 db::toValue(currency), db::toValue(numericKey), db::toValue(qty),
                                 db::toValue(packages), db::toValue(price), db::toValue(stockProduct), db::toValue(key),
                                 db::toValue(std::string()), db::toValue(std::string()), db::toValue(Date())});
    } else {
      auto& ins = db.stmt(
          "PStock2015:10",
          "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNUCo, "
          "StkMCMOUCo, StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, StkMBltCan, StkMPrec, Cod_prod, StkmOrden, "
          "StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMDto, DCMV_COD_M, DMSK_ORDEN, StkMCDif, StkMTipoOr, DMSK_FEC_P) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?) ON CONFLICT DO NOTHING");
      if (const int rc = ins.write(system, docType, docNumber, movementAccount, line, depot, date, unitNational,
                                   unitOrigin, unitDollars, currency, numericKey, qty, packages, price, stockProduct,
                                   key, "", "", Date());
          rc != db::kOk)
        return stop(rc);
    }

    // 9. Follow-ups: the last purchase first, written back under the lock
    // before the lots and containers commit the connection (a batch's
    // lines set it on the row held, written with the batch).
    if (purchaseInflow(system, docType, qty) && (row->lastPurchase.empty() || date >= row->lastPurchase)) {
      row->lastPurchase = date;
      row->purchaseSet = true;
      row->purchaseNational = unitNational, row->purchaseDollars = unitDollars, row->purchaseQuantity = qty;
      row->purchaseCurrency = currency;
      if (!held) {
        if (const int rc = writeLastPurchase(stockProduct, *row, date); rc != db::kOk) return stop(rc);
      }
    }
    if (row->sub.lots == "S" || row->sub.pieces == "S") {
      if (const int rc = PActLotes(system, docType, docNumber, account, line, depot, qty, date); rc != db::kOk)
        return stopped(rc);
    }
    if (unitPrice.isZero() && row->sub.type == "CJ" && (system == "VEN" || system == "COM") && account > 0 &&
        !qty.isZero()) {
      const std::string holder = system == "VEN" ? "C" : "P";
      const int rc = qty < Decimal(0) ? PStkTras(docType, docNumber, line, stockProduct, date, "", 0, holder, account, qty)
                                      : PStkTras(docType, docNumber, line, stockProduct, date, holder, account, "", 0,
                                                 -qty);
      if (rc != db::kOk) return stopped(rc);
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
      if (held) {
        // The named product's row is held like any stock product's, so
        // every last purchase a batch sets on one row lands in line order.
        StockRow* named = nullptr;
        if (const int rc = held->stockRow(namedProduct, named); rc != db::kOk) return stop(rc);
        if (named->found && (named->lastPurchase.empty() || date >= named->lastPurchase)) {
          named->lastPurchase = date;
          named->purchaseSet = true;
          named->purchaseNational = unitNational, named->purchaseDollars = unitDollars;
          named->purchaseQuantity = qty, named->purchaseCurrency = currency;
        }
      } else {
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
  }
  costNational = nat.round(kCostScale);
  costOrigin = orig.round(kCostScale);
  costDollars = usd.round(kCostScale);
  return db::kOk;
}

}  // namespace nax::stock
