// The costing's demo rows answer the worked figures: the criterion in
// force, the oil's replacement value, the dairy's hour and the cheese made
// of milk and butter (itself made of milk) with its curdling.
#include <gtest/gtest.h>

#include "common/account_currency.h"
#include "costing/labour_hour.h"
#include "costing/movement_costs.h"
#include "costing/production_cost.h"
#include "costing/unit_cost.h"
#include "platform/testing/db_fixture.h"

namespace nax::costing {
namespace {

const Decimal kOil(10003000), kMilk(10101000), kCheese(10102000), kButter(10103000);

class DemoCosting : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{today, 10, 0, 0, 0});
    loadDemo(20, today);
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  const Date today = Date::ymd(2025, 3, 10);
};

TEST_P(DemoCosting, TheWorkedFiguresComeFromTheDemo) {
  std::string criterion = "    ";
  common::PGetCrit(criterion);
  EXPECT_EQ(criterion, "POND");

  Decimal n, o, d;
  PGetCosZ(kOil, "VREP", 0, today, n, o, d, "N", Date());
  EXPECT_EQ(n, Decimal("101.25"));

  // February: 38,400 + 2,320 and 36,000 - 1,200 over 240 + 240 - 8 hours.
  Decimal hour;
  PValHora(1, 10, hour);
  EXPECT_EQ(hour, Decimal(160));

  Decimal milk, mo, md;
  PGetCosY(kMilk, "UCOM", today, milk, mo, md, "XXX", Date());
  ASSERT_GT(milk, 0);
  PGetCosZ(kButter, "PROD", 0, today, n, o, d, "N", Date());
  EXPECT_EQ(n, milk * 4 * Decimal("0.95"));
  // Ten litres, a tenth of a butter pack, and 0.075 hours at 160.00 + 20%.
  PGetCosZ(kCheese, "PROD", 0, today, n, o, d, "S", Date());
  EXPECT_EQ(n, milk * 10 + milk * Decimal("0.38") + Decimal("14.4"));
}

NAX_DB_TEST_SUITE(DemoCosting);

}  // namespace
}  // namespace nax::costing
