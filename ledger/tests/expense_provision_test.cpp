// Folder expense provisions: two lines between the expense product's
// purchase account and the item's account for the whole estimate, at the
// folder date's rates, and the item's new provision state.
#include "ledger/expense_provision.h"

#include "ledger/testing/ledger_fixtures.h"
#include "platform/testing/faults.h"

namespace nax::ledger {
namespace {

using testing::n;

const Date kFolderDate = Date::ymd(2026, 2, 20);
const Decimal kPurchase = n("51120"), kItemAccount = n("21560.125");

class ExpenseProvision : public testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dollarRate(Date::ymd(2026, 2, 1), Decimal(40));
    group(1, 1);
    group(2, 2);
    account(kPurchase, 1);
    account(kItemAccount, 2);
    subfamily(51, 1, kPurchase);
    product(n("7001"), "FLETE INTERNACIONAL MARITIMO A DESTINO", 51, 1);
    run("INSERT INTO PRRUBR (CRubCod, CRubProdCo, CRubImpu) VALUES (11, 7001, ?)", kItemAccount);
    folder("CEXP", 8, kFolderDate);
    run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod, CRubPrev, CRubMone, CRubPct) VALUES ('CEXP', 8, 11, ?, 2, ?)",
        Decimal(1000), Decimal(1));
    header(30, Date::ymd(2026, 3, 5), 4, 5, 1, "M");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  Decimal state() {
    auto& q = db().stmt("t:state", "SELECT CRubPct FROM FLDRUB WHERE CarpTipo = 'CEXP' AND CarpNro = 8 AND CRubCod = 11");
    Decimal v = q.exec() == db::kOk ? q.d(0) : Decimal(-1);
    q.close();
    return v;
  }
};

TEST_P(ExpenseProvision, ProvisionsAndReversesTheWholeEstimate) {
  struct Case { const char* option; const char* purchaseSide; const char* itemSide; int state; };
  for (const Case& c : {Case{"A", "H", "D", 2}, Case{"P", "D", "H", 1}, Case{"X", "H", "D", 2}}) {
    run("DELETE FROM LINAST");
    PAsiCProv("CEXP", 8, 11, c.option, 1, 30, "");
    auto l = lines(30);
    ASSERT_EQ(l.size(), 2u) << c.option;
    EXPECT_EQ(l[0].account, kPurchase);
    EXPECT_EQ(l[0].side, c.purchaseSide) << c.option;
    EXPECT_EQ(l[1].account, kItemAccount);
    EXPECT_EQ(l[1].side, c.itemSide) << c.option;
    for (const auto& line : l) {
      EXPECT_EQ(line.mn, Decimal(40000));
      EXPECT_EQ(line.us, Decimal(1000));
      EXPECT_EQ(line.text, "FLETE INTERNACIONAL MARITIMO A");
      EXPECT_EQ(line.voucher, "");
      EXPECT_EQ(line.folderType, "CEXP");
      EXPECT_EQ(line.folderNumber, 8);
      EXPECT_EQ(line.rateDate, Date::ymd(2026, 3, 5)) << "a rate date of another month is the entry's";
    }
    EXPECT_EQ(l[0].me, Decimal(0)) << "a national account";
    EXPECT_EQ(l[1].me, Decimal(1000)) << "the item's own currency on a dollar account";
    EXPECT_EQ(state(), Decimal(c.state)) << c.option;
  }
}

// An estimate in pesos: the dollar amount at the folder date's rate.
TEST_P(ExpenseProvision, AnEstimateInPesos) {
  run("UPDATE FLDRUB SET CRubMone = 1, CRubPrev = ?", Decimal(1000));
  PAsiCProv("CEXP", 8, 11, "A", 1, 30, "");
  auto l = lines(30);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].mn, Decimal(1000));
  EXPECT_EQ(l[0].us, n("25"));
  EXPECT_EQ(l[1].me, n("25"));
}

// Without the folder's item, or with an item account not above 0, nothing
// is posted and the state stays.
TEST_P(ExpenseProvision, NothingWithoutTheItemOrItsAccount) {
  PAsiCProv("CEXP", 8, 12, "A", 1, 30, "");
  PAsiCProv("CEXP", 9, 11, "A", 1, 30, "");
  run("UPDATE PRRUBR SET CRubImpu = 0");
  PAsiCProv("CEXP", 8, 11, "A", 1, 30, "");
  EXPECT_TRUE(lines(30).empty());
  EXPECT_EQ(state(), Decimal(1));
  EXPECT_FALSE(db().inTransaction());
}

// Each lock, write and commit of a provision failing in turn: its two
// lines and the item's new state stand together (a failed line once left
// the other posted, and the item's lock not granted counted as no item),
// and the provision answers which.
TEST_P(ExpenseProvision, EachStepFailingInTurnProvisionsAllOrNothing) {
  int rc = -1;
  auto chain = testing::postingStepsFailing(false);
  chain.prepare = [&] {
    run("DELETE FROM LINAST");
    run("DELETE FROM COSAME");
    run("UPDATE CABAST SET Tmn_debe = 0, Tmn_haber = 0, Tda_debe = 0, Tda_haber = 0, Cult_numer = 0");
    run("UPDATE FLDRUB SET CRubPct = 1");
    ASSERT_EQ(db().commit(), db::kOk);
    rc = -1;
  };
  chain.run = [&] { rc = PAsiCProv("CEXP", 8, 11, "A", 1, 30, ""); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool done = !r.ended && rc == db::kOk;
    if (r.step == 0) { EXPECT_TRUE(done); }
    EXPECT_EQ(lines(30).size(), done ? 2u : 0u);
    EXPECT_EQ(state(), Decimal(done ? 2 : 1));
    expectTotalsMatchLines(30, true);
    expectBalancesMatchLines();
  };
  // The item's lock and write, the header's lock, the lines in one insert,
  // the totals, the balances and the commit.
  EXPECT_GE(failEachStepInTurn(chain), 7);
}

NAX_DB_TEST_SUITE(ExpenseProvision);

}  // namespace
}  // namespace nax::ledger
