// The stock readers: the last inventory before a date, the stock over a
// range of depots, the latest inflow and the stock counted from a given
// inventory, read from inventories and movements as the writers store them.
#include "stock/stock_readers.h"

#include <gtest/gtest.h>

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

const Decimal kRice(10001000);
Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

class StockReaders : public testing::StockTest {};

// The latest inventory of the depot strictly before the date, whatever
// order the rows were stored in; none leaves the date as it came.
TEST_P(StockReaders, LastInventoryBeforeADate) {
  inventory(d(2023, 6, 30));
  inventory(d(2022, 12, 31));
  inventory(d(2023, 3, 31), 2);
  struct Case {
    int depot;
    Date date, expected;
  };
  for (const Case& c : {Case{0, d(2023, 6, 30), d(2022, 12, 31)}, Case{0, d(2023, 7, 1), d(2023, 6, 30)},
                        Case{0, d(2022, 12, 31), Date()}, Case{2, d(2023, 3, 1), Date()},
                        Case{5, d(2024, 1, 1), Date()}}) {
    Date got;
    PGetUIFF(c.depot, c.date, got);
    EXPECT_EQ(got, c.expected) << c.depot << " " << c.date;
  }
  // An Esc confirmed after the first row keeps the date read so far.
  messages().cancelAfter(0);
  Date got;
  PGetUIFF(0, d(2024, 1, 1), got);
  EXPECT_EQ(got, d(2022, 12, 31));
}

// Stock at a date per depot: each depot's count at the last general
// inventory before the date plus its movements after it; an inventory taken
// on the date itself is not the starting point; depots outside the range
// and outside 1-999 count nothing.
TEST_P(StockReaders, StockOverARangeOfDepots) {
  const Date inv = d(2024, 1, 31);
  inventory(inv);
  inventory(d(2024, 3, 10));
  counted(inv, 0, kRice, Decimal(100), 10);
  counted(inv, 1, kRice, Decimal(60), 6);
  counted(inv, 2, kRice, Decimal(40), 4);
  counted(d(2024, 3, 10), 2, kRice, Decimal(999), 99);  // the date's own inventory: not the start
  movement({.number = 1, .depot = 2, .date = inv, .product = kRice, .quantity = Decimal(7)});  // on the inventory date
  movement({.number = 2, .depot = 2, .date = d(2024, 2, 5), .product = kRice, .quantity = Decimal("12.5"), .packages = 2});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 3, .account = 1001, .depot = 1, .date = d(2024, 3, 10),
            .product = kRice, .quantity = Decimal(-3)});
  movement({.number = 4, .depot = 3, .date = d(2024, 3, 11), .product = kRice, .quantity = Decimal(5)});
  movement({.system = "TRA", .type = "FCCRTA ", .number = 3, .account = 1001, .depot = 0, .date = d(2024, 3, 1),
            .product = kRice, .quantity = Decimal(0), .packages = 9, .key = "-"});
  struct Case {
    Date date;
    int first, last;
    const char* stock;
    int packages;
  };
  for (const Case& c : {
           Case{d(2024, 3, 10), 1, 999, "109.5", 12},  // 60 - 3 + 40 + 12.5
           Case{d(2024, 3, 10), 2, 2, "52.5", 6},
           Case{d(2024, 3, 10), 3, 1, "0", 0},
           // From the next day the inventory of 10 March is the start: its
           // counts stand in for everything before.
           Case{d(2024, 3, 11), 1, 3, "1004", 99},
           Case{d(2024, 3, 11), -5, 5000, "1004", 99},
           Case{d(2024, 1, 15), 1, 999, "0", 0},  // before any inventory: the movements alone
           Case{d(2024, 2, 1), 2, 2, "40", 4},
       }) {
    Decimal stock(-1);
    int packages = -1;
    PStkProd(c.date, c.first, c.last, kRice, stock, packages);
    EXPECT_EQ(stock, Decimal(c.stock)) << c.date << " " << c.first << "-" << c.last;
    EXPECT_EQ(packages, c.packages) << c.date << " " << c.first << "-" << c.last;
  }
}

// Without a general inventory before the date every movement up to the
// date counts.
TEST_P(StockReaders, StockWithoutInventoryCountsEveryMovement) {
  movement({.number = 1, .date = d(2020, 5, 1), .product = kRice, .quantity = Decimal(10)});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 2, .account = 1001, .date = d(2020, 5, 2),
            .product = kRice, .quantity = Decimal("-2.25")});
  movement({.number = 3, .date = d(2020, 5, 3), .product = kRice, .quantity = Decimal(4)});
  Decimal stock;
  int packages = 0;
  PStkProd(d(2020, 5, 2), 1, 999, kRice, stock, packages);
  EXPECT_EQ(stock, Decimal("7.75"));
}

// The newest inflow's date, whatever its system or depot; newest sales
// before it do not count.
TEST_P(StockReaders, LatestInflow) {
  const Decimal oil(10003000), salt(10009000);
  movement({.number = 1, .date = d(2024, 1, 10), .product = kRice, .quantity = Decimal(10)});
  movement({.system = "STI", .type = "INVE   ", .number = 2, .date = d(2024, 2, 1), .product = kRice,
            .quantity = Decimal(1)});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 3, .date = d(2024, 3, 1), .product = kRice,
            .quantity = Decimal(-4)});
  movement({.number = 4, .date = d(2024, 5, 5), .product = oil, .quantity = Decimal(1)});
  movement({.number = 5, .depot = 2, .date = d(2024, 5, 5), .product = oil, .quantity = Decimal(2)});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 6, .date = d(2024, 5, 1), .product = salt,
            .quantity = Decimal(-1)});
  struct Case {
    Decimal product;
    Date expected;
  };
  for (const Case& c : {Case{kRice, d(2024, 2, 1)}, Case{oil, d(2024, 5, 5)}, Case{salt, Date()}}) {
    Date got = d(1999, 1, 1);
    PgetUCOF(c.product, got);
    EXPECT_EQ(got, c.expected) << c.product;
  }
}

// Stock counted from the caller's inventory date with the product's last
// purchase: the depot-0 count plus the movements after the inventory date
// and up to the date, of every depot and system.
TEST_P(StockReaders, StockAtADateFromAGivenInventory) {
  const Date inv = d(2024, 1, 31);
  product({.code = kRice});
  run("UPDATE PRODUC SET ProdUCOMFe = ?, UCOMCant = ?, Ucomn_prod = ?, Ucodo_prod = ? WHERE Cod_prod = ?",
      d(2024, 2, 20), Decimal(30), Decimal("41.25"), Decimal("1.0313"), kRice);
  counted(inv, 0, kRice, Decimal(100), 10);
  counted(inv, 1, kRice, Decimal(55), 5);
  movement({.number = 1, .date = inv, .product = kRice, .quantity = Decimal(7)});
  movement({.number = 2, .depot = 2, .date = d(2024, 2, 20), .product = kRice, .quantity = Decimal(30), .packages = 3});
  movement({.system = "VEN", .type = "FCCRTA ", .number = 3, .account = 1001, .depot = 3, .date = d(2024, 3, 1),
            .product = kRice, .quantity = Decimal("-1.5")});
  movement({.system = "TRA", .type = "FCCRTA ", .number = 3, .account = 1001, .depot = 0, .date = d(2024, 3, 1),
            .product = kRice, .quantity = Decimal(0), .packages = 2, .key = "-"});
  movement({.number = 4, .date = d(2024, 3, 2), .product = kRice, .quantity = Decimal(1000)});
  movement({.number = 5, .date = d(2024, 2, 1), .product = Decimal(99999000), .quantity = Decimal(5)});

  struct Case {
    const char* what;
    Date date, inventory;
    Decimal product;
    std::string computeStock;
    const char* stock;
    int packages;
    bool lastPurchase;
  };
  for (const Case& c : {
           Case{"counted to the date", d(2024, 3, 1), inv, kRice, "", "128.5", 15, true},
           Case{"a date before the inventory", d(2024, 1, 1), inv, kRice, " ", "100", 10, true},
           Case{"no inventory date", d(2024, 3, 1), Date(), kRice, "", "0", 0, false},
           Case{"switch N", d(2024, 3, 1), inv, kRice, "N", "0", 0, true},
           Case{"no depot-0 count", d(2024, 3, 1), d(2024, 2, 10), kRice, "", "28.5", 5, true},
           Case{"a code without product row", d(2024, 3, 1), inv, Decimal(99999000), "", "0", 0, false},
       }) {
    Decimal stock(-1), qty(-1), national(-1), dollars(-1);
    int packages = -1;
    Date last = d(1999, 1, 1);
    PStkProdG(c.date, c.inventory, c.product, stock, packages, last, qty, national, dollars, c.computeStock);
    EXPECT_EQ(stock, Decimal(c.stock)) << c.what;
    EXPECT_EQ(packages, c.packages) << c.what;
    EXPECT_EQ(last, c.lastPurchase ? d(2024, 2, 20) : Date()) << c.what;
    EXPECT_EQ(qty, c.lastPurchase ? Decimal(30) : Decimal(0)) << c.what;
    EXPECT_EQ(national, c.lastPurchase ? Decimal("41.25") : Decimal(0)) << c.what;
    EXPECT_EQ(dollars, c.lastPurchase ? Decimal("1.0313") : Decimal(0)) << c.what;
  }
}

NAX_DB_TEST_SUITE(StockReaders);

}  // namespace
}  // namespace nax::stock
