// The demo's prices as docs/demo.md names them: what list 1 resolves today,
// the associated list, the dollar list, the frozen wholesale price and the
// product without price.
#include <string>

#include "platform/testing/db_fixture.h"
#include "prices/price_resolution.h"
#include "prices/wholesale_freeze.h"

namespace nax::prices {
namespace {

class DemoPrices : public nax::testing::DbTest {};

TEST_P(DemoPrices, TheDemoListsResolve) {
  const Date today = Date::ymd(2024, 5, 20);
  loadDemo(20, today);
  struct Case {
    int list;
    long long product;
    int currency;
    Date on;
    const char* expected;
  };
  for (const Case& c : {Case{1, 10001000, 1, today, "68"}, Case{1, 10001000, 1, today.addDays(10), "72"},
                        Case{1, 10001000, 1, today.addDays(-100), "61"}, Case{1, 10004000, 1, today, "45"},
                        Case{3, 20101000, 2, today, "7.25"}, Case{100040, 10001000, 1, today, "0"},
                        Case{1, 30002000, 1, today, "0"}}) {
    int currency = c.currency;
    Decimal price = 0;
    PGetPriz(c.list, Decimal(c.product), currency, c.on, "NO", Date(), 0, price);
    EXPECT_EQ(price, Decimal(c.expected)) << c.list << " " << c.product << " " << c.on;
  }
  Date end;
  std::string frozen;
  PPrecBloq(Decimal(10001000), today, end, frozen);
  EXPECT_EQ(frozen, "S");
  EXPECT_EQ(end, today.addDays(5));
}

NAX_DB_TEST_SUITE(DemoPrices);

}  // namespace
}  // namespace nax::prices
