// Demo rows of the sale prices: list 1 with its associated list 2, a dollar
// list, a supplier's cost list and the wholesale list 50 named in the
// purchase preferences, with a freeze; dated histories with a future
// price, rounding units, label kinds and one product without any price.
#include <string>
#include <vector>

#include "platform/db/demo.h"

namespace nax::prices {

namespace {

struct Priced {
  long long product;
  const char* now;     // list 1 from 90 days back
  const char* before;  // list 1 from 400 days back, "" none
  const char* next;    // list 1 from 10 days ahead, "" none
  int vatCode;         // the rate its sales charge: 1 exempt, 2 minimum, 3 basic
};

// The VAT codes of the demo's rates, as its sales lines charge them.
constexpr int kExempt = 1, kMinimum = 2, kBasic = 3;

}  // namespace

// The product that no list prices: the prompt opens for it.
inline constexpr long long kUnpricedProduct = 30002000;

void demo(demo::Context& ctx) {
  ctx.say("precios");
  struct List { int number; const char* type; int currency; int associated; };
  for (const List& l : std::vector<List>{{1, " ", 1, 2}, {2, " ", 1, 0}, {3, " ", 2, 0}, {50, " ", 1, 0},
                                          {100040, "C", 1, 0}})
    ctx.insert("demo11:1", "INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (?, ?, ?, ?)",
               l.number, l.type, l.currency, l.associated);
  // Pesos round list amounts to whole units, dollars to five cents.
  ctx.insert("demo11:2", "UPDATE MONEDA SET ListaPreRe = ? WHERE Cod_moneda = ?", Decimal(1), 1);
  ctx.insert("demo11:2", "UPDATE MONEDA SET ListaPreRe = ? WHERE Cod_moneda = ?", Decimal("0.05"), 2);
  ctx.insert("demo11:3", "UPDATE PREFCO SET CPrefListM = 50 WHERE CPrefCod = 0");

  // A list row names the VAT code of the rate the product's sales charge:
  // the journal entry posts the VAT of a line under it.
  auto entry = [&](int list, long long product, int units, int vatCode) {
    ctx.insert("demo11:4",
               "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, PromAble, Precio_vig, VigFecha, "
               "VigPromo, PromoPct, Lista_impu, CodCaPro, Cod_imesi, Upre_imesi, PrecioMapa) "
               "VALUES (?, ?, ?, ?, 'N', 0, ?, 0, 0, 0, 0, 0, 0, 0)",
               list, Decimal(product), units, vatCode, Date());
  };
  auto dated = [&](int list, long long product, const Date& from, const Decimal& price, const Date& frozenTo) {
    ctx.insert("demo11:5",
               "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) VALUES (?, ?, ?, ?, ?)",
               list, Decimal(product), from, price, frozenTo);
  };
  const Date now = ctx.today.addDays(-90), before = ctx.today.addDays(-400), next = ctx.today.addDays(10);
  for (const Priced& p : std::vector<Priced>{{10001000, "68", "61", "72", kMinimum},
                                             {10002000, "59", "", "", kMinimum},
                                             {10003000, "139", "125", "", kMinimum},
                                             {10005000, "229", "199", "239", kMinimum},
                                             {10101000, "42", "", "45", kExempt},
                                             {20102000, "119", "105", "", kBasic},
                                             {30001000, "89", "", "", kBasic}}) {
    entry(1, p.product, 1, p.vatCode);
    if (*p.before) dated(1, p.product, before, Decimal(p.before), Date());
    dated(1, p.product, now, Decimal(p.now), Date());
    if (*p.next) dated(1, p.product, next, Decimal(p.next), Date());
    ctx.insert("demo11:6", "UPDATE PRODPR SET Precio_vig = ?, VigFecha = ? WHERE Cod_lista = 1 AND Cod_prod = ?",
               Decimal(p.now), *p.next ? next : Date(), Decimal(p.product));
  }
  // Sugar by the dozen in the associated list only: list 1 has no dated
  // price of it, so list 2 answers 540 / 12 = 45.
  entry(2, 10004000, 12, kMinimum);
  dated(2, 10004000, now, Decimal(540), Date());
  // The dollar list and the supplier's cost list.
  entry(3, 20101000, 1, kBasic);
  dated(3, 20101000, now, Decimal("7.25"), Date());
  entry(100040, 10001000, 1, kMinimum);
  dated(100040, 10001000, now, Decimal("48.5"), Date());
  // The wholesale price of rice, frozen until five days ahead.
  entry(50, 10001000, 1, kMinimum);
  dated(50, 10001000, ctx.today.addDays(-5), Decimal(60), ctx.today.addDays(5));

  // Label kinds: with the cash price, without price, none.
  for (auto [product, kind] : std::vector<std::pair<long long, const char*>>{
           {10001000, "P"}, {10005000, "P"}, {10003000, "E"}, {30001000, "N"}, {kUnpricedProduct, "P"}})
    ctx.insert("demo11:7", "UPDATE PRODUC SET DSTK_TIPET = ?, ProdMargen = ? WHERE Cod_prod = ?", kind, Decimal(30),
               Decimal(product));
}

}  // namespace nax::prices
