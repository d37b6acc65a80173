// Demo rows of the stock: opening and later purchase receipts of every
// goods product into both depots (the pharmacy's lots arriving on pallets,
// the beer crates lent by the supplier), the stock movement of every demo
// sales line that moved stock, written by the movement writer as the sales
// confirmation would, with the lots the pharmacy lines took, and a general
// inventory six months back.
#include <map>
#include <stdexcept>

#include "platform/core/session.h"
#include "platform/db/demo.h"
#include "stock/movement_writer.h"
#include "road/catalog.h"
#include "road/world.h"

namespace nax::stock {
namespace {

constexpr int kSupplier = 5001;
const std::string kReceipt = "REMI   ";

bool lotKept(const road::catalog::Product& p) { return p.family == 70 && p.sub == 1; }

// The lot of a pharmacy product received on a date: the product's number
// and the receipt's year and month ("001-2506").
std::string lotCode(long long product, const Date& received) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%03lld-%02d%02d", (product / 1000) % 1000, received.year() % 100, received.month());
  return buf;
}

// A third of the products are received again two months ago.
bool restocked(long long product) { return (product / 1000) % 3 == 0; }

// The pallet a pharmacy product arrives on in a depot.
int palletOf(long long product, int depot) { return static_cast<int>(1000 + ((product / 1000) % 1000) * 10 + depot); }

struct Receipt {
  int number;
  Date date;
  int percent;  // the cost as a percentage of the catalogue's net price
  bool everyProduct;
};

}  // namespace

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("stock: recepciones");
  // The movement writer works on the session's connection: the demo's own.
  Session loader;
  loader.connection = &ctx.db;
  HeadlessMessages told;
  loader.messages = &told;
  ScopedSession scope(loader);
  const DollarRates rates = DollarRates::load(ctx.db);

  Date firstSale;
  {
    auto& q = ctx.db.stmt("StockDemo:first", "SELECT MIN(DocuFchEmi) FROM DOCUME");
    if (q.tryExec() == db::kOk) firstSale = q.date(0);
    q.close();
  }
  if (firstSale.empty()) firstSale = ctx.today.addMonths(-18);
  const Date opening = firstSale.addMonths(-1).monthEnd();
  const Date restock = ctx.today.addMonths(-2).monthStart().addDays(2);
  const std::vector<Receipt> receipts = {{1, opening, 62, true}, {2, restock, 68, false}};

  // The dollar rate the receipts were valued at: the newest of their date,
  // or the earliest known when the rates start later.
  Decimal earliestRate;
  {
    auto& q = ctx.db.stmt("StockDemo:rate",
                          "SELECT Imp_cotiz FROM COTIZA WHERE Cod_moneda = 2 AND Imp_cotiz > 0 "
                          "ORDER BY Fecha_coti LIMIT 1");
    if (q.tryExec() == db::kOk) earliestRate = q.d(0);
    q.close();
  }
  auto rateAt = [&](const Date& day) {
    Decimal r = rates.at(day);
    return r.isZero() ? earliestRate : r;
  };

  for (const auto& p : catalog::products())
    if (lotKept(p))
      for (const Receipt& r : receipts)
        if (r.everyProduct || restocked(p.code))
          ctx.insert("StockDemo:lot",
                     "INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, "
                     "LoteBlts, LoteStkP, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) "
                     "VALUES (?, ?, ?, '', ?, ?, 0, 0, 0, 0, '', 0, 0, 0)",
                     Decimal(p.code), lotCode(p.code, r.date), "LOTE " + lotCode(p.code, r.date), r.date,
                     r.date.addMonths(30).monthEnd());

  // Receipts: every goods product into both depots at the opening, a third
  // of them again into depot 1 two months ago at a higher cost.
  for (const Receipt& r : receipts) {
    for (int depot = 1; depot <= 2; ++depot) {
      if (!r.everyProduct && depot == 2) continue;
      int line = 0;
      for (const auto& p : catalog::products()) {
        if (p.family >= 80) continue;
        ++line;
        if (!r.everyProduct && !restocked(p.code)) continue;
        const Decimal vat = catalog::vatRate(p.vat);
        const Decimal net = catalog::dec(p.price) / (Decimal(1) + vat / 100);
        const Decimal cost = (net * Decimal(r.percent) / 100).round(2);
        const Decimal qty = p.weighed ? Decimal(800) : p.family == 50 ? Decimal(120) : Decimal(2400);
        const int number = r.number * 10 + depot;
        if (lotKept(p)) {
          const int pallet = palletOf(p.code, depot);
          ctx.insert("StockDemo:pallet", "INSERT INTO PALLETS (PallNro, PallDepo) VALUES (?, 0)",
                     pallet * 10 + r.number);
          ctx.insert(
              "StockDemo:lotrow",
              "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, "
              "LoteProd, LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('COM', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1)",
              kReceipt, number, kSupplier, line, depot, lotCode(p.code, r.date), pallet * 10 + r.number,
              Decimal(p.code), Date(), qty, 24);
        }
        const Decimal rate = rateAt(r.date);
        Decimal product(p.code), origin;
        Decimal national = p.currency == 2 ? (cost * rate).round(4) : cost;
        Decimal dollars = p.currency == 2 ? cost : rate.isZero() ? Decimal(0) : (cost / rate).round(4);
        if (PStock(line, "COM", "POND", product, cost, p.currency, r.date, depot, qty, lotKept(p) ? 24 : 0, kReceipt,
                   number, kSupplier, national, origin, dollars) != db::kOk)
          throw std::runtime_error("stock: the receipt's movement was not written");
      }
    }
  }
  ctx.commit();

  // The unit costs of each receipt's products, the cost the demo's sales
  // carry from them.
  struct Costs {
    Decimal national, origin, dollars;
  };
  std::map<std::pair<long long, int>, Costs> received;
  {
    auto& q =
        ctx.db.stmt("StockDemo:received",
                    "SELECT Cod_prod, StkMNro, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo FROM STKMOV WHERE SisCod = 'COM' "
                    "AND StkMTipo = ? AND StkMCuen = ?");
    for (int rc = q.tryExec(kReceipt, kSupplier); rc == db::kOk; rc = q.next())
      received[{q.d(0).toInteger(), q.num(1)}] = {q.d(2), q.d(3), q.d(4)};
    q.close();
  }

  // The sales lines that moved stock, as the sales confirmation writes them:
  // an invoice moves its goods out at price 0 (here with the cost of the
  // receipt it was sold from, as the costing would value it), a credit note
  // brings them back at its net price and follows its invoice.
  size_t written = 0;
  forEachMember(ctx, rates, "stock: movimientos de ventas", [&](const MemberWorld& w) {
    std::map<std::pair<std::string, int>, const Docume*> headers;
    for (const auto& d : w.documents) headers[{d.DocuTip, d.DocuNro}] = &d;
    size_t rows = 0;
    for (const Doculi& l : w.lines) {
      if (l.LogCantida <= Decimal(0)) continue;
      auto h = headers.find({l.DocuTip, l.DocuNro});
      if (h == headers.end()) continue;
      const Docume& d = *h->second;
      const bool back = l.DocuTip[0] == 'N';
      const Decimal qty = back ? l.LogCantida : -l.LogCantida;
      const Decimal price = back && !l.DocuCantid.isZero() ? l.DocuNetoLi / l.DocuCantid : Decimal(0);
      const long long code = l.Cod_prod.toInteger();
      const catalog::Product& p = catalog::product(code);
      // Sold from the latest receipt of its depot.
      const bool fromRestock = l.Cod_deposi == 1 && d.DocuFchEmi >= restock && restocked(code);
      const Receipt& r = receipts[fromRestock ? 1 : 0];
      Costs cost;
      if (!back) {
        auto c = received.find({code, r.number * 10 + l.Cod_deposi});
        if (c != received.end()) cost = c->second;
      }
      if (lotKept(p)) {
        ctx.insert(
            "StockDemo:salelot",
            "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, "
            "LoteProd, LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, -1)",
            l.DocuTip, l.DocuNro, d.Nro_deudor, l.DocuNroLin, l.Cod_deposi, lotCode(code, r.date),
            palletOf(code, l.Cod_deposi) * 10 + r.number, Decimal(code), Date(), qty);
        ++rows;
      }
      Decimal product(code);
      if (PStock(l.DocuNroLin, "VEN", l.LogCriteri, product, price, d.DocuMoneda, d.DocuFchEmi, l.Cod_deposi, qty, 0,
                 l.DocuTip, l.DocuNro, d.Nro_deudor, cost.national, cost.origin, cost.dollars) != db::kOk)
        throw std::runtime_error("stock: the sale's movement was not written");
      ++rows;
    }
    written += rows;
    return rows;
  });
  ctx.commit();

  // The general inventory six months back counted what the movements left.
  ctx.say("stock: inventario general");
  const Date counted = ctx.today.addMonths(-6).monthEnd();
  ctx.insert("StockDemo:inventory", "INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)", counted);
  struct Count {
    Decimal quantity;
    long long packages = 0;
  };
  std::map<std::pair<long long, int>, Count> counts;
  auto& q = ctx.db.stmt("StockDemo:count",
                        "SELECT Cod_prod, Cod_deposi, SUM(StkMLogCan), SUM(StkMBltCan) FROM STKMOV WHERE StkMFech <= ? "
                        "AND Cod_deposi > 0 GROUP BY Cod_prod, Cod_deposi");
  for (int rc = q.tryExec(counted); rc == db::kOk; rc = q.next()) {
    const long long code = q.d(0).toInteger();
    const int depot = q.num(1);
    Count& total = counts[{code, 0}];
    total.quantity += q.d(2);
    total.packages += q.d(3).toInteger();
    counts[{code, depot}] = {q.d(2), q.d(3).toInteger()};
  }
  q.close();
  for (const auto& [key, c] : counts) {
    // Valued at the opening receipt's cost, the last purchase before the
    // count.
    auto& u = ctx.db.stmt("StockDemo:cost",
                          "SELECT StkMCMNUCo, StkMCUSUCo FROM STKMOV WHERE SisCod = 'COM' AND StkMTipo = ? "
                          "AND StkMNro = ? AND StkMCuen = ? AND Cod_prod = ?");
    Decimal national, dollars;
    if (u.tryExec(kReceipt, 11, kSupplier, Decimal(key.first)) == db::kOk) national = u.d(0), dollars = u.d(1);
    u.close();
    ctx.insert("StockDemo:counted",
               "INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, "
               "InvFUComMN, InvFUComMC, InvFUComFc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               counted, key.second, Decimal(key.first), c.quantity, c.packages, national, dollars, national, dollars,
               opening);
  }
  ctx.commit();
  ctx.say("stock: " + std::to_string(written) + " movimientos de ventas");
}

}  // namespace nax::stock
