// The writer that keeps the running average: the stock and average before
// a movement at its date, the average after it on the movement and the
// product, and the cases where the average cannot stand (no stock before,
// none after).
#include "costing/running_average_writer.h"

#include <gtest/gtest.h>

#include "platform/testing/faults.h"
#include "stock/testing/stock_fixture.h"

namespace nax::costing {
namespace {

const Decimal kRice(10001000), kService(10002000);
Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

struct Costs {
  Decimal n, o, d;
};

class RunningAverageWriter : public stock::testing::StockTest {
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
    Decimal unit = price;
    EXPECT_EQ(PStockN(1, system, "POND", product, unit, 1, date, depot, qty, 0, system == "VEN" ? "FCCRTA " : "FCOM   ",
                      number, system == "VEN" ? 1001 : 77, c.n, c.o, c.d),
              db::kOk);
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

// The writer with depot stock keeps the average from the product row.
class DepotStockWriter : public RunningAverageWriter {
 protected:
  void SetUp() override {
    RunningAverageWriter::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{d(2024, 3, 20), 10, 0, 0, 0});
  }
  void TearDown() override {
    Clock::reset();
    RunningAverageWriter::TearDown();
  }
  void holds(const Decimal& product, const char* stock, const char* average) {
    run("UPDATE PRODUC SET Stk_prod = ?, Cosmn_prod = ?, Cosme_prod = ?, Cosdo_prod = ?, Stkmin_pro = 2 "
        "WHERE Cod_prod = ?",
        Decimal(stock), Decimal(average), Decimal(average), Decimal(average), product);
  }
  Costs postC(const std::string& system, const std::string& type, int number, const Date& date, const Decimal& qty,
              const Decimal& cost, const Decimal& price = Decimal(0), const Decimal& product = kRice,
              int depot = 1) {
    Costs c{cost, cost, cost};
    EXPECT_EQ(PStockC(1, system, "FIFO", product, price, 1, date, depot, qty, 0, type, number,
                      system == "VEN" ? 1001 : 77, c.n, c.o, c.d),
              db::kOk);
    return c;
  }
  Decimal depotStock(const Decimal& product, int depot) {
    auto& q = db().stmt("T:dep", "SELECT Stk_deposi, StkDMinimo FROM STKDEP WHERE Cod_prod = ? AND Cod_deposi = ?");
    Decimal v(-999);
    if (q.exec(product, depot) == db::kOk) {
      v = q.d(0);
      EXPECT_EQ(q.d(1), Decimal(2));
    }
    q.close();
    return v;
  }
};

// Purchases weigh into the stored average, or restart it from their cost
// when the stock is not positive; a sale of today at the stored average
// that empties the stock leaves no average and hands back 0.
TEST_P(DepotStockWriter, TheStoredAverageRuns) {
  const Date today = d(2024, 3, 20);
  holds(kRice, "10", "5");
  postC("COM", "FCOM   ", 1, today, Decimal(10), Decimal(7));
  EXPECT_EQ(row().stock, Decimal(20));
  EXPECT_EQ(row().avgN, Decimal(6));
  EXPECT_EQ(row().lastN, Decimal(7));
  EXPECT_EQ(movementOf("COM", 1).unitN, Decimal(7));
  EXPECT_EQ(movementOf("COM", 1).avgN, Decimal(6));

  holds(kRice, "-3", "5");
  postC("COM", "FCOM   ", 2, today, Decimal(5), Decimal(7));
  EXPECT_EQ(row().stock, Decimal(2));
  EXPECT_EQ(row().avgN, Decimal(7));

  holds(kRice, "4", "5");
  const Costs sale = postC("VEN", "FCCRTA ", 3, today, Decimal(-4), Decimal(0));
  EXPECT_EQ(sale.n, Decimal(0));
  EXPECT_EQ(row().avgN, Decimal(0));
  EXPECT_EQ(movementOf("VEN", 3).avgN, Decimal(5));
  EXPECT_EQ(movementOf("VEN", 3).unitN, Decimal(5));
  // The depot row was born with the first posting and added to since.
  EXPECT_EQ(depotStock(kRice, 1), Decimal(11));
  EXPECT_EQ(depotStock(kRice, 3), Decimal(-999));
}

// A sale of yesterday goes out at the history average of its date; a late
// inflow is marked; a transfer in is stored under account 1.
TEST_P(DepotStockWriter, EarlierLinesTakeTheHistory) {
  holds(kRice, "10", "5");
  postC("COM", "FCOM   ", 1, d(2024, 3, 1), Decimal(10), Decimal(8));  // the history's average: 6.5
  holds(kRice, "20", "9");
  postC("VEN", "FCCRTA ", 2, d(2024, 3, 19), Decimal(-2), Decimal(0));
  EXPECT_EQ(movementOf("VEN", 2).unitN, Decimal("6.5"));
  postC("COM", "FCOM   ", 3, d(2024, 2, 1), Decimal(1), Decimal(8), Decimal(0), kRice, 3);
  EXPECT_EQ(movementOf("COM", 3).dif, "X");
  EXPECT_EQ(depotStock(kRice, 3), Decimal(1));
  postC("STK", "TMOV   ", 4, d(2024, 3, 20), Decimal(1), Decimal(8));
  auto& q = db().stmt("T:acc", "SELECT StkMCuen FROM STKMOV WHERE StkMNro = 4");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), 1);
  q.close();
}

// A product that keeps no stock moves as its parent (2 bought at 120.00
// become 24 at 10.00, the average handed back per unit of the product), and one
// that is costed without a parent keeps its averages and last purchase
// but writes no movement and no depot row.
TEST_P(DepotStockWriter, ParentsAndProductsWithoutStock) {
  const Decimal dozen(10003000);
  subfamily(10, 3, {.stocked = "N"});
  product({.code = dozen, .subfamily = 3, .parent = kRice, .factor = Decimal(12)});
  const Costs c = postC("COM", "FCOM   ", 1, d(2024, 3, 20), Decimal(2), Decimal(0), Decimal(120), dozen);
  EXPECT_EQ(row().stock, Decimal(24));
  EXPECT_EQ(row().avgN, Decimal(10));
  EXPECT_EQ(c.n, Decimal(120));
  auto& q = db().stmt("T:par", "SELECT Cod_prod, StkMLogCan, StkMPrec FROM STKMOV WHERE StkMNro = 1");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.d(0), kRice);
  EXPECT_EQ(q.d(1), Decimal(24));
  EXPECT_EQ(q.d(2), Decimal(10));
  q.close();

  holds(kService, "3", "4");
  postC("COM", "FCOM   ", 2, d(2024, 3, 20), Decimal(1), Decimal(8), Decimal(0), kService);
  EXPECT_FALSE(movementOf("COM", 2).found);
  EXPECT_EQ(depotStock(kService, 1), Decimal(-999));
  EXPECT_EQ(row(kService).stock, Decimal(3));
  EXPECT_EQ(row(kService).avgN, Decimal(5));
  EXPECT_EQ(row(kService).lastN, Decimal(8));
}

// A line moved to its parent hands its unit price back in the parent's
// unit, as the movement holds it (it once came back as passed); a line
// that moves itself hands it back as it came.
TEST_P(RunningAverageWriter, AParentLineHandsItsUnitPriceBackInTheParentsUnit) {
  const Decimal dozen(10003000);
  subfamily(10, 3, {.stocked = "N"});
  product({.code = dozen, .subfamily = 3, .parent = kRice, .factor = Decimal(12)});
  struct Case {
    const char* what;
    Decimal product, quantity;
    int packages;
    Decimal price, back;
  } cases[] = {
      {"two dozens by the factor", dozen, Decimal(2), 0, Decimal(120), Decimal(10)},
      {"24 dozens given as 2 packages", dozen, Decimal(24), 2, Decimal(5), Decimal(60)},
      {"a product that moves itself", kRice, Decimal(2), 0, Decimal(7), Decimal(7)},
  };
  int number = 0;
  for (const Case& c : cases) {
    Decimal unit = c.price, n = 1, o = 1, u = 1;
    ASSERT_EQ(PStockN(1, "COM", "POND", c.product, unit, 1, d(2024, 3, 1), 1, c.quantity, c.packages, "FCOM   ",
                      ++number, 77, n, o, u),
              db::kOk);
    EXPECT_EQ(unit, c.back) << c.what;
  }
}

// Each lock and write of a line failing in turn, and each read refused
// (105, 500: a subfamily, a stock sum or a rate left out wrote a stock of 0
// and an average from nothing), the caller committing only a line answered
// 0: the movement and the product's stock and average stand together or
// not at all, the arguments come back as they came from a line that
// failed, and the line written again goes through.
TEST_P(RunningAverageWriter, EachStepOfALineFailingInTurnWritesAllOrNothing) {
  const Decimal kBeans(10004000);
  product({.code = kBeans});
  ASSERT_EQ(db().commit(), db::kOk);
  struct Failing {
    unsigned kinds;
    std::vector<db::Fault> faults;
  };
  const Failing failings[] = {
      {nax::testing::Steps::kWrites | nax::testing::Steps::kLocks | nax::testing::Steps::kCommits,
       {db::Fault::EngineError, db::Fault::MissingTable, db::Fault::LockNotGranted}},
      {nax::testing::Steps::kReads, {db::Fault::MissingTable, db::Fault::Referential}},
  };
  int number = 0;
  int done[2] = {0, 0};  // lines stored, by writer
  for (const Failing& failing : failings) {
    for (const bool depots : {false, true}) {
      SCOPED_TRACE(depots ? "PStockC" : "PStockN");
      const Decimal moved = depots ? kBeans : kRice;
      int rc = -1;
      number += 100;
      Costs back;
      nax::testing::EachStepFailing chain;
      chain.steps.kinds = failing.kinds;
      chain.faults = failing.faults;
      chain.prepare = [&] { ++number, rc = -1; };
      chain.run = [&] {
        Decimal unit = 0;
        back = {0, 0, 0};
        rc = depots ? PStockC(1, "COM", "POND", moved, unit, 1, d(2024, 3, 1), 1, Decimal(10), 0, "FCOM   ", number,
                              77, back.n, back.o, back.d)
                    : PStockN(1, "COM", "POND", moved, unit, 1, d(2024, 3, 1), 1, Decimal(10), 0, "FCOM   ", number,
                              77, back.n, back.o, back.d);
        if (rc == db::kOk) rc = db::Default().commit();
      };
      chain.check = [&](const nax::testing::FaultRound& r) {
        SCOPED_TRACE(r.what());
        const bool ok = !r.ended && rc == db::kOk;
        if (ok) ++done[depots];
        if (r.step == 0 || r.rerun) { EXPECT_TRUE(ok); }
        EXPECT_EQ(movementOf("COM", number).found, ok);
        EXPECT_EQ(row(moved).stock, Decimal(10 * done[depots])) << "the product's stock is that of the movements stored";
        if (!ok && !r.ended) { EXPECT_EQ(back.n, Decimal(0)) << "the costs come back as they came"; }
      };
      chain.rerun = false;  // each run is a line of its own
      // A commit of work given up answers 103: the caller's commit is a step
      // of the run too.
      failEachStepInTurn(chain);
    }
  }
}

NAX_DB_TEST_SUITE(RunningAverageWriter);
NAX_DB_TEST_SUITE(DepotStockWriter);

}  // namespace
}  // namespace nax::costing
