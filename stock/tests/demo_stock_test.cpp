// The demo world's stock: the movements of its sales lines, written by the
// movement writer, reach the sales line report with their costs, lots and
// pallets; the crates lent with the beer are held by the customers.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "sales/viewer/line_report.h"
#include "stock/stock_readers.h"

namespace nax::stock {
namespace {

const Date kToday = Date::ymd(2025, 3, 10);

class DemoStock : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    loadDemo(30, kToday);
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

TEST_P(DemoStock, APharmacyLineShowsItsMovementCostsLotsAndPallet) {
  // The newest pharmacy invoice line, as docs/demo.md finds it.
  auto& q = db().stmt("StockTest:pharmacy",
                      "SELECT L.DocuTip, L.DocuNro, L.DocuNroLin FROM DOCULI L JOIN DOCUME D ON D.DocuTip = L.DocuTip "
                      "AND D.DocuNro = L.DocuNro WHERE L.DocuTip = ? "
                      "AND L.Cod_prod >= 70001000 AND L.Cod_prod < 70100000 ORDER BY D.DocuFchEmi DESC, L.DocuNro DESC");
  ASSERT_EQ(q.exec("FCCRTA "), db::kOk) << "the demo sold at the pharmacy";
  const std::string type = q.s(0) + std::string(7 - q.s(0).size(), ' ');
  const int number = q.num(1), line = q.num(2);
  q.close();
  sales::viewer::LineInfo info = sales::viewer::gatherLineInfo(type, number, line);
  ASSERT_TRUE(info.found);
  ASSERT_TRUE(info.stock) << "the line's movement";
  EXPECT_EQ(info.stock->quantity, info.LogCantida);
  EXPECT_TRUE(info.lotsManaged);
  ASSERT_EQ(info.lots.size(), 1u);
  EXPECT_NE(info.lots[0].pallet, 0) << "the lot came on a pallet";

  auto& p = db().stmt("StockTest:pallet", "SELECT PallDepo FROM PALLETS WHERE PallNro = ?");
  ASSERT_EQ(p.exec(info.lots[0].pallet), db::kOk);
  EXPECT_EQ(p.i(0), info.Cod_deposi) << "the pallet stands in the depot the lot was received into";
  p.close();

  // Its unit cost is the one of the receipt it was sold from.
  auto& c = db().stmt("StockTest:cost", "SELECT StkMCMNUCo FROM STKMOV WHERE SisCod = 'COM' AND Cod_prod = ? "
                                "AND Cod_deposi = ? ORDER BY StkMFech");
  ASSERT_EQ(c.exec(info.Cod_prod, info.Cod_deposi), db::kOk);
  const Decimal opening = c.d(0);
  c.close();
  EXPECT_GT(info.stock->costs.lastNational, Decimal(0));
  EXPECT_GE(info.stock->costs.lastNational, opening);
}

// What the customers hold of the crates is what went out with the beer,
// less what came back; the general inventory starts the stock readers.
TEST_P(DemoStock, CratesHeldByCustomersAndTheInventoryCount) {
  auto& held = db().stmt("StockTest:held", "SELECT SUM(StkMBltCan) FROM STKMOV WHERE SisCod = 'TRA' AND StkMCDif = 'C'");
  auto& out = db().stmt("StockTest:out", "SELECT SUM(StkMLogCan) FROM STKMOV WHERE SisCod = 'VEN' AND Cod_prod = 20109000");
  ASSERT_EQ(held.exec(), db::kOk);
  ASSERT_EQ(out.exec(), db::kOk);
  EXPECT_GT(held.d(0), Decimal(0));
  EXPECT_EQ(held.d(0), -out.d(0));
  held.close();
  out.close();

  Date inventory;
  PGetUIFF(0, kToday, inventory);
  EXPECT_EQ(inventory, kToday.addMonths(-6).monthEnd());
  // The stock today counted from the inventory agrees with every movement
  // of the depots summed from the start.
  const Decimal rice(10001000);
  Decimal fromInventory, fromStart;
  int packages = 0;
  PStkProd(kToday, 1, 999, rice, fromInventory, packages);
  auto& all = db().stmt("StockTest:all", "SELECT SUM(StkMLogCan) FROM STKMOV WHERE Cod_prod = ? AND Cod_deposi > 0");
  ASSERT_EQ(all.exec(rice), db::kOk);
  fromStart = all.d(0);
  all.close();
  EXPECT_EQ(fromInventory, fromStart);
}

NAX_DB_TEST_SUITE(DemoStock);

}  // namespace
}  // namespace nax::stock
