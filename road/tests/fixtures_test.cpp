// The road fixtures write rows that agree with one another the way the
// system computes them, and the consistency check finds the rows that do
// not.
#include "road/testing/fixtures.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::road;

namespace {

class RoadFixtures : public nax::testing::DbTest {
 protected:
  Decimal owed(int account) {
    auto& st = db().stmt("T:owed", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?");
    EXPECT_EQ(st.exec(account), db::kOk);
    return st.d(0);
  }
  std::pair<Decimal, int> pending(const DocKey& k) {
    auto& st = db().stmt("T:pend", "SELECT DocuPend, DocuStatus FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    EXPECT_EQ(st.exec(k.type, k.number), db::kOk);
    return {st.d(0), st.num(1)};
  }
};

// A sale, a partial payment, a credit note and a retention that a collected
// run paid: every document's pending amount, the member's owed amount and
// the retention totals follow, and nothing disagrees.
TEST_P(RoadFixtures, ASaleWithPaymentsCreditNoteAndRetentionStaysConsistent) {
  int hab = makeHabilitation(db(), {.closingDay = 20});
  int acct = makeMember(db(), {.identity = "1234567", .habilitation = hab, .name = "PEREZ, MARIA"});
  EXPECT_EQ(acct, 1001);

  Sale sale = postSale(db(), {.account = acct, .date = Date::ymd(2024, 1, 10), .total = Decimal(3000), .instalments = 3});
  ASSERT_EQ(sale.dueDates, (std::vector<Date>{Date::ymd(2024, 1, 31), Date::ymd(2024, 2, 29), Date::ymd(2024, 3, 31)}));
  EXPECT_EQ(owed(acct), Decimal(3000));

  // Paid 1200: the first instalment whole, 200 of the second.
  DocKey pay = payInstalments(db(), sale, Decimal(1200), Date::ymd(2024, 2, 5));
  EXPECT_EQ(pending(sale.key), std::make_pair(Decimal(1800), 0));
  EXPECT_EQ(pending(pay), std::make_pair(Decimal(0), 2));
  EXPECT_EQ(instalmentOwed(db(), sale, 1), Decimal(800));
  EXPECT_EQ(owed(acct), Decimal(1800));

  // A return of 500 comes off the last instalment.
  DocKey nc = postCreditNote(db(), sale, Decimal(500), Date::ymd(2024, 2, 10));
  EXPECT_EQ(instalmentOwed(db(), sale, 2), Decimal(500));
  EXPECT_EQ(pending(nc), std::make_pair(Decimal(0), 2));
  EXPECT_EQ(owed(acct), Decimal(1300));

  // The run of February asks for the second instalment and retains all of it.
  RetentionRun run{.habilitation = hab, .date = Date::ymd(2024, 2, 29), .collected = Date::ymd(2024, 3, 31)};
  makeRetentionRun(db(), run);
  retainInstalment(db(), run, sale, 1, Decimal(800), Decimal(800));
  DocKey collected = collectRetention(db(), run, acct);
  EXPECT_EQ(collected.type, kPayment);
  EXPECT_EQ(instalmentOwed(db(), sale, 1), Decimal(0));
  EXPECT_EQ(pending(sale.key), std::make_pair(Decimal(500), 0));
  EXPECT_EQ(owed(acct), Decimal(500));

  // The payment came with a cheque tied to its voucher.
  Paper cheque = payWithPaper(db(), pay, acct, {.issuer = 2, .issuerName = "BANCO SANTANDER"});
  EXPECT_FALSE(cheque.number.empty());
  EXPECT_EQ(cheque.amount, Decimal(1200));

  EXPECT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});
}

// Paying the last cent closes both documents; paying more than is owed is a
// misuse of the fixture and is refused before anything is written.
TEST_P(RoadFixtures, PaymentsCloseDocumentsAndRefuseMoreThanIsOwed) {
  int acct = makeMember(db(), {.habilitation = makeHabilitation(db())});
  Sale sale = postSale(db(), {.account = acct, .date = Date::ymd(2024, 5, 2), .total = Decimal("100.01"), .instalments = 2});
  EXPECT_EQ(sale.amounts, (std::vector<Decimal>{Decimal("50"), Decimal("50.01")}));
  DocKey pay = postPayment(db(), {.account = acct, .date = Date::ymd(2024, 5, 20), .total = Decimal(200)});
  EXPECT_THROW(applyPayment(db(), pay, sale, 0, Decimal("50.01")), std::logic_error);
  applyPayment(db(), pay, sale, 0, Decimal(50));
  applyPayment(db(), pay, sale, 1, Decimal("50.01"));
  EXPECT_EQ(pending(sale.key), std::make_pair(Decimal(0), 2));
  // 99.99 of the payment stays unapplied, a credit the member holds.
  EXPECT_EQ(pending(pay), std::make_pair(Decimal("99.99"), 0));
  EXPECT_EQ(owed(acct), Decimal("-99.99"));
  EXPECT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});
}

// A dollar sale counts in the owed amount at the rate of its issue date,
// which must be the COTIZA rate for the check to agree.
TEST_P(RoadFixtures, ADollarSaleOwesItsAmountAtTheDayRate) {
  db().stmt("T:rate", "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (?, ?, ?)")
      .exec(2, Date::ymd(2024, 4, 1), Decimal("40.5"));
  int acct = makeMember(db(), {.habilitation = makeHabilitation(db())});
  postSale(db(), {.account = acct, .date = Date::ymd(2024, 4, 15), .total = Decimal(200), .instalments = 2,
                  .currency = 2, .rate = Decimal("40.5")});
  EXPECT_EQ(owed(acct), Decimal(8100));
  EXPECT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});
}

// The check is no rubber stamp: each broken rule is reported.
TEST_P(RoadFixtures, TheCheckFindsRowsThatDisagree) {
  int hab = makeHabilitation(db());
  int acct = makeMember(db(), {.habilitation = hab});
  Sale sale = postSale(db(), {.account = acct, .date = Date::ymd(2024, 1, 10), .total = Decimal(900), .instalments = 3});
  RetentionRun run{.habilitation = hab, .date = Date::ymd(2024, 1, 31)};
  makeRetentionRun(db(), run);
  retainInstalment(db(), run, sale, 0, Decimal(300));
  ASSERT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});

  struct Case {
    const char* breaks;
    std::function<void()> apply;
    const char* finding;
  };
  auto run1 = [&](const char* id, const char* sql, auto... args) {
    ASSERT_EQ(db().stmt(id, sql).tryExec(args...), db::kOk);
  };
  const std::vector<Case> cases = {
      {"a pending amount", [&] { run1("T:b1", "UPDATE DOCUME SET DocuPend = ?", Decimal(800)); },
       "but its instalments owe 900"},
      {"an owed amount", [&] { run1("T:b2", "UPDATE DEUDOR SET DeudAdeuda = ?", Decimal(1)); },
       "but its documents owe 900"},
      {"a member retention", [&] { run1("T:b3", "UPDATE RETCLI SET ReteMonto = ?", Decimal(299)); },
       "but its instalments 300/0"},
      {"a retained instalment's run", [&] { run1("T:b4", "DELETE FROM RETENC WHERE HabiCod = ?", hab); },
       "has no RETENC row"},
      {"a retained instalment",
       [&] { run1("T:b5", "DELETE FROM VENCIM WHERE DocuFchVto = ?", Date::ymd(2024, 1, 31)); }, "is no instalment"},
      // The sunflower oil sells at the minimum rate.
      {"a terminal sale line's rate",
       [&] {
         run1("T:b6", "INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kPor_iva) VALUES (?, 1, 1, ?, ?)",
              "TICKVD ", Decimal(10003000), Decimal(22));
       },
       "line 1 at 22 % but its product 10003000 at 10 %"},
  };
  ASSERT_EQ(db().commit(), db::kOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breaks);
    ASSERT_EQ(db().begin(), db::kOk);
    c.apply();
    auto findings = checkRoadConsistency(db());
    bool found = false;
    for (const auto& f : findings) found = found || f.find(c.finding) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(findings);
    db().rollback();
  }
  EXPECT_EQ(checkRoadConsistency(db()), std::vector<std::string>{});
}

NAX_DB_TEST_SUITE(RoadFixtures);

}  // namespace
