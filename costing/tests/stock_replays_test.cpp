// The replays of stock and weighted-average cost from the last general
// inventory: the running average with its fall back on the last purchase,
// the bounds of the walk by order key, and the per-depot split.
#include "costing/stock_replays.h"

#include <gtest/gtest.h>

#include "costing/tests/costing_fixture.h"

namespace nax::costing {
namespace {

using testing::d;
const Decimal kOil(10003000);

struct Answer {
  Decimal stock;
  int packages = 0;
  Decimal avgN, avgD, lastN, lastD;
  Date lastDate;
};

Answer replay(const Date& date, const std::string& key, const Decimal& product) {
  Answer a;
  PCalc2015(date, key, product, a.stock, a.packages, a.avgN, a.avgD, a.lastN, a.lastD, a.lastDate);
  return a;
}

class StockReplays : public testing::CostingTest {
 protected:
  // Inventory of 10 at 5.00 (dollars 2.50), last purchase 4.00 (2.00); then
  // a sale of 4, a purchase of 6 at 8.00, a return of 2 to the supplier, a
  // sale of 12 and a purchase of 5 at 9.00 on the days after it.
  void workedExample() {
    inventory(d(2024, 1, 31));
    countedAt(d(2024, 1, 31), 0, kOil, Decimal(10), 1, Decimal(5), Decimal("2.5"), Decimal(4), Decimal(2),
              d(2024, 1, 20));
    movement({.system = "VEN", .type = "FCCRTA ", .number = 1, .date = d(2024, 2, 1), .product = kOil,
              .quantity = Decimal(-4), .packages = -1});
    movement({.number = 2, .date = d(2024, 2, 2), .product = kOil, .quantity = Decimal(6), .packages = 1,
              .national = Decimal(8), .dollars = Decimal(4), .origin = Decimal(8)});
    movement({.type = "DVCOM  ", .number = 3, .date = d(2024, 2, 3), .product = kOil, .quantity = Decimal(-2),
              .national = Decimal(8), .dollars = Decimal(4), .origin = Decimal(8)});
    movement({.system = "VEN", .type = "FCCRTA ", .number = 4, .date = d(2024, 2, 4), .product = kOil,
              .quantity = Decimal(-12)});
    movement({.number = 5, .date = d(2024, 2, 5), .product = kOil, .quantity = Decimal(5), .national = Decimal(9),
              .dollars = Decimal("4.5"), .origin = Decimal(9)});
  }
};

// Each movement of the worked example, asked by date and by its own order
// key (an empty date then takes the key's date for the inventory).
TEST_P(StockReplays, TheAverageFollowsTheWorkedExample) {
  workedExample();
  struct Case {
    Date date;
    int number, priority;
    const char *stock, *avg, *last;
    Date lastDate;
  };
  for (const Case& c : {Case{d(2024, 1, 31), 0, 0, "10", "5", "4", d(2024, 1, 20)},
                        Case{d(2024, 2, 1), 1, 4, "6", "5", "4", d(2024, 1, 20)},
                        Case{d(2024, 2, 2), 2, 9, "12", "6.5", "8", d(2024, 2, 2)},
                        Case{d(2024, 2, 3), 3, 8, "10", "6.2", "8", d(2024, 2, 2)},
                        Case{d(2024, 2, 4), 4, 4, "-2", "8", "8", d(2024, 2, 2)},
                        Case{d(2024, 2, 5), 5, 9, "3", "9", "9", d(2024, 2, 5)}}) {
    std::vector<Answer> answers{replay(c.date, "", kOil)};
    if (c.number > 0) answers.push_back(replay(Date(), stock::textOrderKey(c.date, c.priority, c.number, 1), kOil));
    for (const Answer& a : answers) {
      EXPECT_EQ(a.stock, Decimal(c.stock)) << c.date;
      EXPECT_EQ(a.avgN, Decimal(c.avg)) << c.date;
      EXPECT_EQ(a.avgD, Decimal(c.avg) / 2) << c.date;
      EXPECT_EQ(a.lastN, Decimal(c.last)) << c.date;
      EXPECT_EQ(a.lastD, Decimal(c.last) / 2) << c.date;
      EXPECT_EQ(a.lastDate, c.lastDate) << c.date;
    }
  }
  EXPECT_EQ(replay(d(2024, 2, 1), "", kOil).packages, 0);
  EXPECT_EQ(replay(d(2024, 2, 2), "", kOil).packages, 1);
}

// The inventory of the reference date is the answer, with a negative
// average made zero, and that day's movements are not walked; a product
// the inventory did not count starts from zero after the inventory day.
TEST_P(StockReplays, TheInventoryOfTheDayIsTheStart) {
  const Decimal other(10004000);
  inventory(d(2024, 3, 31));
  countedAt(d(2024, 3, 31), 0, kOil, Decimal(7), 0, Decimal(-1), Decimal(3), Decimal(6), Decimal(3), d(2024, 3, 1));
  bought(kOil, d(2024, 3, 31), 1, Decimal(5), Decimal(100));
  bought(other, d(2024, 3, 31), 2, Decimal(5), Decimal(100));
  bought(other, d(2024, 4, 1), 3, Decimal(4), Decimal(10));
  Answer a = replay(d(2024, 3, 31), "", kOil);
  EXPECT_EQ(a.stock, Decimal(7));
  EXPECT_EQ(a.avgN, Decimal(0));
  EXPECT_EQ(a.avgD, Decimal(0));
  EXPECT_EQ(a.lastN, Decimal(6));
  a = replay(d(2024, 4, 1), "", other);
  EXPECT_EQ(a.stock, Decimal(4));
  EXPECT_EQ(a.avgN, Decimal(10));
  // Nothing at all: zeros and no last purchase.
  a = replay(d(2024, 4, 1), "", Decimal(99999000));
  EXPECT_EQ(a.stock, Decimal(0));
  EXPECT_EQ(a.avgN, Decimal(0));
  EXPECT_TRUE(a.lastDate.empty());
}

// A limit key takes in every movement with that very key (two depots of
// one line) and nothing after it; date and key both given look the
// inventory up by the date and end the walk at the key.
TEST_P(StockReplays, ALimitKeyTakesInItsOwnMovements) {
  inventory(d(2024, 1, 31));
  countedAt(d(2024, 1, 31), 0, kOil, Decimal(10), 0, Decimal(5), Decimal(5), Decimal(5), Decimal(5), Date());
  movement({.number = 7, .depot = 1, .date = d(2024, 2, 10), .product = kOil, .quantity = Decimal(5),
            .national = Decimal(8), .dollars = Decimal(8)});
  movement({.number = 7, .depot = 2, .date = d(2024, 2, 10), .product = kOil, .quantity = Decimal(5),
            .national = Decimal(8), .dollars = Decimal(8)});
  bought(kOil, d(2024, 2, 11), 8, Decimal(10), Decimal(20));
  const std::string key = stock::textOrderKey(d(2024, 2, 10), 9, 7, 1);
  for (const Date& date : {Date(), d(2024, 2, 28)}) {
    Answer a = replay(date, key, kOil);
    EXPECT_EQ(a.stock, Decimal(20)) << date;
    EXPECT_EQ(a.avgN, Decimal("6.5")) << date;
  }
}

// A blank order key is walked only when there is no inventory to start
// from; a purchase at zero cost adds stock at no value and is no last
// purchase; a transfer coming in with a cost is never the last purchase.
TEST_P(StockReplays, BlankKeysZeroCostsAndTransfers) {
  bought(kOil, d(2024, 2, 1), 1, Decimal(10), Decimal(6));
  movement({.number = 2, .date = d(2024, 2, 2), .product = kOil, .quantity = Decimal(2), .national = Decimal(30),
            .dollars = Decimal(30), .key = "-"});
  Answer a = replay(d(2024, 2, 28), "", kOil);
  EXPECT_EQ(a.stock, Decimal(12));
  EXPECT_EQ(a.avgN, Decimal(10));  // (2 x 30 + 10 x 6) / 12, the blank key walked first

  movement({.number = 3, .date = d(2024, 3, 1), .product = kOil, .quantity = Decimal(12), .national = Decimal(0),
            .dollars = Decimal(0)});
  a = replay(d(2024, 3, 1), "", kOil);
  EXPECT_EQ(a.stock, Decimal(24));
  EXPECT_EQ(a.avgN, Decimal(5));
  EXPECT_EQ(a.lastN, Decimal(6));
  EXPECT_EQ(a.lastDate, d(2024, 2, 1));

  movement({.system = "STK", .type = "TMOV   ", .number = 4, .date = d(2024, 3, 2), .product = kOil,
            .quantity = Decimal(6), .national = Decimal(50), .dollars = Decimal(50)});
  a = replay(d(2024, 3, 2), "", kOil);
  EXPECT_EQ(a.stock, Decimal(30));
  EXPECT_EQ(a.avgN, Decimal(5));  // valued at the average: (120 + 6 x 5) / 30
  EXPECT_EQ(a.lastN, Decimal(6));

  // From an inventory on, the blank-key movement is no longer walked.
  inventory(d(2024, 1, 31));
  countedAt(d(2024, 1, 31), 0, kOil, Decimal(0), 0, Decimal(0), Decimal(0), Decimal(0), Decimal(0), Date());
  a = replay(d(2024, 2, 28), "", kOil);
  EXPECT_EQ(a.stock, Decimal(10));
  EXPECT_EQ(a.avgN, Decimal(6));
}

// Stock falling to exactly zero: the average is the last purchase, the
// next sale is not valued, and a customer return restarts the value at
// the last purchase.
TEST_P(StockReplays, StockAtZeroRestartsAtTheLastPurchase) {
  bought(kOil, d(2024, 2, 1), 1, Decimal(4), Decimal(10));
  movement({.system = "VEN", .type = "FCCRTA ", .number = 2, .date = d(2024, 2, 2), .product = kOil,
            .quantity = Decimal(-4)});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 3, .date = d(2024, 2, 3), .product = kOil,
            .quantity = Decimal(-1)});
  movement({.system = "VEN", .type = "NCCRTA ", .number = 4, .date = d(2024, 2, 4), .product = kOil,
            .quantity = Decimal(3)});
  Answer a = replay(d(2024, 2, 3), "", kOil);
  EXPECT_EQ(a.stock, Decimal(-1));
  EXPECT_EQ(a.avgN, Decimal(10));
  a = replay(d(2024, 2, 4), "", kOil);
  EXPECT_EQ(a.stock, Decimal(2));
  EXPECT_EQ(a.avgN, Decimal(10));
}

struct DepotAnswer {
  Answer a;
  Decimal lastQty{-7};
  Date inventory;
  nax::array depots = nax::xarray(999, 9);
};

DepotAnswer perDepot(const Date& target, const Date& inventory, const Decimal& product) {
  DepotAnswer r;
  r.inventory = inventory;
  PCalc2018(target, r.inventory, product, r.a.stock, r.a.packages, r.a.avgN, r.a.avgD, r.a.lastN, r.a.lastD,
            r.a.lastDate, r.lastQty, r.depots);
  return r;
}

class DepotReplays : public testing::CostingTest {
 protected:
  void SetUp() override {
    CostingTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')");
    run("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (2, 'SUCURSAL')");
  }
};

// The replay over the depots above 0: the counts per depot, the stock
// at the target recounted by date (a blank key counts in the stock, not
// in the average), depot 0 left out of both.
TEST_P(DepotReplays, TheStockIsSplitByDepot) {
  const Date inv = d(2024, 1, 31);
  inventory(inv);
  countedAt(inv, 0, kOil, Decimal(10), 2, Decimal(5), Decimal(5), Decimal(4), Decimal(4), d(2024, 1, 2));
  countedAt(inv, 1, kOil, Decimal(6), 1, 0, 0, 0, 0, Date());
  countedAt(inv, 2, kOil, Decimal(4), 1, 0, 0, 0, 0, Date());
  movement({.number = 1, .depot = 1, .date = d(2024, 2, 2), .product = kOil, .quantity = Decimal(10), .packages = 2,
            .national = Decimal(8), .dollars = Decimal(8)});
  movement({.number = 2, .depot = 2, .date = d(2024, 2, 3), .product = kOil, .quantity = Decimal(5),
            .national = Decimal(100), .dollars = Decimal(100), .key = "-"});
  movement({.system = "TRA", .type = "FCCRTA ", .number = 3, .depot = 0, .date = d(2024, 2, 4), .product = kOil,
            .quantity = Decimal(50), .national = Decimal(100), .dollars = Decimal(100)});
  movement({.number = 4, .depot = 1, .date = d(2024, 3, 5), .product = kOil, .quantity = Decimal(1)});  // after

  DepotAnswer r = perDepot(d(2024, 2, 29), inv, kOil);
  EXPECT_EQ(r.a.stock, Decimal(25));
  EXPECT_EQ(r.a.packages, 4);
  EXPECT_EQ(r.a.avgN, Decimal("6.5"));  // (10 x 5 + 10 x 8) / 20
  EXPECT_EQ(r.a.lastN, Decimal(8));
  EXPECT_EQ(r.lastQty, Decimal(10));
  struct Cell { int depot, column; const char* value; };
  for (const Cell& c : {Cell{1, 1, "6"}, Cell{1, 2, "1"}, Cell{1, 5, "16"}, Cell{1, 6, "3"}, Cell{2, 1, "4"},
                        Cell{2, 5, "9"}, Cell{2, 6, "1"}, Cell{1, 3, "0"}, Cell{2, 8, "0"}})
    EXPECT_EQ(r.depots.getDecimal(c.depot, c.column), Decimal(c.value)) << c.depot << "/" << c.column;
  EXPECT_EQ(r.depots.getDate(2, 9), inv);
}

// An inventory after the target: no movement is taken and the counts are
// the answer; no inventory at all: the date comes back empty and every
// movement of the depots counts, the last purchase quantity untouched
// when no revaluing inflow is met.
TEST_P(DepotReplays, InventoryAfterTheTargetOrNone) {
  inventory(d(2024, 3, 31));
  countedAt(d(2024, 3, 31), 0, kOil, Decimal(10), 0, Decimal(5), Decimal(5), Decimal(4), Decimal(4), d(2024, 3, 1));
  countedAt(d(2024, 3, 31), 1, kOil, Decimal(10), 0, 0, 0, 0, 0, Date());
  movement({.system = "VEN", .type = "FCCRTA ", .number = 1, .depot = 1, .date = d(2024, 2, 2), .product = kOil,
            .quantity = Decimal(-3)});
  DepotAnswer r = perDepot(d(2024, 2, 29), d(2024, 3, 31), kOil);
  EXPECT_EQ(r.a.stock, Decimal(10));
  EXPECT_EQ(r.a.avgN, Decimal(5));
  EXPECT_EQ(r.a.lastN, Decimal(4));
  EXPECT_EQ(r.lastQty, Decimal(-7));
  EXPECT_EQ(r.depots.getDecimal(1, 5), Decimal(10));

  const Decimal other(10004000);
  Clock::setFixed(DateTime{Date::ymd(2024, 3, 1), 10, 0, 0, 0});
  movement({.number = 2, .depot = 2, .date = d(2024, 2, 2), .product = other, .quantity = Decimal(4),
            .national = Decimal(3), .dollars = Decimal(3)});
  r = perDepot(d(2024, 2, 29), Date(), other);
  Clock::reset();
  EXPECT_TRUE(r.inventory.empty());
  EXPECT_EQ(r.a.stock, Decimal(4));
  EXPECT_EQ(r.a.avgN, Decimal(3));
  EXPECT_EQ(r.lastQty, Decimal(4));
  EXPECT_EQ(r.depots.getDecimal(2, 5), Decimal(4));
  EXPECT_EQ(r.depots.getDecimal(1, 5), Decimal(0));
}

// A depot that the depot table does not list, with movements after the
// inventory, gets its row filled when first touched instead of failing on
// a cell that holds no number, and counts in columns 5 and 6.
TEST_P(DepotReplays, AnUnlistedDepotIsFilledWhenTouched) {
  const Date inv = d(2024, 1, 31);
  inventory(inv);
  countedAt(inv, 0, kOil, Decimal(3), 0, Decimal(5), Decimal(5), Decimal(5), Decimal(5), Date());
  countedAt(inv, 8, kOil, Decimal(3), 0, 0, 0, 0, 0, Date());
  movement({.number = 1, .depot = 7, .date = d(2024, 2, 2), .product = kOil, .quantity = Decimal(4), .packages = 1,
            .national = Decimal(5), .dollars = Decimal(5)});
  movement({.number = 2, .depot = 7, .date = d(2024, 2, 3), .product = kOil, .quantity = Decimal(2)});
  movement({.number = 3, .depot = 8, .date = d(2024, 2, 3), .product = kOil, .quantity = Decimal(1)});
  DepotAnswer r;
  ASSERT_NO_THROW(r = perDepot(d(2024, 2, 29), inv, kOil));
  EXPECT_EQ(r.a.stock, Decimal(10));
  EXPECT_EQ(r.depots.getDecimal(7, 5), Decimal(6));
  EXPECT_EQ(r.depots.getDecimal(7, 6), Decimal(1));
  EXPECT_EQ(r.depots.getDecimal(7, 1), Decimal(0));
  EXPECT_EQ(r.depots.getDate(7, 9), inv);
  EXPECT_EQ(r.depots.getDecimal(8, 1), Decimal(3));
  EXPECT_EQ(r.depots.getDecimal(8, 5), Decimal(4));
  EXPECT_TRUE(nax::xget(r.depots, 9, 5).isFalse());  // untouched rows stay as created
}

NAX_DB_TEST_SUITE(StockReplays);
NAX_DB_TEST_SUITE(DepotReplays);

}  // namespace
}  // namespace nax::costing
