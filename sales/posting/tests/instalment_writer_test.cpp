// The instalment and payment rows of a posting: a document's own row (a
// refund's bounded by its total), a payment cut to what the paid document
// owes and dated no earlier than its issue, payments summed on one row,
// the payment booked on the retention run that retained the instalment,
// and the member-capital instalment on the 'PILU' site.
#include "sales/posting/instalment_writer.h"

#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::posting {
namespace {

using testing::Doc;
using testing::Instalment;
using testing::kToday;
using testing::n;

class InstalmentWriter : public testing::PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customer(1001, 0, 0, 0);
    inv.total = 100;
    doc(inv);
    ownInstalment(inv, kToday.addDays(30), 100);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  Decimal pay(const Date& due, const Decimal& amount, const std::string& kind = "   ", int number = 5) {
    Decimal a = amount;
    PVencim(inv.type, inv.number, "PAGO", number, due, a, 0, kind, Date());
    return a;
  }
  Instalment paymentRow() {
    for (const Instalment& v : instalments(inv.type, inv.number))
      if (v.assocType == "PAGO") return v;
    return {};
  }
  Decimal retained(const Date& run, int unit) {
    auto& q = db().stmt("t:retdoc", "SELECT RetDOrig, RetDPrior FROM RETDOC WHERE ReteFEmi = ? AND HabiCod = ?");
    Decimal v = -1;
    if (q.exec(run, unit) == db::kOk) v = q.d(0);
    q.close();
    return v;
  }
  void retention(const Date& run, int unit, const Decimal& rate, const std::string& kind, int currency,
                 const Decimal& asked = 100) {
    this->run("INSERT INTO RETENC (ReteFEmi, HabiCod, ReteCoti) VALUES (?, ?, ?)", run, unit, rate);
    this->run("INSERT INTO RETVEN (ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro, VenRVTip, "
              "VenRMone) VALUES (?, ?, 1001, 'FCCR', 12, ?, 'FCCR', 12, ?, ?)",
              run, unit, kToday.addDays(30), kind, currency);
    this->run("INSERT INTO RETDOC (ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, RetDMonto, RetDPagado, RetDOrig) "
              "VALUES (?, ?, 1001, 'FCCR', 12, ?, 0, 0)",
              run, unit, asked);
  }
  Doc inv;
};

TEST_P(InstalmentWriter, NumberZeroWritesNothing) {
  Decimal a = 10;
  PVencim(inv.type, inv.number, "PAGO", 0, kToday, a, 0, "   ", Date());
  EXPECT_EQ(instalments(inv.type, inv.number).size(), 1u);
}

TEST_P(InstalmentWriter, APaymentIsCutToWhatTheInvoiceOwesAndSummedOnItsRow) {
  EXPECT_EQ(pay(kToday.addDays(30), 60), Decimal(60));
  EXPECT_EQ(pay(kToday.addDays(30), 60), Decimal(40));
  EXPECT_EQ(paymentRow().paid, Decimal(100));
  EXPECT_EQ(instalments(inv.type, inv.number).size(), 2u);
  // Owing nothing now: no row, the amount comes back 0.
  EXPECT_EQ(pay(kToday.addDays(31), 10, "   ", 6), Decimal(0));
  EXPECT_EQ(instalments(inv.type, inv.number).size(), 2u);
}

// Off the 'VRK' site a payment is dated no earlier than the paid document's
// issue; on it, the date passed.
TEST_P(InstalmentWriter, APaymentIsDatedTheLaterOfDueAndIssue) {
  pay(kToday.addDays(-5), 10);
  EXPECT_EQ(paymentRow().due, kToday);
  run("DELETE FROM VENCIM WHERE DocuAsoTip = 'PAGO'");
  siteFlag("VRK");
  pay(kToday.addDays(-5), 10);
  EXPECT_EQ(paymentRow().due, kToday.addDays(-5));
}

// A refund's own row holds a negative paid amount, bounded by its total.
TEST_P(InstalmentWriter, ARefundsOwnRowStaysWithinItsTotal) {
  Doc refund{.type = "DEVO", .number = 3, .total = 80};
  doc(refund);
  for (int i = 0; i < 2; ++i) {
    Decimal a = -50;
    PVencim("DEVO", 3, "DEVO", 3, kToday, a, 0, "   ", Date());
  }
  const auto rows = instalments("DEVO", 3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].owed, Decimal(0));
  EXPECT_EQ(rows[0].paid, Decimal(-80));
  // An ordinary own row grows its owed amount.
  Decimal a = 20;
  PVencim(inv.type, inv.number, inv.type, inv.number, kToday.addDays(30), a, 0, "   ", Date());
  EXPECT_EQ(instalments(inv.type, inv.number)[0].owed, Decimal(120));
}

// A payment against a credit document is written under the document itself.
TEST_P(InstalmentWriter, APaymentAgainstACreditIsWrittenUnderTheDocument) {
  Decimal a = 0;
  PVencim("NCCR", 4, "FCCR", 12, kToday, a, 0, "   ", Date());
  const auto rows = instalments("FCCR", 12);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].assocType, "NCCR");
  EXPECT_EQ(rows[0].paid, Decimal(0));
}

// The payment books on the run that retained the instalment: its type or
// its first and third letters with "$"; dollars at the run's rate; a run
// of habilitation -8 never; one run only.
TEST_P(InstalmentWriter, APaymentBooksOnTheRunThatRetainedTheInstalment) {
  const Date r1 = Date::ymd(2026, 2, 28), r2 = Date::ymd(2026, 3, 5), r3 = Date::ymd(2026, 3, 6);
  retention(r1, -8, 1, "J R", 1);
  retention(r2, 7, n("40.5"), "J R", 2);
  retention(r3, 9, 1, "J R", 1);
  pay(kToday.addDays(30), 10, "JR$");
  EXPECT_EQ(retained(r1, -8), Decimal(0));
  EXPECT_EQ(retained(r2, 7), Decimal(405));
  EXPECT_EQ(retained(r3, 9), Decimal(0));
  pay(kToday.addDays(30), 10, "XYZ", 7);
  EXPECT_EQ(retained(r2, 7), Decimal(405));
  pay(kToday.addDays(30), 10, "J R", 8);
  EXPECT_EQ(retained(r2, 7), Decimal(810));
}

// A receipt applied to an invoice of a member-capital folder posts the
// capital instalment on the 'PILU' site only.
TEST_P(InstalmentWriter, TheCapitalInstalmentIsPostedOnPiluOnly) {
  run("UPDATE DOCUME SET CarpTipo = 'GECT', CarpNro = 1001 WHERE DocuTip = 'FCCR'");
  Doc receipt{.type = "PAGO", .number = 5, .issued = kToday.addDays(-1)};
  doc(receipt);
  ASSERT_EQ(db().commit(), db::kOk);
  pay(kToday.addDays(30), 10);
  EXPECT_TRUE(entries().empty());
  siteFlag("PILU");
  ASSERT_EQ(db().commit(), db::kOk);
  pay(kToday.addDays(30), 10);
  const auto all = entries();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(entry(all[0]).date, kToday.addDays(-1));
}

NAX_DB_TEST_SUITE(InstalmentWriter);

}  // namespace
}  // namespace nax::sales::posting
