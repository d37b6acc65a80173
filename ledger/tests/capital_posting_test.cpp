// A member's capital movement: the paid-in capital moves by the amount in
// the database; an instalment posts four summarised "cuota capital" lines
// into the day's cash entry, a return writes the member's audit line.
#include "ledger/capital_posting.h"

#include <unistd.h>

#include "ledger/testing/ledger_fixtures.h"

namespace nax::ledger {
namespace {

using testing::n;

const Date kDay = Date::ymd(2026, 3, 5);
const Decimal kSales = n("41150"), kCredit39 = n("31101"), kDebit6 = n("11101"), kCredit5 = n("21190");

class CapitalPosting : public testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    subfamily(60, 1, 0, kSales);
    product(n("9001"), "CUOTA CAPITAL", 60, 1);
    folderType("GECT", 0, n("9001"));
    folder("GECT", 44, Date(), 0, "", 0, 1234);
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeudCapInt, Deu_ult_li) VALUES (1234, 'PEREZ, MARIA', ?, 0)",
        Decimal(500));
    automatic(39, kCredit39, 1, 2);
    automatic(6, kDebit6, 3, 4);
    automatic(5, kCredit5, 5, 6);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  Decimal capital() {
    auto& q = db().stmt("t:cap", "SELECT DeudCapInt FROM DEUDOR WHERE Nro_deudor = 1234");
    Decimal v = q.exec() == db::kOk ? q.d(0) : Decimal(-1);
    q.close();
    return v;
  }
  std::vector<std::string> memberLines() {
    std::vector<std::string> out;
    auto& q = db().stmt("t:deulin", "SELECT Deu_texto FROM DEULIN WHERE Nro_deudor = 1234 ORDER BY Deu_linea");
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
};

TEST_P(CapitalPosting, AnInstalmentPostsFourLinesAndRaisesTheCapital) {
  PJAsiCuCa("GECT", 44, Decimal(1500), kDay, "RECI", 123);
  EXPECT_EQ(capital(), Decimal(2000));
  ASSERT_EQ(entries().size(), 1u);
  const int e = entries()[0];
  EXPECT_EQ(entry(e).journal, 2);
  EXPECT_EQ(entry(e).kind, "S");
  EXPECT_EQ(entry(e).user, 5);
  auto l = lines(e);
  ASSERT_EQ(l.size(), 4u);
  struct Want { Decimal account; const char* side; int sector, section; };
  const Want want[] = {{kSales, "D", 0, 0}, {kCredit39, "H", 1, 2}, {kDebit6, "D", 3, 4}, {kCredit5, "H", 5, 6}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l[i].account, want[i].account) << i;
    EXPECT_EQ(l[i].side, want[i].side) << i;
    EXPECT_EQ(l[i].mn, Decimal(1500)) << i;
    EXPECT_EQ(l[i].sector, want[i].sector) << i;
    EXPECT_EQ(l[i].section, want[i].section) << i;
    EXPECT_EQ(l[i].text, "cuota capital");
    EXPECT_EQ(l[i].voucher, "RECI        123");
    EXPECT_EQ(l[i].folderType, "GECT");
    EXPECT_EQ(l[i].folderNumber, 0);
    EXPECT_EQ(l[i].branch, 1);
  }
  // The day's second instalment grows the same four lines.
  PJAsiCuCa("GECT", 44, Decimal(250), kDay, "RECI", 1234567);
  l = lines(e);
  ASSERT_EQ(l.size(), 4u);
  for (const auto& line : l) {
    EXPECT_EQ(line.mn, Decimal(1750));
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(line.voucher, "");
  }
  EXPECT_EQ(capital(), Decimal(2250));
  expectTotalsMatchLines(e, true);
  expectBalancesMatchLines();
}

// A seven-digit number is written whole in the reference.
TEST_P(CapitalPosting, ASevenDigitNumberIsWrittenWhole) {
  PJAsiCuCa("GECT", 44, Decimal(10), kDay, "RECI", 1234567);
  EXPECT_EQ(lines(entries()[0])[0].voucher, "RECI     1234567");
}

// A purpose without its automatic account posts to account 0 with no
// cost centre (the line then shows in the audit trail), not to the
// previous line's account.
TEST_P(CapitalPosting, AMissingPurposeGoesToAccountZero) {
  run("DELETE FROM CONAUT WHERE ConNroPant = 6");
  PJAsiCuCa("GECT", 44, Decimal(100), kDay, "RECI", 5);
  auto l = lines(entries()[0]);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2].account, Decimal(0));
  EXPECT_EQ(l[2].side, "D");
  EXPECT_EQ(l[2].sector, 0);
  EXPECT_EQ(l[2].section, 0);
  EXPECT_EQ(audit().size(), 1u);
  expectTotalsMatchLines(entries()[0], true);
}

TEST_P(CapitalPosting, AReturnLowersTheCapitalAndWritesTheMembersLine) {
  PJAsiCuCa("GECT", 44, Decimal(-1500), kDay, "DEVO", 77);
  EXPECT_EQ(capital(), Decimal(-1000));
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(memberLines(), (std::vector<std::string>{"Devuelve capital integrado DEVO         77 por 1500.00"}));
}

TEST_P(CapitalPosting, ZeroChangesNothing) {
  PJAsiCuCa("GECT", 44, Decimal(0), kDay, "RECI", 1);
  EXPECT_EQ(capital(), Decimal(500));
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(memberLines().empty());
  EXPECT_EQ(counter(), 0);
}

// A station without a row posts under branch 0, where lines never merge.
TEST_P(CapitalPosting, BranchZeroNeverMerges) {
  run("DELETE FROM LOGIN");
  PJAsiCuCa("GECT", 44, Decimal(10), kDay, "RECI", 1);
  PJAsiCuCa("GECT", 44, Decimal(10), kDay, "RECI", 2);
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entry(entries()[0]).branch, 0);
  EXPECT_EQ(lines(entries()[0]).size(), 8u);
}

// What the day's instalments came to: the capital raised above its 500,
// and the sales account's line of the day's entry, with the entry balanced
// and its totals and balances those of its lines.
struct Posted {
  Decimal raised, salesLine;
};

// Each write, lock and commit of an instalment's posting failing in turn:
// the capital and the four lines stand together or not at all (the
// capital was once stored before the lines, and a failed line left the
// entry unbalanced), the posting answers which, and the next one goes
// through.
TEST_P(CapitalPosting, EachStepOfAnInstalmentFailingInTurnPostsAllOrNothing) {
  ASSERT_EQ(PJAsiCuCa("GECT", 44, Decimal(100), kDay, "RECI", 1), db::kOk);  // the day's entry is open
  int done = 1, rc = -1;
  auto chain = testing::postingStepsFailing(true);
  chain.prepare = [&] { rc = -1; };
  chain.run = [&] { rc = PJAsiCuCa("GECT", 44, Decimal(100), kDay, "RECI", 2); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    if (!r.ended && rc == db::kOk) ++done;
    if (r.step == 0 || r.rerun) { EXPECT_EQ(rc, db::kOk); }
    EXPECT_EQ(capital(), Decimal(500 + 100 * done));
    const int e = entries().at(0);
    const auto l = lines(e);
    ASSERT_EQ(l.size(), 4u);
    for (const auto& line : l) EXPECT_EQ(line.mn, Decimal(100 * done));
    expectTotalsMatchLines(e, true);
    expectBalancesMatchLines();
  };
  // The posting's four lines go in one insert, with one write of the
  // totals and one of the balances.
  const int steps = failEachStepInTurn(chain);
  EXPECT_GE(steps, 13);
}

// A station killed anywhere in an instalment's posting leaves the capital
// and the entry agreeing (raised by whole instalments, balanced), and the
// posting run again goes through.
TEST_P(CapitalPosting, AStationKilledWhilePostingLeavesTheCapitalAndTheEntryAgreeing) {
  nax::testing::KillEachStep chain;
  // Every run opens the day's entry.
  chain.prepare = [&] {
    for (const char* table : {"CABAST", "PIEAST", "LINAST", "COSAME"}) run(std::string("DELETE FROM ") + table);
    run("UPDATE DEUDOR SET DeudCapInt = 500");
    ASSERT_EQ(db().commit(), db::kOk);
  };
  chain.run = [] {
    if (PJAsiCuCa("GECT", 44, Decimal(100), kDay, "RECI", 2) != db::kOk) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const Decimal raised = capital() - Decimal(500);
    EXPECT_LE(entries().size(), 1u);
    for (int e : entries()) {
      // The entry may stand open without lines: its opening commits first.
      const auto l = lines(e);
      EXPECT_EQ(l.size(), raised.isZero() ? 0u : 4u);
      for (const auto& line : l) EXPECT_EQ(line.mn, raised);
      expectTotalsMatchLines(e, true);
    }
    if (entries().empty()) { EXPECT_EQ(raised, Decimal(0)); }
    if (!r.killed) { EXPECT_EQ(raised, Decimal(100)); }
    expectBalancesMatchLines();
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
}

NAX_DB_TEST_SUITE(CapitalPosting);

}  // namespace
}  // namespace nax::ledger
