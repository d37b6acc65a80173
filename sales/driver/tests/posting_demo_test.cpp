// The demo's documents to post, through the confirmation driver as the
// demo guide confirms them: invoice 990011 with code 1 moves member 1001's
// balance and posts a balanced sales entry; invoice 990012 with code 11 is
// also closed by the first cancellation document of the demo's range; the
// refund 990013 with code 1 writes its own row and moves the balance.
#include "sales/posting/posting_demo.h"

#include "platform/print/testing/test_capture.h"
#include "prices/vat_rate.h"
#include "sales/driver/confirm_driver.h"
#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::driver {
namespace {

using posting::kDemoCancelledInvoice;
using posting::kDemoPostedInvoice;
using posting::kDemoRefund;

class PostingDemo : public posting::testing::PostingTest {
 protected:
  int confirm(const std::string& type, int number, int code) {
    int status = head(type, number).status;
    PVPrint(type, number, code, status, "");
    EXPECT_EQ(db().commit(), db::kOk);
    return status;
  }
};

TEST_P(PostingDemo, TheDemoDocumentsConfirmAndPost) {
  loadDemo(20, posting::testing::kToday);
  ASSERT_EQ(db().commit(), db::kOk);
  station(nax::testing::kTestStation, 1, 1);  // ADMIN may confirm paper invoices
  // The demo's invoices have a printer at the branch: their printed
  // representation goes to the preview first.
  print::testing::TestCapture capture;

  const int member = head("FCCR", kDemoPostedInvoice).customer;
  EXPECT_EQ(member, 1001);
  const Decimal owed = account(member).owed, window = account(member).window;
  EXPECT_EQ(confirm("FCCR", kDemoPostedInvoice, 1), 0);
  EXPECT_EQ(account(member).owed, owed + Decimal(915));
  EXPECT_EQ(notes("FCCR", kDemoPostedInvoice).size(), 1u);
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
  EXPECT_LE(account(member).window, window);

  confirm("FCCR", kDemoCancelledInvoice, 11);
  const auto closed = head("FCCR", kDemoCancelledInvoice);
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.pending, Decimal(0));
  EXPECT_GT(closed.posted, 0);
  EXPECT_EQ(head("CCDO A", 1).total, Decimal(915));
  EXPECT_EQ(head("CCDO A", 1).comment, "CANCELACION AUTOMATICA");
  EXPECT_EQ(account(member).owed, owed + Decimal(915));

  confirm("DEVO", kDemoRefund, 1);
  const auto rows = instalments("DEVO", kDemoRefund);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].paid, Decimal(-400));
  EXPECT_EQ(account(member).owed, owed + Decimal(1315));
  EXPECT_EQ(head("DEVO", kDemoRefund).posted, 0);
  EXPECT_EQ(capture->documents().size(), 2u) << "the two invoices";
}

// The demo's documents to post name the VAT code of the rate they carry,
// at that code's rate: the header shows "Impuestos" as code, rate and
// amount (the invoices once named code 1, EXENTO, at 0.00 beside a VAT of
// 165.00); the refund carries no VAT and names no code.
TEST_P(PostingDemo, TheDemoDocumentsNameTheirVatCodeAndRate) {
  loadDemo(20, posting::testing::kToday);
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    const char* type;
    int number, code;
  } cases[] = {{"FCCR", kDemoPostedInvoice, 3}, {"FCCR", kDemoCancelledInvoice, 3}, {"DEVO", kDemoRefund, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    auto& q = db().stmt("t:vatcode", "SELECT DocuCodIva, DocuPorIva, DocuNeto, DocuIva FROM DOCUME "
                                     "WHERE DocuTip = ? AND DocuNro = ?");
    ASSERT_EQ(q.exec(c.type, c.number), db::kOk);
    const int code = q.num(0);
    const Decimal rate = q.d(1), net = q.d(2), vat = q.d(3);
    q.close();
    EXPECT_EQ(code, c.code);
    Decimal codeRate;
    if (code > 0) prices::PGetIva(code, posting::testing::kToday, codeRate);
    EXPECT_EQ(rate, codeRate);
    EXPECT_EQ(vat, (net * rate / Decimal(100)).round(2));
  }
}

NAX_DB_TEST_SUITE(PostingDemo);

}  // namespace
}  // namespace nax::sales::driver
