// Lot activation: a line's pending lot rows become active with the
// movement's date, the lot's totals, its depot stock and the pallet's depot
// follow, and rows recorded in another depot move into the movement's.
#include "stock/lot_activation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/session.h"

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

const Decimal kAspirin(70001000);
const Date kDay = Date::ymd(2024, 3, 5);

class LotActivation : public testing::StockTest {
 protected:
  void lot(const std::string& code) {
    run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, LoteBlts, "
        "LoteStkP, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) VALUES (?, ?, '', '', ?, ?, 0, 0, 0, 0, '', 0, 0, 0)",
        kAspirin, code, Date(), Date());
  }
  void pending(const std::string& system, const std::string& type, int account, int depot, const std::string& lotCode,
               int pallet, const Decimal& qty, int packages, int state = -1) {
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES (?, ?, 10, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
        system, type, account, depot, lotCode, pallet, kAspirin, Date(), qty, packages, state);
  }
  struct LotRow {
    int account, depot, pallet, state;
    Decimal quantity;
    long long packages;
    Date date;
    bool operator==(const LotRow&) const = default;
  };
  std::vector<LotRow> lines(const std::string& lotCode) {
    std::vector<LotRow> v;
    auto& q = db().stmt("StockTest:lots", "SELECT StkMCuen, Cod_deposi, PallNro, StkLStat, StkLCant, StkLBlts, LoteMovFec "
                                "FROM STKLOT WHERE LoteCod = ? ORDER BY StkMCuen, Cod_deposi, PallNro");
    for (int rc = q.exec(lotCode); rc == db::kOk; rc = q.next())
      v.push_back({q.num(0), q.num(1), q.num(2),
                   q.num(3), q.d(4), q.i(5), q.date(6)});
    q.close();
    return v;
  }
  // LoteCant, LoteBlts, LoteStkP, LoteStkB
  std::vector<Decimal> totals(const std::string& lotCode) {
    auto& q = db().stmt("StockTest:totals", "SELECT LoteCant, LoteBlts, LoteStkP, LoteStkB FROM LOTES WHERE LoteCod = ?");
    std::vector<Decimal> v;
    if (q.exec(lotCode) == db::kOk) v = {q.d(0), q.d(1), q.d(2), q.d(3)};
    q.close();
    return v;
  }
  // LoteStkD, LoteStBD of the lot in a depot; empty when it has no row.
  std::vector<Decimal> inDepot(const std::string& lotCode, int depot) {
    auto& q = db().stmt("StockTest:lotdep", "SELECT LoteStkD, LoteStBD FROM LOTDEP WHERE LoteCod = ? AND Cod_deposi = ?");
    std::vector<Decimal> v;
    if (q.exec(lotCode, depot) == db::kOk) v = {q.d(0), q.d(1)};
    q.close();
    return v;
  }
  int palletDepot(int pallet) {
    auto& q = db().stmt("StockTest:pallet", "SELECT PallDepo FROM PALLETS WHERE PallNro = ?");
    int depot = q.exec(pallet) == db::kOk ? q.num(0) : -1;
    q.close();
    return depot;
  }
};

// Account 0 activates every account's rows of the line, any other account
// only its own; sales move the lot's stock and not its bought totals.
TEST_P(LotActivation, AccountsAndTotalsBySystem) {
  struct Case {
    std::string system;
    int account;
    std::vector<LotRow> rows;
    std::vector<Decimal> totals;
  };
  for (const Case& c : {
           Case{"VEN", 0, {{1001, 1, 0, 0, Decimal(-2), -1, kDay}, {1002, 1, 0, 0, Decimal(-3), -1, kDay}},
                {0, 0, -5, -2}},
           Case{"COM", 1001, {{1001, 1, 0, 0, Decimal(-2), -1, kDay}, {1002, 1, 0, -1, Decimal(-3), -1, Date()}},
                {-2, -1, -2, -1}},
       }) {
    run("DELETE FROM STKLOT");
    run("DELETE FROM LOTES");
    run("DELETE FROM LOTDEP");
    lot("L1");
    pending(c.system, "FCCRTA ", 1001, 1, "L1", 0, Decimal(-2), -1);
    pending(c.system, "FCCRTA ", 1002, 1, "L1", 0, Decimal(-3), -1);
    PActLotes(c.system, "FCCRTA ", 10, c.account, 1, 1, Decimal(-5), kDay);
    EXPECT_EQ(lines("L1"), c.rows) << c.system;
    EXPECT_EQ(totals("L1"), c.totals) << c.system;
  }
}

// On a transfer between depots a movement activates only the rows of its
// own sign; the other half waits. On any other type the sign is not looked
// at.
TEST_P(LotActivation, TransferRowsWaitForTheMovementOfTheirSign) {
  lot("L1");
  pending("STK", "TMOV   ", 0, 1, "L1", 0, Decimal(-4), 0);
  pending("STK", "TMOV   ", 0, 2, "L1", 0, Decimal(4), 0);
  PActLotes("STK", "TMOV   ", 10, 0, 1, 1, Decimal(-4), kDay);
  EXPECT_EQ(lines("L1"), (std::vector<LotRow>{{0, 1, 0, 0, Decimal(-4), 0, kDay}, {0, 2, 0, -1, Decimal(4), 0, Date()}}));
  PActLotes("STK", "TMOV   ", 10, 0, 1, 2, Decimal(4), kDay);
  EXPECT_EQ(lines("L1"), (std::vector<LotRow>{{0, 1, 0, 0, Decimal(-4), 0, kDay}, {0, 2, 0, 0, Decimal(4), 0, kDay}}));
  EXPECT_EQ(inDepot("L1", 1), (std::vector<Decimal>{-4, 0}));
  EXPECT_EQ(inDepot("L1", 2), (std::vector<Decimal>{4, 0}));
  EXPECT_EQ(totals("L1"), (std::vector<Decimal>{0, 0, 0, 0}));

  pending("STK", "TMOV   ", 0, 1, "L2", 0, Decimal(0), 0);
  pending("STK", "TMOV   ", 0, 1, "L3", 0, Decimal(1), 0);
  PActLotes("STK", "TMOV   ", 10, 0, 1, 1, Decimal(0), kDay);
  EXPECT_EQ(lines("L2").at(0).state, 0) << "quantity 0 activates the rows of quantity 0";
  EXPECT_EQ(lines("L3").at(0).state, -1);
}

// A positive row on pallet 12 puts the pallet in the movement's depot; a
// negative row or pallet 0 leaves the pallets alone. The first activation
// of a lot in a depot creates its depot row, later ones add to it.
TEST_P(LotActivation, PalletsAndDepotStock) {
  lot("L1");
  run("INSERT INTO PALLETS (PallNro, PallDepo) VALUES (12, 9)");
  run("INSERT INTO PALLETS (PallNro, PallDepo) VALUES (13, 9)");
  pending("COM", "FCOM   ", 77, 4, "L1", 12, Decimal("10.5"), 2);
  pending("COM", "FCOM   ", 77, 4, "L1", 0, Decimal(5), 1);
  PActLotes("COM", "FCOM   ", 10, 77, 1, 4, Decimal("15.5"), kDay);
  EXPECT_EQ(palletDepot(12), 4);
  EXPECT_EQ(inDepot("L1", 4), (std::vector<Decimal>{Decimal("15.5"), 3}));
  EXPECT_EQ(totals("L1"), (std::vector<Decimal>{Decimal("15.5"), 3, Decimal("15.5"), 3}));

  run("DELETE FROM STKLOT");
  pending("VEN", "FCCRTA ", 1001, 4, "L1", 13, Decimal(-1), 0);
  PActLotes("VEN", "FCCRTA ", 10, 1001, 1, 4, Decimal(-1), kDay);
  EXPECT_EQ(palletDepot(13), 9) << "a negative row moves no pallet";
  EXPECT_EQ(inDepot("L1", 4), (std::vector<Decimal>{Decimal("14.5"), 3}));
  EXPECT_EQ(totals("L1"), (std::vector<Decimal>{Decimal("15.5"), 3, Decimal("14.5"), 3}));
}

// A pending row of depot 3 activated by a movement of depot 1 ends as an
// active row of depot 1; when the lot already stands there under the same
// key, its quantity and packages join that row instead of being lost.
// Activating the line again changes nothing.
TEST_P(LotActivation, RowsOfAnotherDepotMoveIntoTheMovementsDepot) {
  lot("L1");
  pending("VEN", "FCCRTA ", 1001, 3, "L1", 7, Decimal(-2), -1);
  pending("VEN", "FCCRTA ", 1001, 3, "L2", 0, Decimal(-1), 0, 0);
  pending("VEN", "FCCRTA ", 1001, 1, "L2", 0, Decimal(-4), -2);
  for (int pass = 0; pass < 2; ++pass) {
    PActLotes("VEN", "FCCRTA ", 10, 1001, 1, 1, Decimal(-6), kDay);
    EXPECT_EQ(lines("L1"), (std::vector<LotRow>{{1001, 1, 7, 0, Decimal(-2), -1, kDay}})) << pass;
    EXPECT_EQ(inDepot("L1", 1), (std::vector<Decimal>{-2, -1})) << pass;
    EXPECT_TRUE(inDepot("L1", 3).empty()) << pass;
    EXPECT_EQ(totals("L1"), (std::vector<Decimal>{0, 0, -2, -1})) << pass;
    EXPECT_EQ(lines("L2"), (std::vector<LotRow>{{1001, 1, 0, 0, Decimal(-4), -2, kDay},
                                                {1001, 3, 0, 0, Decimal(-1), 0, Date()}}))
        << pass << ": an active row of depot 3 stays where it is";
  }
  pending("VEN", "FCCRTA ", 1001, 3, "L1", 7, Decimal(-5), -1, -1);
  PActLotes("VEN", "FCCRTA ", 10, 1001, 1, 1, Decimal(-5), kDay);
  EXPECT_EQ(lines("L1"), (std::vector<LotRow>{{1001, 1, 7, 0, Decimal(-7), -2, kDay}}));
  EXPECT_EQ(inDepot("L1", 1), (std::vector<Decimal>{-7, -2}));
}

// The first LOTDEP row of a lot in a depot, taken by two stations at once:
// the one whose insert meets the other's row adds to it.
TEST_P(LotActivation, TwoStationsShareTheFirstDepotRow) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two writers at once on the server";
  lot("L1");
  pending("VEN", "FCCRTA ", 1001, 1, "L1", 0, Decimal(-2), 0);
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', ?, 11, 1002, 1, 1, 'L1', 0, ?, ?, ?, 0, -1)",
      "FCCRTA ", kAspirin, Date(), Decimal(-3));
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("OTRO01");
  // The other station inserts the depot row and keeps it uncommitted while
  // this station's activation runs; this one's insert waits, meets the
  // duplicate and adds.
  {
    ScopedSession s(other->session);
    auto& ins = other->conn->stmt("StockTest:lotdepInsert", "INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD, LoteStBD) "
                                            "VALUES (?, 'L1', 1, ?, 0)");
    ASSERT_EQ(ins.exec(kAspirin, Decimal(-3)), db::kOk);
  }
  std::thread commitLater([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->commit();
  });
  PActLotes("VEN", "FCCRTA ", 10, 1001, 1, 1, Decimal(-2), kDay);
  commitLater.join();
  EXPECT_EQ(inDepot("L1", 1), (std::vector<Decimal>{-5, 0}));
  EXPECT_EQ(totals("L1"), (std::vector<Decimal>{0, 0, -2, 0}));
}

// Two stations activating lines of one lot: the second waits for the
// first's lock on the lot's totals and adds to what it wrote.
TEST_P(LotActivation, TwoStationsAddToOneLotsTotals) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two writers at once on the server";
  lot("L1");
  pending("COM", "FCOM   ", 77, 1, "L1", 0, Decimal(10), 1);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("OTRO01");
  {
    ScopedSession s(other->session);
    auto& lock = other->conn->stmt("StockTest:lock", "SELECT LoteCant FROM LOTES WHERE LoteCod = 'L1' FOR UPDATE");
    ASSERT_EQ(lock.exec(), db::kOk);
    auto& add = other->conn->stmt("StockTest:add", "UPDATE LOTES SET LoteCant = ?, LoteBlts = 2, LoteStkP = ?, LoteStkB = 2 "
                                         "WHERE LoteCod = 'L1'");
    ASSERT_EQ(add.exec(Decimal(5), Decimal(5)), db::kOk);
  }
  std::thread commitLater([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->commit();
  });
  PActLotes("COM", "FCOM   ", 10, 77, 1, 1, Decimal(10), kDay);
  commitLater.join();
  EXPECT_EQ(totals("L1"), (std::vector<Decimal>{15, 3, 15, 3}));
}

NAX_DB_TEST_SUITE(LotActivation);

}  // namespace
}  // namespace nax::stock
