// What the carry-over of a changed sales account costs on the server: a
// subfamily of 2,000 products, each in three price lists with the old
// account, every row changed at each run (the runs swap two accounts). One
// locking statement lists the subfamily's rows and one updates each
// changed row.
// The database is the one NAX_BENCH_PG names (nax-admin init); the
// benchmark writes its own products there the first time.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/testing/bench_database.h"
#include "products/selection/price_list_account.h"

using namespace nax;

namespace {

constexpr int kProducts = 2000;
constexpr int kFamily = 88, kSubfamily = 1;
constexpr long long kFirst = 88000000000LL;
const Decimal kAccountA("4111.088"), kAccountB("4111.089");

using nax::testing::must;

void prepare(db::Connection& db) {
  auto& have = db.stmt("SelectionBench:have", "SELECT COUNT(*) FROM PRODUC WHERE Cod_famili = ? AND SFamCod = ?");
  must(have.exec(kFamily, kSubfamily), "read");
  const bool ready = have.i(0) == kProducts;
  have.close();
  if (ready) {
    // A run cut short may have left some rows on the other account.
    must(db.stmt("SelectionBench:reset", "UPDATE PRODPR SET Lista_impu = ? WHERE Cod_prod >= ? AND Cod_prod < ?")
             .exec(kAccountA, Decimal(kFirst), Decimal(kFirst + kProducts)),
         "reset");
    db.commit();
    return;
  }
  db::BulkLoad load(db, 4000, db::BulkLoad::Order::ByStatement);
  for (int i = 0; i < kProducts; ++i) {
    db::loadRow(db, "SelectionBench:prod", "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, 'BENCH', ?, ?)",
                Decimal(kFirst + i), kFamily, kSubfamily);
    for (int list = 1; list <= 3; ++list)
      db::loadRow(db, "SelectionBench:price", "INSERT INTO PRODPR (Cod_lista, Cod_prod, Lista_impu) VALUES (?, ?, ?)",
                  list, Decimal(kFirst + i), kAccountA);
  }
  load.finish();
  for (const char* table : {"PRODUC", "PRODPR"}) must(db.execDirect(std::string("ANALYZE ") + table), "analyze");
}

void BM_PImpuPr2000ProductsThreeLists(benchmark::State& state) {
  if (nax::testing::noBenchDatabase(state, prepare)) return;
  auto* b = nax::testing::benchDatabase(prepare);
  const long long start = b->conn->statementCount();
  bool toB = true;
  for (auto _ : state) {
    b->messages.queueChoice(Messages::Choice::Yes);
    if (toB) products::selection::PImpuPr(kFamily, kSubfamily, kAccountA, kAccountB);
    else products::selection::PImpuPr(kFamily, kSubfamily, kAccountB, kAccountA);
    toB = !toB;
  }
  state.counters["statements"] = static_cast<double>(b->conn->statementCount() - start) /
                                 static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PImpuPr2000ProductsThreeLists)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
BENCHMARK_MAIN();
