// The demo's postings: the purchase entry of the invoice and its credit
// note, and the day's cash entry of the capital instalment, each balanced,
// with monthly balances equal to their lines.
#include "ledger/demo_data.h"

#include "ledger/testing/ledger_fixtures.h"

namespace nax::ledger {
namespace {

using testing::n;

class LedgerDemo : public testing::LedgerTest {};

TEST_P(LedgerDemo, PostsThePurchasesAndTheCapitalInstalment) {
  const Date today = Date::ymd(2026, 3, 18);
  loadDemo(20, today);
  ASSERT_EQ(db().commit(), db::kOk);
  const auto all = entries();
  ASSERT_EQ(all.size(), 2u);
  const auto purchases = entry(all[0]);
  EXPECT_EQ(purchases.journal, 4);
  EXPECT_EQ(purchases.date, today);
  EXPECT_EQ(purchases.user, 2) << "posted at the cash desk DEMO02";
  const auto l = lines(all[0]);
  ASSERT_EQ(l.size(), 11u);
  EXPECT_EQ(l[3].account, n("2111.001"));
  EXPECT_EQ(l[3].side, "H");
  EXPECT_EQ(l[3].mn, n("6036"));
  EXPECT_EQ(l[6].text, "Redondeo");
  EXPECT_EQ(l[6].mn, n("0.11"));
  EXPECT_EQ(l[8].side, "D") << "the credit note's supplier line";
  EXPECT_EQ(l[8].mn, n("291"));
  expectTotalsMatchLines(all[0], true);

  const auto cash = entry(all[1]);
  EXPECT_EQ(cash.journal, 2);
  EXPECT_EQ(lines(all[1]).size(), 4u);
  EXPECT_EQ(cash.debitMn, Decimal(3000));
  expectTotalsMatchLines(all[1], true);
  expectBalancesMatchLines();
  EXPECT_TRUE(audit().empty()) << "nothing before the lock date, no line without account";

  auto& q = db().stmt("t:posted", "SELECT COUNT(*) FROM CDOCUM WHERE C_NCRF_Nro = ?");
  ASSERT_EQ(q.exec(all[0]), db::kOk);
  EXPECT_EQ(q.i(0), 2);
  q.close();
}

NAX_DB_TEST_SUITE(LedgerDemo);

}  // namespace
}  // namespace nax::ledger
