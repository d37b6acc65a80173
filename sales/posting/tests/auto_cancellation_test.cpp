// The automatic cancellation: the document closed, its cancellation
// document numbered before anything is written, the payment row and the
// audit line naming both, and the customer credited by the cancellation.
#include "sales/posting/auto_cancellation.h"

#include <thread>

#include "sales/posting/tests/posting_fixture.h"

namespace nax::sales::posting {
namespace {

using testing::Doc;
using testing::kToday;
using testing::n;

// Runs PCCDO on stored documents and checks what it leaves on the invoice, the cancellation, the
// payment row, the audit and the customer. A case stores a document with owing, calls cancel,
// which hands back the type and number PCCDO settled on, and compares rows through the fixture's
// readers. SetUp's customer balance of 2000 and its number range are the starting point for the
// expected figures. The issue date lies three days before the fixture's today, so a row dated
// today instead of on the invoice's date would show.
const Date kIssued = Date::ymd(2026, 3, 7);

class AutoCancellation : public testing::PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    // A skip or failure in the base SetUp only returns to here, so without this check the inserts
    // would still run.
    if (IsSkipped() || HasFailure()) return;
    customer(1001, 2000, 0, 5000);
    // The range runs from 5 to 9999 with 4 as the last number used, so the first cancellation gets
    // 5; series A makes its type "CCDO A".
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
        "CAESUltNum) VALUES (?, 1, ?, ?, 90001, ?, 5, 9999, 4)",
        "CCDO ", Date::ymd(2026, 1, 1), Date::ymd(2026, 12, 31), "A");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // Stores and commits a document that owes its whole total. Its number is Doc's default 12, so a
  // test can hold one per type. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  Doc owing(const std::string& type = "FCCR", int status = 0, const Decimal& pending = n("1500.00")) {
    Doc d{.type = type, .issued = kIssued, .status = status, .total = pending, .pending = pending, .salesman = 7};
    doc(d);
    EXPECT_EQ(db().commit(), db::kOk);
    return d;
  }
  // PCCDO changes type and number in place. Number 0 asks for a new cancellation and another
  // number names an existing one; 0 coming back means none was made.
  std::pair<std::string, int> cancel(const Doc& d, std::string type = "", int number = 0) {
    PCCDO(d.type, d.number, type, number);
    return {type, number};
  }
};

TEST_P(AutoCancellation, AConfirmedInvoiceIsClosedByANewCancellationDocument) {
  const Doc d = owing();
  const auto [type, number] = cancel(d);
  EXPECT_EQ(type, "CCDO A ");
  EXPECT_EQ(number, 5);
  const auto inv = head("FCCR", 12);
  EXPECT_EQ(inv.status, 2);
  EXPECT_EQ(inv.pending, Decimal(0));
  const auto c = head(type, number);
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.issued, kIssued);
  EXPECT_EQ(c.affectedType, "FCCR");
  EXPECT_EQ(c.affectedNumber, 12);
  EXPECT_EQ(c.affectedDate, kIssued);
  EXPECT_EQ(c.total, n("1500"));
  EXPECT_EQ(c.pending, Decimal(0));
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.comment, "CANCELACION AUTOMATICA");
  EXPECT_EQ(c.customer, 1001);
  EXPECT_EQ(c.branch, 1);
  const auto rows = instalments("FCCR", 12);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].due, kIssued);
  EXPECT_EQ(rows[0].assocType, "CCDO A");
  EXPECT_EQ(rows[0].assocNumber, 5);
  EXPECT_EQ(rows[0].kind, "");  // three blanks
  EXPECT_EQ(rows[0].paid, n("1500"));
  EXPECT_EQ(rows[0].profile, 0);
  EXPECT_EQ(audit(), (std::vector<std::string>{"Cancel: FCCR        12 con CCDO A      5"}));
  EXPECT_EQ(audit()[0].size(), 40u);
  // 2000 owed less the 1500 cancelled.
  EXPECT_EQ(account(1001).owed, Decimal(500));
  EXPECT_EQ(notes(type, number).size(), 1u);
}

TEST_P(AutoCancellation, AnUnconfirmedDocumentGetsAnUnconfirmedCancellation) {
  const Doc d = owing("FCCR", -1);
  const auto [type, number] = cancel(d);
  EXPECT_EQ(head("FCCR", 12).status, -1);
  EXPECT_EQ(head("FCCR", 12).pending, n("1500"));
  EXPECT_EQ(head(type, number).status, -1);
  EXPECT_EQ(head(type, number).pending, n("1500"));
  EXPECT_TRUE(instalments("FCCR", 12).empty());
  EXPECT_TRUE(audit().empty());
  // The customer is credited at once, 2000 - 1500, though both documents stay open and no payment
  // row exists yet.
  EXPECT_EQ(account(1001).owed, Decimal(500));
}

TEST_P(AutoCancellation, AnFcauInvoiceIsClosedWhateverItsStatus) {
  const Doc d = owing("FCAU", -1);
  cancel(d);
  EXPECT_EQ(head("FCAU", 12).status, 2);
  EXPECT_EQ(instalments("FCAU", 12).size(), 1u);
}

TEST_P(AutoCancellation, NothingOwedOrNoNumberWritesNothing) {
  const Doc paid = owing("FCCR", 0, 0);
  EXPECT_EQ(cancel(paid).second, 0);
  run("DELETE FROM VTIPSUC");
  ASSERT_EQ(db().commit(), db::kOk);
  // Number 12 again, but under another type, so it can stand beside the paid invoice. It does owe
  // money; only the deleted range keeps it from being cancelled.
  Doc d{.type = "FCAA", .total = 100, .pending = 100};
  doc(d);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(cancel(d).second, 0);
  EXPECT_EQ(head("FCAA", 12).pending, Decimal(100));
  EXPECT_EQ(head("FCAA", 12).status, 0);
  EXPECT_TRUE(instalments("FCAA", 12).empty());
  EXPECT_TRUE(audit().empty());
  EXPECT_EQ(account(1001).owed, Decimal(2000));
}

// A number some document holds is never shared: the next one is taken.
TEST_P(AutoCancellation, ATakenNumberTakesTheNext) {
  // With 4 as the last number used, 5 would come next; this document holds it, so 6 is expected.
  Doc taken{.type = "CCDO A", .number = 5};
  doc(taken);
  const Doc d = owing();
  EXPECT_EQ(cancel(d).second, 6);
  EXPECT_EQ(instalments("FCCR", 12)[0].assocNumber, 6);
}

TEST_P(AutoCancellation, ANamedCancellationIsClosedAndNamed) {
  Doc named{.type = "CCDO A", .number = 9, .status = -1, .total = n("1500"), .pending = n("1500")};
  doc(named);
  const Doc d = owing();
  const auto [type, number] = cancel(d, "CCDO A", 9);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(head("CCDO A", 9).status, 2);
  EXPECT_EQ(head("CCDO A", 9).pending, Decimal(0));
  EXPECT_EQ(head("CCDO A", 10).found, false);
  EXPECT_EQ(instalments("FCCR", 12)[0].assocNumber, 9);
  EXPECT_EQ(audit(), (std::vector<std::string>{"Cancel: FCCR        12 con CCDO A      9"}));
}

// Two stations cancelling one document at once: one cancellation.
TEST_P(AutoCancellation, TwoStationsCancelADocumentOnce) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two stations at once on the server";
  const Doc d = owing();
  auto other = openStation("CAJA02");
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('CAJA02', 6, 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  // The other station locks and closes the invoice without committing, so cancel starts while that
  // change is still open. It must go by the closed row once the commit arrives, or the customer
  // would be credited a second time.
  auto& lock = other->conn->stmt("t:lock", "SELECT DocuPend FROM DOCUME WHERE DocuTip = 'FCCR' AND DocuNro = 12 FOR UPDATE");
  ASSERT_EQ(lock.tryExec(), db::kOk);
  auto& close = other->conn->stmt("t:close", "UPDATE DOCUME SET DocuPend = 0, DocuStatus = 2 WHERE DocuTip = 'FCCR'");
  ASSERT_EQ(close.tryExec(), db::kOk);
  std::thread later = commitLater(*other->conn);
  cancel(d);
  // Joined before the checks: a std::thread destroyed while still joinable ends the program.
  later.join();
  EXPECT_TRUE(instalments("FCCR", 12).empty());
  EXPECT_TRUE(audit().empty());
  EXPECT_EQ(account(1001).owed, Decimal(2000));
}

NAX_DB_TEST_SUITE(AutoCancellation);

}  // namespace
}  // namespace nax::sales::posting
