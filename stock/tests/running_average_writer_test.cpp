// The writer that keeps the running average: the stock and average before
// a movement at its date, the average after it on the movement and the
// product, and the cases where the average cannot stand (no stock before,
// none after).
#include "stock/running_average_writer.h"

#include <gtest/gtest.h>

#include "stock/tests/stock_fixture.h"

namespace nax::stock {
namespace {

const Decimal kRice(10001000), kService(10002000);
Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

struct Costs {
  Decimal n, o, d;
};

class RunningAverageWriter : public testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    subfamily(10, 1);
    subfamily(10, 2, {.stocked = "N"});
    product({.code = kRice});
    product({.code = kService, .subfamily = 2});
  }
  // Writes a line; costs of 0 ask for the average.
  Costs post(const std::string& system, int number, const Date& date, const Decimal& qty, const Decimal& cost,
             const Decimal& price = Decimal(0), const Decimal& product = kRice, int depot = 1) {
    Costs c{cost, cost, cost};
    PStockN(1, system, "POND", product, price, 1, date, depot, qty, 0, system == "VEN" ? "FCCRTA " : "FCOM   ",
            number, system == "VEN" ? 1001 : 77, c.n, c.o, c.d);
    return c;
  }
  struct ProductRow {
    Decimal stock, avgN, lastN;
    Date last;
  };
  ProductRow row(const Decimal& product = kRice) {
    ProductRow r;
    auto& q = db().stmt("T:prod", "SELECT Stk_prod, Cosmn_prod, Ucomn_prod, ProdUCOMFe FROM PRODUC WHERE Cod_prod = ?");
    if (q.exec(product) == db::kOk) r = {q.d(0), q.d(1), q.d(2), q.date(3)};
    q.close();
    return r;
  }
  struct MovementRow {
    bool found = false;
    Decimal avgN, unitN;
    std::string dif;
    int depot = -1;
  };
  MovementRow movementOf(const std::string& system, int number) {
    MovementRow m;
    auto& q = db().stmt("T:mov", "SELECT StkMCMNPon, StkMCMNUCo, StkMCDif, Cod_deposi FROM STKMOV "
                                 "WHERE SisCod = ? AND StkMNro = ?");
    if (q.exec(system, number) == db::kOk) m = {true, q.d(0), q.d(1), q.s(2), q.num(3)};
    q.close();
    return m;
  }
};

// A first purchase sets the average; a purchase into stock weighs in; a
// sale without costs goes out at the average and hands it back.
TEST_P(RunningAverageWriter, TheAverageRunsWithTheMovements) {
  post("COM", 1, d(2024, 3, 1), Decimal(30), Decimal(10));
  EXPECT_EQ(row().stock, Decimal(30));
  EXPECT_EQ(row().avgN, Decimal(10));
  EXPECT_EQ(movementOf("COM", 1).avgN, Decimal(10));

  post("COM", 2, d(2024, 3, 2), Decimal(10), Decimal(12));
  EXPECT_EQ(row().stock, Decimal(40));
  EXPECT_EQ(row().avgN, Decimal("10.5"));
  EXPECT_EQ(row().lastN, Decimal(12));
  EXPECT_EQ(row().last, d(2024, 3, 2));

  const Costs sale = post("VEN", 3, d(2024, 3, 3), Decimal(-5), Decimal(0));
  EXPECT_EQ(sale.n, Decimal("10.5"));
  EXPECT_EQ(movementOf("VEN", 3).avgN, Decimal("10.5"));
  EXPECT_EQ(movementOf("VEN", 3).unitN, Decimal("10.5"));
  EXPECT_EQ(row().stock, Decimal(35));
  EXPECT_EQ(row().avgN, Decimal("10.5"));
}

// Selling more than the stock leaves no average on the product while the
// movement keeps its unit cost; a purchase into a negative stock gives no
// average either.
TEST_P(RunningAverageWriter, NoAverageWithoutStockOnBothSides) {
  post("COM", 1, d(2024, 3, 1), Decimal(30), Decimal(10));
  post("VEN", 2, d(2024, 3, 2), Decimal(-40), Decimal(0));
  EXPECT_EQ(row().stock, Decimal(-10));
  EXPECT_EQ(row().avgN, Decimal(0));
  EXPECT_EQ(movementOf("VEN", 2).avgN, Decimal(10));
  post("COM", 3, d(2024, 3, 3), Decimal(15), Decimal(12));
  EXPECT_EQ(row().stock, Decimal(5));
  EXPECT_EQ(row().avgN, Decimal(0));
  EXPECT_EQ(movementOf("COM", 3).avgN, Decimal(0));
}

// An inflow dated before the latest one is marked; a product that keeps
// no stock writes no movement but still keeps its last purchase; depot 0
// is written as it comes.
TEST_P(RunningAverageWriter, MarksLateInflowsAndKeepsWhatIsNotStocked) {
  post("COM", 1, d(2024, 3, 10), Decimal(10), Decimal(10));
  post("COM", 2, d(2024, 3, 5), Decimal(10), Decimal(10), Decimal(0), kRice, 0);
  EXPECT_EQ(movementOf("COM", 2).dif, "X");
  EXPECT_EQ(movementOf("COM", 2).depot, 0);
  EXPECT_EQ(movementOf("COM", 1).dif, "");
  EXPECT_EQ(row().last, d(2024, 3, 10));

  run("UPDATE SUBFAM SET CstActua = 'S' WHERE Cod_famili = 10 AND SFamCod = 2");
  post("COM", 3, d(2024, 3, 1), Decimal(4), Decimal(7), Decimal(0), kService);
  EXPECT_FALSE(movementOf("COM", 3).found);
  EXPECT_EQ(row(kService).stock, Decimal(0));
  EXPECT_EQ(row(kService).avgN, Decimal(0));
  EXPECT_EQ(row(kService).lastN, Decimal(7));
}

NAX_DB_TEST_SUITE(RunningAverageWriter);

}  // namespace
}  // namespace nax::stock
