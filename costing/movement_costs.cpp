#include "costing/movement_costs.h"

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

// Takes `quantity` from the newest inflows (purchases, intakes) on or
// before `date` and adds portion x unit cost to the three sums. Only the
// movements that bring stock in are read: the outflows between them take
// nothing.
void coverFromNewestInflows(const Decimal& product, const Date& date, const Decimal& quantity, Decimal& sumN,
                            Decimal& sumO, Decimal& sumD) {
  auto& q = db::Default().stmt("PGetCosFifo:1",
                               "SELECT SisCod, StkMTipo, StkMLogCan, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo FROM STKMOV "
                               "WHERE Cod_prod = ? AND StkMFech <= ? AND StkMLogCan > 0 "
                               "ORDER BY StkMFech DESC, StkMOriCan LIMIT ? OFFSET ?");
  Decimal left = quantity;
  for (int offset = 0, page = kFirstPage; left > 0; offset += page, page *= 2) {
    int rows = 0;
    for (int rc = q.exec(product, date, page, offset); rc == db::kOk && left > 0; rc = q.next()) {
      ++rows;
      const Decimal in = q.d(2);
      if (!(q.s(0) == "COM" || startsWith(q.s(1), "TING"))) continue;
      const Decimal portion = left <= in ? left : in;
      sumN += portion * q.d(3);
      sumO += portion * q.d(4);
      sumD += portion * q.d(5);
      left -= portion;
    }
    q.close();
    if (rows < page) break;
  }
}

}  // namespace

int originCurrency(const Decimal& product) {
  Decimal account;
  auto& q = db::Default().stmt("originCurrency:1",
                               "SELECT S.Com_imputa FROM PRODUC P LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili "
                               "AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (q.exec(product) == db::kOk) account = q.d(0);
  q.close();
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
  auto& q = db::Default().stmt(
      "PGetCosY:2",
      "SELECT M.StkMFech, M.SisCod, M.StkMTipo, M.StkMLogCan, M.StkMCMNPon, M.StkMCMOPon, M.StkMCUSPon, "
      "M.StkMCMNUCo, M.StkMCMOUCo, M.StkMCUSUCo, T.CarpTipo FROM STKMOV M "
      "LEFT JOIN TRASIE T ON T.RasiTip = M.StkMTipo AND T.RasiNro = M.StkMNro "
      "WHERE M.Cod_prod = ? AND M.StkMFech >= ? AND M.StkMFech <= ? "
      "ORDER BY M.StkMFech DESC, M.StkMOriCan LIMIT ? OFFSET ?");
  int counted = 0;
  bool found = false;
  // Reads one window [from, to]; `cap` > 0 stops it once the counter passes it.
  auto window = [&](const Date& from, const Date& to, int cap) {
    for (int offset = 0, page = kFirstPage; !found; offset += page, page *= 2) {
      int rows = 0;
      for (int rc = q.exec(product, from, to, page, offset); rc == db::kOk; rc = q.next()) {
        ++rows;
        const std::string system = q.s(1);
        if (!(q.date(0) == skipDate && system == skipSystem)) {
          if (!lastPurchase) {
            national = q.d(4);
            origin = q.d(5);
            dollars = q.d(6);
          } else {
            const bool purchase = system == "COM";
            const bool inflow = q.d(3) > 0 && (purchase || startsWith(q.s(2), "TING"));
            if (inflow && (!imports || purchase || q.s(10) == "CIMP")) {
              national = q.d(7);
              origin = q.d(8);
              dollars = q.d(9);
            }
          }
          if (national > 0) {
            found = true;
            break;
          }
        }
        ++counted;
        if (cap > 0 && counted > cap) break;
      }
      q.close();
      if (rows < page || (cap > 0 && counted > cap)) break;
    }
  };
  const Date oneBack = date.addMonths(-1), sixBack = date.addMonths(-6);
  window(oneBack, date, 0);
  if (found || counted > 150) return;
  if (national.isZero()) window(sixBack, oneBack, 0);
  if (found || counted > 300) return;
  if (national.isZero()) window(Date(), sixBack, 450);
}

}  // namespace nax::costing
