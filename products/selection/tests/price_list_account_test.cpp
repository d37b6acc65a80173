// The sales account carried into the price lists, on both engines: only
// the subfamily's rows that still carry the old account change, in every
// list; No and Cancel change nothing yet commit the caller's work; Esc keeps
// what was done; a refused update is counted in one message; a row another
// station holds is waited for, and the closing count is what really kept
// the old account.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"
#include "products/selection/price_list_account.h"

namespace nax::products::selection {
namespace {

const Decimal kOld("4111.010"), kNew("4111.050"), kOwn("4111.020");

class PriceListAccount : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Ven_Imputa) VALUES (10, 1, ?)", kOld);
    // Two products of 10/1 and one of 10/2, the same old account.
    for (auto [product, sub] : {std::pair{10001000LL, 1}, {10002000LL, 1}, {10101000LL, 2}})
      run("INSERT INTO PRODUC (Cod_prod, Cod_famili, SFamCod) VALUES (?, 10, ?)", Decimal(product), sub);
    price(1, 10001000, kOld);
    price(50, 10001000, kOld);
    price(100040, 10001000, kOwn);
    price(1, 10002000, kOld);
    price(2, 10002000, Decimal(0));
    price(999999, 10002000, kOld);
    price(1, 10101000, kOld);
    db().commit();
    messages().clear();
  }
  void price(int list, long long product, const Decimal& account) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Lista_impu) VALUES (?, ?, ?)", list, Decimal(product), account);
  }
  Decimal account(int list, long long product) {
    auto& q = db().stmt("t:acc", "SELECT Lista_impu FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ?");
    EXPECT_EQ(q.exec(list, Decimal(product)), db::kOk);
    return q.d(0);
  }
  // The caller's pending subfamily update, which the final commit carries.
  void pendingSubfamilyUpdate() { run("UPDATE SUBFAM SET Ven_Imputa = ? WHERE Cod_famili = 10 AND SFamCod = 1", kNew); }
  Decimal subfamilyAccountSeenBy(db::Connection& other) {
    auto& q = other.stmt("t:sub", "SELECT Ven_Imputa FROM SUBFAM WHERE Cod_famili = 10 AND SFamCod = 1");
    EXPECT_EQ(q.exec(), db::kOk);
    return q.d(0);
  }
};

TEST_P(PriceListAccount, YesChangesTheRowsThatCarryTheOldAccountInEveryList) {
  pendingSubfamilyUpdate();
  messages().queueChoice(Messages::Choice::Yes);
  PImpuPr(10, 1, kOld, kNew);
  EXPECT_EQ(messages().texts("ask"), std::vector<std::string>{"Modifica Imputación en Listas de Precios"});
  EXPECT_EQ(messages().entries().front().title, "Modifica Imputación");
  EXPECT_EQ(account(1, 10001000), kNew);
  EXPECT_EQ(account(50, 10001000), kNew);
  EXPECT_EQ(account(1, 10002000), kNew);
  EXPECT_EQ(account(999999, 10002000), kNew);
  EXPECT_EQ(account(100040, 10001000), kOwn) << "an account of its own";
  EXPECT_EQ(account(2, 10002000), Decimal(0)) << "no account";
  EXPECT_EQ(account(1, 10101000), kOld) << "another subfamily";
  const auto st = messages().texts("status");
  EXPECT_NE(std::find(st.begin(), st.end(), "Modifica Producto        10001000 Lista     50"), st.end());
  EXPECT_NE(std::find(st.begin(), st.end(), "Modifica Producto        10002000 Lista 999999"), st.end());
  EXPECT_EQ(messages().lastStatus(), "") << "cleared at the end";
  EXPECT_TRUE(messages().texts("info").empty());
  auto other = openStation("B");
  EXPECT_EQ(subfamilyAccountSeenBy(*other->conn), kNew) << "committed";
}

// No and Cancel change nothing, and the caller's pending update is
// committed all the same.
TEST_P(PriceListAccount, NoAndCancelChangeNothingYetCommit) {
  for (auto answer : {Messages::Choice::No, Messages::Choice::Cancel}) {
    run("UPDATE SUBFAM SET Ven_Imputa = ? WHERE Cod_famili = 10 AND SFamCod = 1", kOld);
    db().commit();
    pendingSubfamilyUpdate();
    messages().queueChoice(answer);
    PImpuPr(10, 1, kOld, kNew);
    EXPECT_EQ(account(1, 10001000), kOld);
    EXPECT_EQ(account(1, 10002000), kOld);
    EXPECT_EQ(messages().lastStatus(), "");
    auto other = openStation("B");
    EXPECT_EQ(subfamilyAccountSeenBy(*other->conn), kNew);
  }
}

// Esc after the first row stops both loops; that row is kept and committed.
TEST_P(PriceListAccount, EscAfterTheFirstRowKeepsIt) {
  messages().queueChoice(Messages::Choice::Yes);
  messages().cancelAfter(0);
  PImpuPr(10, 1, kOld, kNew);
  int changed = 0;
  for (auto [list, product] : {std::pair{1, 10001000LL}, {50, 10001000LL}, {1, 10002000LL}, {999999, 10002000LL}})
    changed += account(list, product) == kNew ? 1 : 0;
  EXPECT_EQ(changed, 1);
  auto other = openStation("B");
  auto& q = other->conn->stmt("t:n", "SELECT COUNT(*) FROM PRODPR WHERE Lista_impu = ?");
  ASSERT_EQ(q.exec(kNew), db::kOk);
  EXPECT_EQ(q.i(0), 1) << "committed";
}

// A refused update keeps the old account and is told, counted, once.
TEST_P(PriceListAccount, ARefusedUpdateIsCountedInOneMessage) {
  refuseWrites("PRODPR", "UPDATE", "OLD.Cod_lista = 50 OR OLD.Cod_lista = 999999");
  messages().queueChoice(Messages::Choice::Yes);
  PImpuPr(10, 1, kOld, kNew);
  EXPECT_EQ(account(1, 10001000), kNew);
  EXPECT_EQ(account(50, 10001000), kOld);
  EXPECT_EQ(account(999999, 10002000), kOld);
  const auto told = messages().texts("info");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("2 filas"), std::string::npos) << told[0];
}

// A subfamily without products changes nothing, clears the status line and
// still commits.
TEST_P(PriceListAccount, ASubfamilyWithoutProductsOnlyCommits) {
  pendingSubfamilyUpdate();
  messages().queueChoice(Messages::Choice::Yes);
  PImpuPr(10, 7, kOld, kNew);
  EXPECT_EQ(account(1, 10001000), kOld);
  EXPECT_EQ(messages().lastStatus(), "");
  auto other = openStation("B");
  EXPECT_EQ(subfamilyAccountSeenBy(*other->conn), kNew);
}

// Another station holds one of the rows longer than the bounded wait of a
// station holding work of its own: the run, called with the caller's
// subfamily update pending, waits for the row and changes every row. On
// PostgreSQL it once gave the whole change up after two seconds and then
// told one row of the four as kept.
TEST_P(PriceListAccount, WaitsForARowAnotherStationHolds) {
  auto other = openStation("B");
  db::Connection& desk = *other->conn;
  ASSERT_EQ(desk.stmt("t:hold", "SELECT Lista_impu FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ? FOR UPDATE")
                .tryExec(999999, Decimal(10002000)),
            db::kOk);
  std::thread release([&] {
    std::this_thread::sleep_for(db::kHeldLockWait + std::chrono::seconds(1));
    desk.commit();
  });
  // On SQLite the held row is the file's write lock: the caller's update
  // waits for it already.
  const int pending =
      db().stmt("t:pend", "UPDATE SUBFAM SET Ven_Imputa = ? WHERE Cod_famili = 10 AND SFamCod = 1").exec(kNew);
  messages().queueChoice(Messages::Choice::Yes);
  PImpuPr(10, 1, kOld, kNew);
  release.join();
  EXPECT_EQ(pending, db::kOk);
  for (auto [list, product] : {std::pair{1, 10001000LL}, {50, 10001000LL}, {1, 10002000LL}, {999999, 10002000LL}})
    EXPECT_EQ(account(list, product), kNew) << list << " " << product;
  EXPECT_TRUE(messages().saw(db::kWaitingText)) << "the wait shows";
  EXPECT_FALSE(messages().saw(db::kWorkGivenUpText));
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_EQ(subfamilyAccountSeenBy(desk), kNew);
}

// What the closing message counts is what really kept the old account: a
// wait stopped with Esc keeps every row, and work given up on the way (the
// second update's lock not granted) takes the first row's change back too.
// The caller's subfamily update stays committed either way.
TEST_P(PriceListAccount, CountsWhatReallyKeptTheOldAccount) {
  {
    auto other = openStation("B");
    ASSERT_EQ(other->conn->stmt("t:hold", "SELECT Lista_impu FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ? FOR UPDATE")
                  .tryExec(1, Decimal(10002000)),
              db::kOk);
    messages().queueChoice(Messages::Choice::Yes);
    messages().cancelAfter(0);
    PImpuPr(10, 1, kOld, kNew);
    messages().cancelAfter(-1);
    ASSERT_EQ(messages().texts("info"),
              std::vector<std::string>{"4 filas de Listas de Precios no se pudieron modificar y conservan la "
                                       "Imputación anterior"});
    other->conn->rollback();
  }
  EXPECT_EQ(account(1, 10001000), kOld);

  messages().clear();
  pendingSubfamilyUpdate();
  nax::testing::FaultPlan plan;
  plan.fail(2, db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kWrites, .id = "PImpuPr:2"});
  db().setStepHook(&plan);
  messages().queueChoice(Messages::Choice::Yes);
  PImpuPr(10, 1, kOld, kNew);
  db().setStepHook(nullptr);
  EXPECT_TRUE(plan.allFired());
  for (auto [list, product] : {std::pair{1, 10001000LL}, {50, 10001000LL}, {1, 10002000LL}, {999999, 10002000LL}})
    EXPECT_EQ(account(list, product), kOld) << list << " " << product;
  const auto told = messages().texts("info");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("4 filas"), std::string::npos) << told[0];
  auto other = openStation("B");
  EXPECT_EQ(subfamilyAccountSeenBy(*other->conn), kNew);
}

NAX_DB_TEST_SUITE(PriceListAccount);

}  // namespace
}  // namespace nax::products::selection
