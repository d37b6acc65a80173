#include "ledger/sales_line_account.h"

#include <vector>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "prices/vat_rate.h"

namespace nax::ledger {
namespace {

// The product's subfamily defaults; false when the product has no row.
bool subfamilyDefaults(const Decimal& product, int& vatCode, Decimal& account) {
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

struct Candidate {
  int list = 0;
  Decimal account;
  int currency = 0;
  int vatCode = 0;
  bool priced = false;
};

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
  std::vector<Candidate> candidates;
  bool cancelled = false;
  for (int rc = lists.exec(product, std::string()); rc == db::kOk; rc = lists.next()) {
    Candidate c;
    c.list = lists.num(0);
    c.account = lists.d(1);
    c.currency = lists.num(2);
    c.vatCode = lists.num(3);
    c.priced = price.exec(c.list, product, date) == db::kOk && price.d(0).sign() > 0;
    price.close();
    candidates.push_back(c);
    if (messages().cancelRequested()) {
      cancelled = true;
      break;
    }
  }
  lists.close();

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
  auto& q = db::Default().stmt("Pgetvenimp:1",
                               "SELECT S.Ven_Imputa FROM PRODUC P LEFT JOIN SUBFAM S "
                               "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (q.exec(product) == db::kOk) salesAccount = q.d(0);
  q.close();
}

}  // namespace nax::ledger
