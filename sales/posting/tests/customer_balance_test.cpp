// The customer balance and credit window of a posted document: the side of
// each type, the conversion of foreign-currency documents, the ceiling of
// the window, the member audit line of a window that changes sign, the
// trace note, and a document that moves its customer once.
#include "sales/posting/customer_balance.h"

#include <thread>

#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::posting {
namespace {

using testing::Doc;
using testing::kToday;
using testing::n;

class CustomerBalance : public testing::PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    customer(1001, 1000, 500, 2000);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // An invoice of `total` with one instalment inside the window.
  Doc invoice(const Decimal& total, int number = 12) {
    Doc d{.number = number, .total = total};
    doc(d);
    ownInstalment(d, kToday.addDays(20), total);
    return d;
  }
};

TEST_P(CustomerBalance, AnInvoiceRaisesTheBalanceAndLowersTheWindowWithItsNote) {
  const Doc d = invoice(122);
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(1001).owed, Decimal(1122));
  EXPECT_EQ(account(1001).window, Decimal(378));
  const auto memo = notes("FCCR", 12);
  ASSERT_EQ(memo.size(), 1u);
  EXPECT_EQ(memo[0], "  1001 FCCR         12 G:      1000.00 ->      1122.00  W:       500.00 ->       378.00");
  EXPECT_EQ(memo[0].size(), 87u);
  EXPECT_EQ(account(1001).stamp.date, kToday);
}

// Sides by type: FC, DC and DEV debit; N..., PAG, SEÑ and CCD credit
// (ND included); anything else moves nothing but still stamps the time.
TEST_P(CustomerBalance, EachTypeMovesItsSide) {
  struct Case {
    const char* type;
    Decimal owed, window;
  } cases[] = {
      {"DCCR", 1100, 500},  // a debit without instalments in the window
      {"NDRE", 900, 600},  {"PAGO", 900, 600}, {"CCDO", 900, 600}, {"TICK", 1000, 500},
  };
  int number = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    run("UPDATE DEUDOR SET DeudAdeuda = 1000, DeudWindow = 500, DeudTimeSt = ? WHERE Nro_deudor = 1001",
        DateTime{Date::ymd(2026, 1, 1), 8, 0, 0});
    Doc d{.type = c.type, .number = ++number, .total = 100};
    doc(d);
    PSaldos(d.type, d.number);
    ASSERT_EQ(db().commit(), db::kOk);
    EXPECT_EQ(account(1001).owed, c.owed);
    EXPECT_EQ(account(1001).window, c.window);
    EXPECT_EQ(account(1001).stamp, (DateTime{kToday, 10, 0, 0}));
    EXPECT_EQ(notes(c.type, d.number).size(), 1u);
  }
}

// A credit note in dollars converts its balance credit at the affected
// document's date and its window credit at its own issue date.
TEST_P(CustomerBalance, ADollarCreditNoteConvertsAtTheAffectedDateAndItsOwnDate) {
  const Doc d = dollarCreditNote(Date::ymd(2026, 2, 10), 10);
  doc(d);
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(1001).owed, Decimal(600));
  EXPECT_EQ(account(1001).window, Decimal(920));
}

TEST_P(CustomerBalance, TheWindowStopsAtTheMonthlyCreditWithoutAuditLine) {
  installed("POS");
  run("UPDATE DEUDOR SET DeudWindow = -50, DeudWindMN = 300 WHERE Nro_deudor = 1001");
  Doc d{.type = "PAGO", .total = 400};
  doc(d);
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(1001).window, Decimal(300));
  EXPECT_TRUE(memberAudit(1001).empty());
}

// The "CAPM " line only when the window changes sign and "POS" is installed.
TEST_P(CustomerBalance, AWindowThatChangesSignWritesTheMemberLine) {
  struct Case {
    bool pos;
    Decimal total;
    std::vector<std::string> lines;
  } cases[] = {
      {true, 170, {"CAPM       -20.00  FCCR         12  10:00:00  (      150.00)"}},
      {true, 150, {}},
      {false, 170, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total.str());
    run("DELETE FROM SISIMP");
    run("DELETE FROM VMEMO");
    run("DELETE FROM VENCIM");
    run("DELETE FROM DOCUME");
    run("DELETE FROM DEULIN");
    run("UPDATE DEUDOR SET DeudWindow = 150 WHERE Nro_deudor = 1001");
    if (c.pos) installed("POS");
    invoice(c.total);
    PSaldos("FCCR", 12);
    ASSERT_EQ(db().commit(), db::kOk);
    EXPECT_EQ(memberAudit(1001), c.lines);
    if (!c.lines.empty()) { EXPECT_EQ(windowSignLine(-20, "FCCR", 12, "10:00:00", 150).size(), 60u); }
    EXPECT_EQ(account(1001).window, Decimal(150) - c.total);
  }
}

TEST_P(CustomerBalance, ASecondCallChangesNothing) {
  const Doc d = invoice(122);
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  Clock::setFixed({kToday, 10, 0, 0, 0, -180});
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(1001).owed, Decimal(1122));
  EXPECT_EQ(account(1001).window, Decimal(378));
  EXPECT_EQ(notes(d.type, d.number).size(), 1u);
}

// A missing document changes nothing; a missing customer still gets its
// document's note; a stamp later than now stays.
TEST_P(CustomerBalance, MissingRowsAndALaterStamp) {
  PSaldos("FCCR", 99);
  Doc d{.customer = 555, .total = 10};
  doc(d);
  PSaldos(d.type, d.number);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_TRUE(notes("FCCR", 99).empty());
  EXPECT_EQ(notes(d.type, d.number).size(), 1u);

  const DateTime later{kToday.addDays(1), 9, 0, 0};
  run("UPDATE DEUDOR SET DeudTimeSt = ? WHERE Nro_deudor = 1001", later);
  invoice(10, 13);
  PSaldos("FCCR", 13);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(account(1001).stamp, later);
}

// Notes of one document written in one millisecond are all kept.
TEST_P(CustomerBalance, ATakenMomentTakesTheNextMillisecond) {
  const Doc d = invoice(122);
  run("INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto, vMemoUsua, vMemoStat) VALUES ('FCCR', 13, ?, 'x', 0, 0)",
      DateTime{kToday, 10, 0, 0});
  Doc other = d;
  other.number = 13;
  other.total = 0;
  doc(other);
  ASSERT_EQ(db().commit(), db::kOk);
  // The note of 13 exists already: 13 is carried, 12 is not.
  PSaldos("FCCR", 13);
  PSaldos("FCCR", 12);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(notes("FCCR", 13).size(), 1u);
  EXPECT_EQ(notes("FCCR", 12).size(), 1u);
}

// Two stations carrying documents of one customer queue on its row; two
// carrying one document move the customer once.
TEST_P(CustomerBalance, TwoStationsQueueOnTheCustomerAndMoveADocumentOnce) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  invoice(122, 12);
  invoice(100, 13);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA02");
  // The other station moves `theirs` and holds its transaction a moment
  // while this one moves `ours`.
  const auto bothMove = [&](int theirs, int ours) {
    {
      nax::ScopedSession s(other->session);
      PSaldos("FCCR", theirs);
    }
    std::thread later = commitLater(*other->conn);
    PSaldos("FCCR", ours);
    later.join();
    return db().commit();
  };
  ASSERT_EQ(bothMove(13, 12), db::kOk);
  EXPECT_EQ(account(1001).owed, Decimal(1222));
  EXPECT_EQ(account(1001).window, Decimal(278));

  invoice(50, 14);
  ASSERT_EQ(db().commit(), db::kOk);
  ASSERT_EQ(bothMove(14, 14), db::kOk);
  EXPECT_EQ(account(1001).owed, Decimal(1272));
  EXPECT_EQ(notes("FCCR", 14).size(), 1u);
}

NAX_DB_TEST_SUITE(CustomerBalance);

}  // namespace
}  // namespace nax::sales::posting
