// The due dates an invoice is confirmed with: its own rows or one of the
// total, refused until they add up, replaced in one transaction.
#include "purchases/invoicepanel/invoice_due_dates.h"

#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class InvoiceDueDates : public testing::InvoicePanelTest {
 protected:
  const InvoiceKey key{"FCRE", 1, testing::kSupplier};
  void SetUp() override {
    InvoicePanelTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("UPDATE ACREED SET PlazCod = 3");
    doc("FCRE", 1);
    run("UPDATE CDOCUM SET CDocuTotal = ?", Decimal(300));
  }
};

TEST_P(InvoiceDueDates, WithoutRowsOneOfTheTotalIsProposedAndOnlyAMatchingSumIsStored) {
  DueDatePlan plan;
  ASSERT_TRUE(proposeDueDates(key, plan));
  ASSERT_EQ(plan.rows.size(), 1u);
  EXPECT_EQ(plan.rows[0].CDocuFchVt, Date::ymd(2026, 12, 1));
  EXPECT_EQ(plan.rows[0].CDocuMonto, Decimal(300));
  EXPECT_EQ(plan.profile, 3);

  EXPECT_EQ(storeDueDates(key, {{Date::ymd(2027, 1, 1), Decimal(100)}}), kAmountsDifferText);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI"), 0);
  EXPECT_EQ(storeDueDates(key, {{Date::ymd(2027, 1, 1), Decimal("100.50")}, {Date::ymd(2027, 2, 1), Decimal("199.50")}}),
            "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI WHERE CVencTipo = 'CRE' AND CVencPlazC = 3 AND CDocuAsoTi = 'FCRE'"), 2);

  // The stored rows are proposed next time, and replaced whole.
  ASSERT_TRUE(proposeDueDates(key, plan));
  ASSERT_EQ(plan.rows.size(), 2u);
  EXPECT_EQ(plan.rows[1].CDocuMonto, Decimal("199.50"));
  EXPECT_EQ(storeDueDates(key, {{Date::ymd(2027, 3, 1), Decimal(300)}}), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI"), 1);
}

// Two rows of one date are one key: the second fails and the first does
// not stay; a confirmed document and a missing one are refused.
TEST_P(InvoiceDueDates, AFailedWriteLeavesTheRowsAsTheyWereAndConfirmedDocumentsRefuse) {
  ASSERT_EQ(storeDueDates(key, {{Date::ymd(2027, 1, 1), Decimal(300)}}), "");
  EXPECT_NE(storeDueDates(key, {{Date::ymd(2027, 2, 1), Decimal(150)}, {Date::ymd(2027, 2, 1), Decimal(150)}}), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI WHERE CDocuMonto = ?", Decimal(300)), 1);
  run("UPDATE CDOCUM SET CDocuStatu = 0");
  EXPECT_EQ(storeDueDates(key, {{Date::ymd(2027, 1, 1), Decimal(300)}}), kConfirmedText);
  EXPECT_EQ(storeDueDates({"FCRE", 2, testing::kSupplier}, {}), kNoDocumentText);
  DueDatePlan plan;
  EXPECT_FALSE(proposeDueDates({"FCRE", 2, testing::kSupplier}, plan));
}

NAX_DB_TEST_SUITE(InvoiceDueDates);

}  // namespace
}  // namespace nax::purchases::invoicepanel
