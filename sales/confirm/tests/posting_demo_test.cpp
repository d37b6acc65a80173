// The demo's documents to post: the invoice of code 1 moves the first
// member's balance and posts a balanced sales entry; the invoice of code 11
// is closed by a cancellation document numbered from the demo's range.
#include "sales/confirm/posting_demo.h"

#include "sales/confirm/auto_cancellation.h"
#include "sales/confirm/customer_balance.h"
#include "sales/confirm/sales_entry.h"
#include "sales/confirm/tests/posting_fixture.h"

namespace nax::sales::confirm {
namespace {

class PostingDemo : public testing::PostingTest {};

TEST_P(PostingDemo, TheDemoInvoicesPostAndCancel) {
  loadDemo(20, testing::kToday);
  ASSERT_EQ(db().commit(), db::kOk);
  for (int number : {kDemoPostedInvoice, kDemoCancelledInvoice, kDemoRefund})
    EXPECT_EQ(head(number == kDemoRefund ? "DEVO" : "FCCR", number).status, -1);
  const auto invoice = head("FCCR", kDemoPostedInvoice);
  const Decimal before = account(invoice.customer).owed;
  run("UPDATE DOCUME SET DocuStatus = 0 WHERE DocuNro IN (?, ?)", kDemoPostedInvoice, kDemoCancelledInvoice);
  ASSERT_EQ(db().commit(), db::kOk);

  PSaldos("FCCR", kDemoPostedInvoice);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(invoice.customer).owed, before + invoice.total);
  EXPECT_EQ(notes("FCCR", kDemoPostedInvoice).size(), 1u);
  PAsiVen2("FCCR", kDemoPostedInvoice);
  const int e = head("FCCR", kDemoPostedInvoice).posted;
  ASSERT_GT(e, 0);
  // The demo's entries merge equal lines (form "R"): its two sales lines
  // on one account become one.
  const auto l = lines(e);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].mn, Decimal(750));
  EXPECT_EQ(l[1].mn, Decimal(915));
  EXPECT_EQ(l[1].text, "PEREZ, MARIA");
  EXPECT_EQ(l[2].mn, Decimal(165));
  expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();

  std::string type;
  int number = 0;
  PCCDO("FCCR", kDemoCancelledInvoice, type, number);
  EXPECT_EQ(type, "CCDO A ");
  EXPECT_GT(number, 0);
  EXPECT_EQ(head("FCCR", kDemoCancelledInvoice).status, 2);
}

NAX_DB_TEST_SUITE(PostingDemo);

}  // namespace
}  // namespace nax::sales::confirm
