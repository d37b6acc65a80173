#include "costing/movement_costs.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/account_currency.h"
#include "common/currency.h"
#include "costing/stock_replays.h"
#include "platform/db/connection.h"
#include "stock/stock_readers.h"

namespace nax::costing {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A newest-first read fetches a page at a time, each twice the one before,
// so a walk that ends early reads only the newest movements and a long one
// reads each row about twice at most.
constexpr int kFirstPage = 32;

// The columns of a history row (readHistoryAt).
constexpr int kHistoryColumns = 11;

// One movement as the walks read it.
struct Move {
  Date date;
  std::string system, type, folder;
  Decimal quantity;
  Decimal avgN, avgO, avgD;     // the averages after the movement
  Decimal unitN, unitO, unitD;  // the movement's own unit costs
};

// The two statements of a walk: a page of the movements of a product dated
// from .. upper, newest first (a day's by numeric key, then by primary key,
// so the order is one and the same on every run), at most `limit` of them;
// and every movement of one day in the same order. The page of a walk that
// counts its head (the history scan) opens with kHeadLeftOut: product,
// upper, first page (1 or 0); then product, from, upper, the day after
// upper, limit.
struct Walk {
  db::Statement& page;  // product, from, upper, limit
  db::Statement& day;   // product, day
  Move (*read)(const db::Statement&);
  bool countsHead = false;
};

// What the history scan's statements add to a page when asked for its head
// (with 1; with 0 the page is the plain one): the movements of the newest
// day (`upper`) are left out when none of them can give a cost, and a
// column counts them. A movement that can give a cost has an average after
// it or is an inflow; one that can't leaves every criterion's costs at 0
// and is only counted (a null, read as 0, gives no cost either). The
// columns are compared as they stand, never through COALESCE: SQLite
// compares a decimal column with a number only as the column itself. The
// count is read once for the page (the day's rows are read once, however
// many: N) and ends the page's range of the index: with rows left out, L
// is their day and the page reads before it; otherwise L is null and the
// page reads up to `upper` (the day after it is the bound that then
// passes every row). L keeps the column's type, which a parameter alone
// would not give the bound on PostgreSQL.
constexpr const char* kHeadLeftOut =
    "WITH HEAD AS MATERIALIZED (SELECT CASE WHEN C > 0 THEN 0 ELSE R END AS N, CASE WHEN C > 0 THEN NULL ELSE D END "
    "AS L FROM (SELECT SUM(CASE WHEN S.StkMCMNPon <> 0 OR S.StkMCMOPon <> 0 OR S.StkMCUSPon <> 0 OR (S.StkMLogCan > 0 "
    "AND (S.SisCod = 'COM' OR SUBSTR(S.StkMTipo, 1, 4) = 'TING')) THEN 1 ELSE 0 END) AS C, COUNT(*) AS R, "
    "MAX(S.StkMFech) AS D FROM STKMOV S WHERE S.Cod_prod = ? AND S.StkMFech = ? AND ? = 1) X) ";
constexpr const char* kHeadCount = "(SELECT N FROM HEAD)";
constexpr const char* kHeadEnd = "M.StkMFech < COALESCE((SELECT L FROM HEAD), ?)";

// The product's movements dated from .. to, newest first, read as far as
// they are asked for. Pages are never re-run at an offset: a page that
// fills up may end inside a day, so that day is read whole on its own and
// the next page starts the day before. Every movement that stands when the
// walk reaches its day is handed once, however many share a key and
// whatever another station commits meanwhile; what was read stays, so a
// caller may go back over it without reading again. A walk that counts its
// head leaves out the newest day when none of its movements can give a
// cost (the day's own sales, however many) and only counts them: the count
// is read with the first page (a first page without rows has nothing
// after them either).
class NewestFirst {
 public:
  NewestFirst(const Walk& w, const Decimal& product, const Date& from, const Date& to)
      : w_(w), product_(product), from_(from), upper_(to) {}
  // The movement at `i` (from 0, newest first), nullptr past the oldest.
  const Move* at(std::size_t i) {
    while (i >= moves_.size() && !done_) readPage();
    return i < moves_.size() ? &moves_[i] : nullptr;
  }

  void readPage() {
    std::vector<Move> moves;
    const bool first = page_ == kFirstPage;
    const int asked = first ? 1 : 0;
    int rc = w_.countsHead ? w_.page.exec(product_, upper_, asked, product_, from_, upper_, upper_.addDays(1), page_)
                           : w_.page.exec(product_, from_, upper_, page_);
    if (rc == db::kOk && w_.countsHead && first) head_ = w_.page.num(kHistoryColumns);
    for (; rc == db::kOk; rc = w_.page.next()) moves.push_back(w_.read(w_.page));
    w_.page.close();
    take(std::move(moves));
  }
  // The newest page, read already (by a ProductCostReads) with the
  // statement's own order, limit and head: the walk goes on from it as
  // from its own first page.
  void seed(std::vector<Move> moves, int head) {
    if (!moves_.empty() || done_ || page_ != kFirstPage) return;
    head_ = head;
    take(std::move(moves));
  }
  // The movements of the head left out (read with the first page).
  int head() {
    at(0);
    return head_;
  }

 private:
  void take(std::vector<Move> moves) {
    const bool full = static_cast<int>(moves.size()) == page_;
    if (full) {
      const Date last = moves.back().date;
      std::erase_if(moves, [&](const Move& m) { return m.date == last; });
      for (int rc = w_.day.exec(product_, last); rc == db::kOk; rc = w_.day.next()) moves.push_back(w_.read(w_.day));
      w_.day.close();
      done_ = last <= from_;
      upper_ = last.addDays(-1);
      page_ *= 2;
    } else {
      done_ = true;
    }
    for (Move& m : moves) moves_.push_back(std::move(m));
  }

  const Walk w_;
  const Decimal product_;
  const Date from_;
  Date upper_;
  int page_ = kFirstPage;
  bool done_ = false;
  int head_ = 0;
  std::vector<Move> moves_;
};

// Hands the product's movements dated from .. to to `visit`, newest first,
// until it answers false.
void walkNewestFirst(const Walk& w, const Decimal& product, const Date& from, const Date& to,
                     const std::function<bool(const Move&)>& visit) {
  NewestFirst moves(w, product, from, to);
  for (std::size_t i = 0; const Move* m = moves.at(i); ++i)
    if (!visit(*m)) return;
}

Move readInflow(const db::Statement& q) {
  Move m;
  m.system = q.s(0), m.type = q.s(1), m.quantity = q.d(2);
  m.unitN = q.d(3), m.unitO = q.d(4), m.unitD = q.d(5);
  m.date = q.date(6);
  return m;
}

// A history row whose columns start at `c`.
Move readHistoryAt(const db::Statement& q, int c) {
  Move m;
  m.date = q.date(c), m.system = q.s(c + 1), m.type = q.s(c + 2), m.quantity = q.d(c + 3);
  m.avgN = q.d(c + 4), m.avgO = q.d(c + 5), m.avgD = q.d(c + 6);
  m.unitN = q.d(c + 7), m.unitO = q.d(c + 8), m.unitD = q.d(c + 9);
  m.folder = q.s(c + 10);
  return m;
}

Move readHistory(const db::Statement& q) { return readHistoryAt(q, 0); }

// Takes `quantity` from the newest inflows (purchases, intakes) on or
// before `date` and adds portion x unit cost to the three sums. Only the
// movements that bring stock in are read: the outflows between them take
// nothing.
void coverFromNewestInflows(const Decimal& product, const Date& date, const Decimal& quantity, Decimal& sumN,
                            Decimal& sumO, Decimal& sumD) {
  auto& db = db::Default();
  auto& page = db.stmt("PGetCosFifo:1",
                       "SELECT SisCod, StkMTipo, StkMLogCan, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMFech FROM STKMOV "
                       "WHERE Cod_prod = ? AND StkMFech >= ? AND StkMFech <= ? AND StkMLogCan > 0 "
                       "ORDER BY StkMFech DESC, StkMOriCan, SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi "
                       "LIMIT ?");
  auto& day = db.stmt("PGetCosFifo:2",
                      "SELECT SisCod, StkMTipo, StkMLogCan, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMFech FROM STKMOV "
                      "WHERE Cod_prod = ? AND StkMFech = ? AND StkMLogCan > 0 "
                      "ORDER BY StkMOriCan, SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi");
  Decimal left = quantity;
  walkNewestFirst({page, day, readInflow}, product, Date(), date, [&](const Move& m) {
    if (!(m.system == "COM" || startsWith(m.type, "TING"))) return true;
    const Decimal portion = left <= m.quantity ? left : m.quantity;
    sumN += portion * m.unitN;
    sumO += portion * m.unitO;
    sumD += portion * m.unitD;
    left -= portion;
    return left > 0;
  });
}

// Products per statement of a ProductCostReads' reads.
constexpr std::size_t kProductsPerStatement = 64;

ProductCostReads* openReads = nullptr;

}  // namespace

// What a ProductCostReads read: per product, its purchase account (absent:
// no product row) and the newest page of its history at the date.
struct ProductCostReads::Held {
  std::vector<Decimal> products;
  Date date;
  enum class State { kUnread, kRead, kFailed };
  State accountsState = State::kUnread, historyState = State::kUnread;
  std::map<Decimal, Decimal> accounts;
  struct FirstPage {
    std::vector<Move> moves;
    int head = 0;  // the newest day's movements left out
  };
  std::map<Decimal, FirstPage> firstPages;

  bool named(const Decimal& product) const {
    return std::find(products.begin(), products.end(), product) != products.end();
  }

  // The purchase accounts of all the products (originCurrency:1's read).
  State readAccounts() {
    if (accountsState != State::kUnread) return accountsState;
    accountsState = State::kRead;
    for (std::size_t from = 0; from < products.size(); from += kProductsPerStatement) {
      const std::size_t n = std::min(kProductsPerStatement, products.size() - from);
      std::string sql =
          "SELECT P.Cod_prod, S.Com_imputa FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili "
          "AND S.SFamCod = P.SFamCod WHERE P.Cod_prod IN (";
      for (std::size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
      sql += ")";
      auto& q = db::Default().stmt("ProductCostReads:1/" + std::to_string(n), sql);
      std::vector<db::Value> values(products.begin() + from, products.begin() + from + n);
      int rc = q.execValues(values);
      for (; rc == db::kOk; rc = q.next()) accounts[q.d(0)] = q.d(1);
      q.close();
      if (rc != db::kNoMoreRows) accountsState = State::kFailed;
    }
    return accountsState;
  }

  // The newest page of each product's history at the date, as PGetCosY:2
  // reads it first: one subquery per product, each with the statement's own
  // order, limit and head.
  State readHistory() {
    if (historyState != State::kUnread) return historyState;
    historyState = State::kRead;
    for (std::size_t from = 0; from < products.size(); from += kProductsPerStatement) {
      const std::size_t n = std::min(kProductsPerStatement, products.size() - from);
      std::string sql;
      std::vector<db::Value> values;
      for (std::size_t i = 0; i < n; ++i) {
        if (i) sql += " UNION ALL ";
        sql += std::string("SELECT * FROM (") + kHeadLeftOut +
               "SELECT M.Cod_prod, M.StkMFech, M.SisCod, M.StkMTipo, M.StkMLogCan, M.StkMCMNPon, "
               "M.StkMCMOPon, M.StkMCUSPon, M.StkMCMNUCo, M.StkMCMOUCo, M.StkMCUSUCo, T.CarpTipo, M.StkMOriCan, "
               "M.StkMNro, M.StkMCuen, M.StkMLin, M.Cod_deposi, " +
               kHeadCount +
               " FROM STKMOV M LEFT JOIN TRASIE T ON T.RasiTip = M.StkMTipo AND T.RasiNro = M.StkMNro "
               "WHERE M.Cod_prod = ? AND M.StkMFech >= ? AND M.StkMFech <= ? AND " +
               kHeadEnd +
               " ORDER BY M.StkMFech DESC, M.StkMOriCan, M.SisCod, M.StkMTipo, M.StkMNro, M.StkMCuen, M.StkMLin, "
               "M.Cod_deposi LIMIT " + std::to_string(kFirstPage) + ") AS H" + std::to_string(i);
        const Decimal& product = products[from + i];
        values.insert(values.end(),
                      {product, date, 1LL, product, Date(), date, date.addDays(1)});
        firstPages[product];  // no movement: an empty page
      }
      // Each product's rows in the subquery's own order.
      sql += " ORDER BY 1, 2 DESC, 13, 3, 4, 14, 15, 16, 17";
      auto& q = db::Default().stmt("ProductCostReads:2/" + std::to_string(n), sql);
      int rc = q.execValues(values);
      for (; rc == db::kOk; rc = q.next()) {
        FirstPage& page = firstPages[q.d(0)];
        page.head = q.num(17);
        page.moves.push_back(readHistoryAt(q, 1));
      }
      q.close();
      if (rc != db::kNoMoreRows) historyState = State::kFailed;
    }
    return historyState;
  }
};

ProductCostReads::ProductCostReads(const std::vector<Decimal>& products, const Date& date)
    : held_(std::make_unique<Held>()), outer_(openReads) {
  for (const Decimal& p : products)
    if (!held_->named(p)) held_->products.push_back(p);
  held_->date = date;
  openReads = this;
}

ProductCostReads::~ProductCostReads() { openReads = outer_; }

ProductCostReads* ProductCostReads::open() { return openReads; }

int originCurrency(const Decimal& product) {
  Decimal account;
  ProductCostReads* reads = ProductCostReads::open();
  if (reads && reads->held().named(product) &&
      reads->held().readAccounts() == ProductCostReads::Held::State::kRead) {
    const auto& accounts = reads->held().accounts;
    if (const auto it = accounts.find(product); it != accounts.end()) account = it->second;
  } else {
    auto& q = db::Default().stmt("originCurrency:1",
                                 "SELECT S.Com_imputa FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili "
                                 "AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
    if (q.exec(product) == db::kOk) account = q.d(0);
    q.close();
  }
  int currency = 1;
  common::PGetMone(account, currency);
  return currency;
}

void PGetCost(const std::string& docType, int docNumber, const Decimal& product, Decimal& national, Decimal& origin,
              Decimal& dollars) {
  national = origin = dollars = 0;
  auto& line = db::Default().stmt(
      "PGetCost:1",
      "SELECT L.DocuNroLin, L.Cod_deposi, L.LogCantida, H.Nro_deudor FROM DOCULI L "
      "JOIN DOCUME H ON H.DocuTip = L.DocuTip AND H.DocuNro = L.DocuNro "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? AND L.Cod_prod = ? AND L.LogCantida <> 0 ORDER BY L.DocuNroLin LIMIT 1");
  if (line.exec(docType, docNumber, product) != db::kOk) {
    line.close();
    return;
  }
  const int lineNo = line.num(0), depot = line.num(1), account = line.num(3);
  const Decimal moved = line.d(2);
  line.close();
  auto& mov = db::Default().stmt("PGetCost:2",
                                 "SELECT Cod_prod, StkMLogCan, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo FROM STKMOV "
                                 "WHERE SisCod = 'VEN' AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? AND "
                                 "StkMLin = ? AND Cod_deposi = ? AND Cod_prod <> ?");
  if (mov.exec(docType, docNumber, account, lineNo, depot, Decimal(-8)) == db::kOk) {
    national = mov.d(2);
    origin = mov.d(3);
    dollars = mov.d(4);
    if (mov.d(0) != product) {
      // Recorded under its parent: the parent's cost of the whole movement
      // spread over the line's own quantity.
      const Decimal parentQty = mov.d(1).abs();
      national = national * parentQty / moved;
      origin = origin * parentQty / moved;
      dollars = dollars * parentQty / moved;
    }
  }
  mov.close();
}

void PGetCosFifo(const Decimal& product, const Date& date, Decimal& national, Decimal& origin, Decimal& dollars) {
  Decimal onHand;
  int packages = 0;
  stock::PStkProd(date, 1, stock::kLastDepot, product, onHand, packages);
  PGetFifK(product, date, onHand, national, origin, dollars);
}

void PGetFifK(const Decimal& product, const Date& date, const Decimal& quantity, Decimal& national, Decimal& origin,
              Decimal& dollars) {
  if (quantity <= 0) {
    PGetCosY(product, "UCOM", date, national, origin, dollars, "XXX", Date());
    return;
  }
  Decimal sumN, sumO, sumD;
  coverFromNewestInflows(product, date, quantity, sumN, sumO, sumD);
  national = sumN / quantity;
  origin = sumO / quantity;
  dollars = sumD / quantity;
}

void PGetCosY(const Decimal& product, const std::string& criterion, const Date& date, Decimal& national,
              Decimal& origin, Decimal& dollars, const std::string& skipSystem, const Date& skipDate) {
  const bool imports = startsWith(criterion, "URUT");
  const bool lastPurchase = imports || startsWith(criterion, "UCOM");
  national = origin = dollars = 0;
  if (startsWith(criterion, "FIFO")) {
    PGetCosFifo(product, date, national, origin, dollars);
    return;
  }

  auto& pref = db::Default().stmt("PGetCosY:1", "SELECT SPrfAbrDsc FROM SPRF WHERE SPrfCod = 0");
  const bool replay = pref.exec() == db::kOk && pref.s(0) == "X";
  pref.close();
  if (replay) {
    Decimal qty, avgN, avgD, lastN, lastD;
    int packages = 0;
    Date lastDate;
    PCalc2015(date, "", product, qty, packages, avgN, avgD, lastN, lastD, lastDate);
    const int currency = originCurrency(product);
    national = lastPurchase ? lastN : avgN;
    dollars = lastPurchase ? lastD : avgD;
    if (currency == 1)
      origin = national;
    else if (currency == 2)
      origin = dollars;
    else
      common::PXchange(national, 1, currency, date, "<=", origin);
    return;
  }

  // The history scan: newest first, a day's incoming purchases last.
  auto& db = db::Default();
  auto& page = db.stmt("PGetCosY:2",
                       std::string(kHeadLeftOut) +
                           "SELECT M.StkMFech, M.SisCod, M.StkMTipo, M.StkMLogCan, M.StkMCMNPon, M.StkMCMOPon, "
                           "M.StkMCUSPon, M.StkMCMNUCo, M.StkMCMOUCo, M.StkMCUSUCo, T.CarpTipo, " +
                           kHeadCount +
                           " FROM STKMOV M LEFT JOIN TRASIE T ON T.RasiTip = M.StkMTipo AND T.RasiNro = M.StkMNro "
                           "WHERE M.Cod_prod = ? AND M.StkMFech >= ? AND M.StkMFech <= ? AND " +
                           kHeadEnd +
                           " ORDER BY M.StkMFech DESC, M.StkMOriCan, M.SisCod, M.StkMTipo, M.StkMNro, M.StkMCuen, "
                           "M.StkMLin, M.Cod_deposi LIMIT ?");
  auto& day = db.stmt(
      "PGetCosY:3",
      "SELECT M.StkMFech, M.SisCod, M.StkMTipo, M.StkMLogCan, M.StkMCMNPon, M.StkMCMOPon, M.StkMCUSPon, "
      "M.StkMCMNUCo, M.StkMCMOUCo, M.StkMCUSUCo, T.CarpTipo FROM STKMOV M "
      "LEFT JOIN TRASIE T ON T.RasiTip = M.StkMTipo AND T.RasiNro = M.StkMNro "
      "WHERE M.Cod_prod = ? AND M.StkMFech = ? "
      "ORDER BY M.StkMOriCan, M.SisCod, M.StkMTipo, M.StkMNro, M.StkMCuen, M.StkMLin, M.Cod_deposi");
  int counted = 0;
  bool found = false;
  // The three windows read one walk over the whole history, as far as
  // they need it: a window goes over the movements of its days again
  // (its newest day is the oldest of the window before) without reading
  // them again.
  NewestFirst history({page, day, readHistory, true}, product, Date(), date);
  if (ProductCostReads* reads = ProductCostReads::open();
      reads && reads->held().date == date && reads->held().named(product) &&
      reads->held().readHistory() == ProductCostReads::Held::State::kRead)
    history.seed(reads->held().firstPages[product].moves, reads->held().firstPages[product].head);
  // Reads one window [from, to]; `cap` > 0 stops it once the counter passes it.
  auto window = [&](const Date& from, const Date& to, int cap) {
    std::size_t i = 0;
    while (const Move* m = history.at(i)) {
      if (m->date <= to) break;
      ++i;
    }
    for (; const Move* p = history.at(i); ++i) {
      const Move& m = *p;
      if (m.date < from) return;
      if (!(m.date == skipDate && m.system == skipSystem)) {
        if (!lastPurchase) {
          national = m.avgN;
          origin = m.avgO;
          dollars = m.avgD;
        } else {
          const bool purchase = m.system == "COM";
          const bool inflow = m.quantity > 0 && (purchase || startsWith(m.type, "TING"));
          if (inflow && (!imports || purchase || m.folder == "CIMP")) {
            national = m.unitN;
            origin = m.unitO;
            dollars = m.unitD;
          }
        }
        if (national > 0) {
          found = true;
          return;
        }
      }
      ++counted;
      if (cap > 0 && counted > cap) return;
    }
  };
  const Date oneBack = date.addMonths(-1), sixBack = date.addMonths(-6);
  window(oneBack, date, 0);
  // The cost date's own movements that can give no cost were left out of
  // the walk: they come first, leave the costs at 0 and only count, in the
  // first window, which has no cap of its own.
  counted += history.head();
  if (found || counted > 150) return;
  if (national.isZero()) window(sixBack, oneBack, 0);
  if (found || counted > 300) return;
  if (national.isZero()) window(Date(), sixBack, 450);
}

}  // namespace nax::costing
