// Applications between purchase documents and the automatic cancellation
// of a balance.
#include "purchases/confirm/instalment_payments.h"

#include "platform/testing/db_fixture.h"
#include "purchases/confirm/balance_cancellation.h"

namespace nax::purchases::confirm {
namespace {

class InstalmentPayments : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 12, 1)", nax::testing::kTestStation);
  }
  void doc(const std::string& type, int number, const Date& issued, const char* total, const char* pend = "0",
           int branch = 1, int currency = 1) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuTotal, CDocuPend, "
        "C_NCRF_Des, SucuCod, CDocuMoned) VALUES (?, ?, 3, ?, 0, ?, ?, 0, ?, ?)",
        type, number, issued, Decimal(total), Decimal(pend), branch, currency);
  }
  Decimal credited(const std::string& type, int number) {
    auto& q = db().stmt("test:des", "SELECT C_NCRF_Des FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = 3");
    EXPECT_EQ(q.tryExec(type, number), db::kOk);
    return q.d(0);
  }
  struct Row { std::string type; int number; Date date; std::string assoc; int assocNr; std::string kind;
               Decimal monto, pagad; };
  std::vector<Row> rows() {
    auto& q = db().stmt("test:rows",
                        "SELECT CDocuTip, CDocuNro, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, CDocuPagad "
                        "FROM CVENCI ORDER BY CDocuTip, CDocuNro, CDocuFchVt, CDocuAsoTi, CDocuAsoNr");
    std::vector<Row> out;
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next())
      out.push_back({q.s(0), q.num(1), q.date(2), q.s(3), q.num(4), q.s(5), q.d(6), q.d(7)});
    return out;
  }
};

// NCRF notes add up the share of the invoice's total they credited; the
// same application twice is one row with the sum; a date before the
// invoice moves to its issue date.
TEST_P(InstalmentPayments, CreditNotesAppliedToAnInvoice) {
  const Date issued = Date::ymd(2024, 3, 15);
  doc("FC", 1, issued, "200.00");
  Date when = Date::ymd(2024, 3, 20);
  PCVencim("FC", 1, 3, "NCRF", 7, when, Decimal("50.00"), "");
  EXPECT_EQ(credited("FC", 1), Decimal("25.00"));
  PCVencim("FC", 1, 3, "NCRF", 8, when, Decimal("20.00"), "");
  EXPECT_EQ(credited("FC", 1), Decimal("35.00"));
  PCVencim("FC", 1, 3, "NCRF", 8, when, Decimal("5.00"), "");
  Date early = Date::ymd(2024, 3, 1);
  PCVencim("FC", 1, 3, "PAGO", 9, early, Decimal("10.00"), "ab");
  EXPECT_EQ(early, issued);
  const auto r = rows();
  ASSERT_EQ(r.size(), 3u);
  // In key order: the payment on the invoice's date first.
  EXPECT_EQ(r[0].assoc, "PAGO");
  EXPECT_EQ(r[0].date, issued);
  EXPECT_EQ(r[0].kind, "ab");
  EXPECT_EQ(r[1].assocNr, 7);
  EXPECT_EQ(r[1].pagad, Decimal("50.00"));
  EXPECT_EQ(r[2].assocNr, 8);
  EXPECT_EQ(r[2].pagad, Decimal("25.00"));
  EXPECT_EQ(r[2].monto, Decimal(0));
  db().commit();
}

// An NCRF to an invoice of total 0 adds no percentage (there is no share
// of nothing) and writes its row; to a DC it adds none either.
TEST_P(InstalmentPayments, NoShareOfAZeroTotalOrOfANonInvoice) {
  doc("FC", 2, Date::ymd(2024, 3, 15), "0");
  doc("DC", 3, Date::ymd(2024, 3, 15), "100.00");
  Date when = Date::ymd(2024, 3, 20);
  PCVencim("FC", 2, 3, "NCRF", 7, when, Decimal("10.00"), "");
  PCVencim("DC", 3, 3, "NCRF", 7, when, Decimal("10.00"), "");
  EXPECT_EQ(credited("FC", 2), Decimal(0));
  EXPECT_EQ(credited("DC", 3), Decimal(0));
  EXPECT_EQ(rows().size(), 2u);
}

// A return records its open amount on itself; a payment affected by an
// invoice puts the row on the invoice, dated as passed.
TEST_P(InstalmentPayments, AReturnOnItselfAndANonDebitAffectedDocument) {
  const Date issued = Date::ymd(2024, 3, 15);
  doc("DEVO", 4, issued, "25.00", "25.00");
  Date when = issued;
  PCVencim("DEVO", 4, 3, "DEVO", 4, when, Decimal("-25.00"), " ");
  doc("PAGO", 5, Date::ymd(2024, 4, 1), "50.00");
  Date early = Date::ymd(2024, 1, 1);
  PCVencim("PAGO", 5, 3, "FC", 6, early, Decimal("50.00"), "");
  EXPECT_EQ(early, Date::ymd(2024, 1, 1));
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].type, "DEVO");
  EXPECT_EQ(r[0].assoc, "DEVO");
  EXPECT_EQ(r[0].kind, "");
  EXPECT_EQ(r[0].pagad, Decimal("-25.00"));
  EXPECT_EQ(r[1].type, "FC");
  EXPECT_EQ(r[1].number, 6);
  EXPECT_EQ(r[1].assoc, "PAGO");
  EXPECT_EQ(r[1].date, Date::ymd(2024, 1, 1));
}

// The balance, its CCDO document and the application row, column by
// column, in one commit; a second run does nothing.
TEST_P(InstalmentPayments, AnAutomaticCancellationSettlesWithItsDocument) {
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('CCDO', 3, 17)");
  doc("FC", 10, Date::ymd(2024, 3, 15), "300.00", "120.50", 3, 2);
  PCCCDO("FC", 10, 3);
  PCCCDO("FC", 10, 3);
  auto& h = db().stmt("test:ccdo",
                      "SELECT CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuAfcTi, CDocuAfcNr, CDocuMoned, "
                      "CDocuMerca, CDocuTotal, CDocuPend, CDocuComen, SucuCod, CDocuCrUsu, CDocuVale, CDocuAfcFc, CDocuCrFec "
                      "FROM CDOCUM WHERE CDocuTip = 'CCDO'");
  ASSERT_EQ(h.tryExec(), db::kOk);
  EXPECT_EQ(h.num(0), 18);
  EXPECT_EQ(h.num(1), 3);
  EXPECT_EQ(h.date(2), Date::ymd(2024, 3, 15));
  EXPECT_EQ(h.num(3), 2);
  EXPECT_EQ(h.s(4), "FC");
  EXPECT_EQ(h.num(5), 10);
  EXPECT_EQ(h.num(6), 2);
  EXPECT_EQ(h.d(7), Decimal("120.50"));
  EXPECT_EQ(h.d(8), Decimal("120.50"));
  EXPECT_EQ(h.d(9), Decimal(0));
  EXPECT_EQ(h.s(10), "CANCELACION AUTOMATICA");
  EXPECT_EQ(h.num(11), 3);
  EXPECT_EQ(h.num(12), 0);
  EXPECT_EQ(h.s(13), "");
  EXPECT_EQ(h.date(14), Date());
  EXPECT_EQ(h.timestamp(15), DateTime{}) << "unstamped";
  EXPECT_EQ(h.next(), db::kNoMoreRows);
  auto& c = db().stmt("test:cancelled", "SELECT CDocuPend, CDocuStatu FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = 10");
  ASSERT_EQ(c.tryExec(), db::kOk);
  EXPECT_EQ(c.d(0), Decimal(0));
  EXPECT_EQ(c.num(1), 2);
  const auto r = rows();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].type, "FC");
  EXPECT_EQ(r[0].date, Date::ymd(2024, 3, 15));
  EXPECT_EQ(r[0].assoc, "CCDO");
  EXPECT_EQ(r[0].assocNr, 18);
  EXPECT_EQ(r[0].kind, "");
  EXPECT_EQ(r[0].monto, Decimal(0));
  EXPECT_EQ(r[0].pagad, Decimal("120.50"));
  // All of it committed: a second station sees it.
  auto other = openStation("OTRO01");
  auto& seen = other->conn->stmt("test:seen", "SELECT COUNT(*) FROM CVENCI WHERE CDocuAsoTi = 'CCDO'");
  ASSERT_EQ(seen.tryExec(), db::kOk);
  EXPECT_EQ(seen.num(0), 1);
  EXPECT_TRUE(messages().entries().empty());
}

// Nothing pending, a negative balance, no CCDO numbering, a write that
// fails: the balance stays, and where it should have been settled the
// person is told.
TEST_P(InstalmentPayments, WithoutItsDocumentNoBalanceIsSettled) {
  doc("FC", 20, Date::ymd(2024, 3, 15), "100.00", "0", 3);
  doc("FC", 21, Date::ymd(2024, 3, 15), "100.00", "-5.00", 3);
  doc("FC", 22, Date::ymd(2024, 3, 15), "100.00", "40.00", 4);  // branch 4 has no CCDO numbers
  PCCCDO("FC", 20, 3);
  PCCCDO("FC", 21, 3);
  EXPECT_TRUE(messages().entries().empty());
  PCCCDO("FC", 22, 3);
  EXPECT_TRUE(messages().saw("No se Realizó la Cancelación Automática de FC" + std::string(11, ' ') + "22 Prov.      3"));
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('CCDO', 4, 0)");
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuTotal) VALUES ('CCDO', 1, 3, 0)");
  // Numbers 1 and 2 are taken, so 3 is drawn; its application row is
  // refused, and the balance and the CCDO header go back together.
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuTotal) VALUES ('CCDO', 2, 9, 0)");
  refuseWrites("CVENCI", "INSERT");
  PCCCDO("FC", 22, 3);
  auto& c = db().stmt("test:kept", "SELECT CDocuPend, CDocuStatu FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = ?");
  for (int nr : {20, 21, 22}) {
    ASSERT_EQ(c.tryExec(nr), db::kOk);
    EXPECT_EQ(c.num(1), 0) << nr;
  }
  ASSERT_EQ(c.tryExec(22), db::kOk);
  EXPECT_EQ(c.d(0), Decimal("40.00"));
  auto& n = db().stmt("test:ccdos", "SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'CCDO'");
  ASSERT_EQ(n.tryExec(), db::kOk);
  EXPECT_EQ(n.num(0), 2) << "no CCDO document without its application row";
}

NAX_DB_TEST_SUITE(InstalmentPayments);

}  // namespace
}  // namespace nax::purchases::confirm
