#include "ledger/sales_line_account.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "prices/vat_rate.h"

namespace nax::ledger {
namespace {

struct Candidate {
  int list = 0;
  Decimal account;
  int currency = 0;
  int vatCode = 0;
  bool priced = false;
};

// Products per statement of a SalesAccountReads' reads.
constexpr std::size_t kProductsPerStatement = 64;

SalesAccountReads* openReads = nullptr;

// Runs `head`, one "?" per product and `tail` over `products`, at most
// kProductsPerStatement of them a statement and `leading` bound before
// them, handing each row to `row`; false when a read did not end at its
// last row.
template <class Row>
bool readByProducts(const std::string& id, const std::string& head, const std::string& tail,
                    const std::vector<Decimal>& products, const std::vector<db::Value>& leading, Row row) {
  for (std::size_t from = 0; from < products.size(); from += kProductsPerStatement) {
    const std::size_t n = std::min(kProductsPerStatement, products.size() - from);
    std::string sql = head;
    for (std::size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
    auto& q = db::Default().stmt(id + "/" + std::to_string(n), sql + tail);
    std::vector<db::Value> values = leading;
    values.insert(values.end(), products.begin() + from, products.begin() + from + n);
    int rc = q.execValues(values);
    for (; rc == db::kOk; rc = q.next()) row(q);
    q.close();
    if (rc != db::kNoMoreRows) return false;
  }
  return true;
}

}  // namespace

// What a SalesAccountReads read: per product with a row, its subfamily's
// VAT code and sales account; per product, its ordinary lists in list order.
struct SalesAccountReads::Held {
  struct Subfamily {
    int vatCode = 0;
    Decimal account;
  };
  std::vector<Decimal> products;
  enum class State { kUnread, kRead, kFailed };
  State subfamiliesState = State::kUnread, listsState = State::kUnread;
  std::map<Decimal, Subfamily> subfamilies;
  std::map<Decimal, std::vector<Candidate>> lists;

  bool named(const Decimal& product) const {
    return std::find(products.begin(), products.end(), product) != products.end();
  }

  // PGetIVLI:1's read of all the products.
  State readSubfamilies() {
    if (subfamiliesState != State::kUnread) return subfamiliesState;
    const bool read = readByProducts(
        "SalesAccountReads:1",
        "SELECT P.Cod_prod, S.ProdIva, S.Ven_Imputa FROM PRODUC P LEFT JOIN SUBFAM S "
        "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod IN (",
        ")", products, {}, [&](const db::Statement& q) { subfamilies[q.d(0)] = Subfamily{q.num(1), q.d(2)}; });
    return subfamiliesState = read ? State::kRead : State::kFailed;
  }

  // PGetIVLI:3's read of all the products, each one's lists in list order.
  State readLists() {
    if (listsState != State::kUnread) return listsState;
    for (const Decimal& p : products) lists[p];  // no list: none
    const bool read = readByProducts(
        "SalesAccountReads:2",
        "SELECT P.Cod_prod, P.Cod_lista, P.Lista_impu, L.Cod_moneda, P.Pcod_iva FROM PRODPR P "
        "JOIN LISTA L ON L.Cod_lista = P.Cod_lista WHERE (L.ListaTipo = ? OR L.ListaTipo IS NULL) AND P.Cod_prod IN (",
        ") ORDER BY P.Cod_prod, P.Cod_lista", products, {std::string()}, [&](const db::Statement& q) {
          lists[q.d(0)].push_back(Candidate{.list = q.num(1), .account = q.d(2), .currency = q.num(3),
                                            .vatCode = q.num(4)});
        });
    return listsState = read ? State::kRead : State::kFailed;
  }

  // Whether these reads answer for the subfamily of `product`.
  bool served(const Decimal& product) { return named(product) && readSubfamilies() == State::kRead; }
};

SalesAccountReads::SalesAccountReads(const std::vector<Decimal>& products)
    : held_(std::make_unique<Held>()), outer_(openReads) {
  for (const Decimal& p : products)
    if (!held_->named(p)) held_->products.push_back(p);
  openReads = this;
}

SalesAccountReads::~SalesAccountReads() { openReads = outer_; }

SalesAccountReads* SalesAccountReads::open() { return openReads; }

namespace {

// The product's subfamily of the open SalesAccountReads: false when they
// do not answer for it, else `found` tells whether the product has a row.
bool heldSubfamily(const Decimal& product, bool& found, int& vatCode, Decimal& account) {
  SalesAccountReads* reads = SalesAccountReads::open();
  if (!reads || !reads->held().served(product)) return false;
  const auto& subfamilies = reads->held().subfamilies;
  const auto it = subfamilies.find(product);
  found = it != subfamilies.end();
  if (found) {
    vatCode = it->second.vatCode;
    account = it->second.account;
  }
  return true;
}

// The product's subfamily defaults; false when the product has no row.
bool subfamilyDefaults(const Decimal& product, int& vatCode, Decimal& account) {
  if (bool found = false; heldSubfamily(product, found, vatCode, account)) return found;
  auto& q = db::Default().stmt("PGetIVLI:1",
                               "SELECT S.ProdIva, S.Ven_Imputa FROM PRODUC P LEFT JOIN SUBFAM S "
                               "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  const bool found = q.exec(product) == db::kOk;
  if (found) {
    vatCode = q.num(0);
    account = q.d(1);
  }
  q.close();
  return found;
}

}  // namespace

void PGetIVLI(int priceList, const Decimal& product, int& vatCode, int currency, int /*entryNumber*/,
              Decimal& salesAccount, const Date& date, const Decimal& lineVatPct) {
  auto& db = db::Default();
  if (vatCode == kVatOfTheList) {
    vatCode = 1;
    if (subfamilyDefaults(product, vatCode, salesAccount)) {
      auto& own = db.stmt("PGetIVLI:2", "SELECT Pcod_iva, Lista_impu FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ?");
      if (own.exec(priceList, product) == db::kOk) {
        vatCode = own.num(0);
        salesAccount = own.d(1);
      }
      own.close();
      return;
    }
  }

  // The product's ordinary sale lists; a list priced above 0 at the date
  // earns its point.
  auto& lists = db.stmt("PGetIVLI:3",
                        "SELECT P.Cod_lista, P.Lista_impu, L.Cod_moneda, P.Pcod_iva FROM PRODPR P "
                        "JOIN LISTA L ON L.Cod_lista = P.Cod_lista "
                        "WHERE P.Cod_prod = ? AND (L.ListaTipo = ? OR L.ListaTipo IS NULL) ORDER BY P.Cod_lista");
  auto& price = db.stmt("PGetIVLI:4",
                        "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec <= ? "
                        "ORDER BY Fecha_prec DESC LIMIT 1");
  // The lists as the document's scope read them, or read here.
  std::vector<Candidate> listed;
  SalesAccountReads* reads = SalesAccountReads::open();
  if (reads && reads->held().named(product) && reads->held().readLists() == SalesAccountReads::Held::State::kRead) {
    listed = reads->held().lists[product];
  } else {
    for (int rc = lists.exec(product, std::string()); rc == db::kOk; rc = lists.next())
      listed.push_back(
          Candidate{.list = lists.num(0), .account = lists.d(1), .currency = lists.num(2), .vatCode = lists.num(3)});
    lists.close();
  }
  std::vector<Candidate> candidates;
  bool cancelled = false;
  for (Candidate c : listed) {
    c.priced = price.exec(c.list, product, date) == db::kOk && price.d(0).sign() > 0;
    price.close();
    candidates.push_back(c);
    if (messages().cancelRequested()) {
      cancelled = true;
      break;
    }
  }

  if (candidates.size() == 1) {
    vatCode = candidates[0].vatCode;
    salesAccount = candidates[0].account;
    return;
  }
  // After a cancel only the first candidate is scored.
  const std::size_t scored = cancelled ? std::min<std::size_t>(1, candidates.size()) : candidates.size();
  int best = 0;
  const Candidate* chosen = nullptr;
  for (std::size_t i = 0; i < scored; ++i) {
    const Candidate& c = candidates[i];
    Decimal pct;
    prices::PGetIva(c.vatCode, date, date, pct);
    const int score = (c.list == priceList ? 3 : 0) + (c.currency == currency ? 2 : 0) +
                      (pct == lineVatPct ? 2 : 0) + (c.priced ? 1 : 0);
    if (score > best) {
      best = score;
      chosen = &c;
    }
  }
  if (best == 0) {
    subfamilyDefaults(product, vatCode, salesAccount);
  } else if (best >= 2) {
    vatCode = chosen->vatCode;
    salesAccount = chosen->account;
  }
}

void Pgetvenimp(const Decimal& product, Decimal& salesAccount) {
  int vatCode = 0;
  if (bool found = false; heldSubfamily(product, found, vatCode, salesAccount)) return;
  auto& q = db::Default().stmt("Pgetvenimp:1",
                               "SELECT S.Ven_Imputa FROM PRODUC P LEFT JOIN SUBFAM S "
                               "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (q.exec(product) == db::kOk) salesAccount = q.d(0);
  q.close();
}

}  // namespace nax::ledger
