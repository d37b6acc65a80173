// What a price costs on the server: 10,000 resolutions by PGetPriz of
// products priced in the asked list, each with a history of dated prices.
// The database is the one NAX_BENCH_PG names (nax-admin init); the
// benchmark writes its own list, products and prices there the first time.
#include <benchmark/benchmark.h>

#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "prices/price_resolution.h"

using namespace nax;

namespace {

constexpr int kList = 990001;
constexpr long long kFirstProduct = 990000000;
constexpr int kProducts = 10000;
const Date kDay = Date::ymd(2024, 5, 20);

using nax::testing::must;

void prepare(db::Connection& db) {
  auto& have = db.stmt("bench:have", "SELECT COUNT(*) FROM LISTA WHERE Cod_lista = ?");
  must(have.exec(kList), "read");
  const bool ready = have.i(0) > 0;
  have.close();
  if (ready) return;
  must(db.stmt("bench:list", "INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (?, ' ', 1, 0)")
           .exec(kList),
       "list");
  auto& prod = db.stmt("bench:prod", "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'BENCH')");
  auto& entry = db.stmt("bench:entry", "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (?, ?, 1)");
  auto& dated = db.stmt("bench:dated",
                        "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (?, ?, ?, ?)");
  for (int i = 0; i < kProducts; ++i) {
    const Decimal p(kFirstProduct + i * 1000LL);
    must(prod.exec(p), "product");
    must(entry.exec(kList, p), "entry");
    // Twelve monthly prices, two of them after the day asked.
    for (int m = 0; m < 12; ++m) must(dated.exec(kList, p, kDay.addMonths(m - 10), Decimal(100 + m)), "price");
  }
  must(db.commit(), "commit");
}

void BM_PGetPriz10000Products(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  for (auto _ : state) {
    Decimal total;
    for (int i = 0; i < kProducts; ++i) {
      int currency = 1;
      Decimal price = 0;
      prices::PGetPriz(kList, Decimal(kFirstProduct + i * 1000LL), currency, kDay, "NO", Date(), 0, price);
      total += price;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PGetPriz10000Products)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
