// The day's entry: found by journal type, date, branch, user and kind while
// within its line limit, or opened with the counter's next number, its
// header and its footer line; an entry number is never handed out twice.
#include "ledger/journal_entry.h"

#include <thread>

#include "ledger/testing/ledger_fixtures.h"
#include "platform/db/bulk_load.h"

namespace nax::ledger {
namespace {

using testing::EntryRow;

class DayEntry : public testing::LedgerTest {
 protected:
  std::string footer(int entry) {
    auto& q = db().stmt("t:footer", "SELECT Pie_concep FROM PIEAST WHERE Nro_asient = ? AND Pie_asient = 1");
    std::string s = q.exec(entry) == db::kOk ? q.text(0) : "<none>";
    q.close();
    return s;
  }
  int open(const std::string& system, const std::string& kind, const Date& date, int branch, int user = 0) {
    int entry = 0;
    std::string form = "?";
    PCAsSis(system, kind, date, branch, entry, form, user);
    return entry;
  }
};

const Date kMarch5 = Date::ymd(2026, 3, 5);

// The footer is the journal's prefix and the date as dd/mm/yy; a code
// outside the five has journal type 0 and a blank footer.
TEST_P(DayEntry, OpensAnEntryWithItsHeaderAndFooter) {
  struct Case { const char* system; const char* kind; Date date; int journal; std::string footer; };
  const Case cases[] = {
      {"VEN", "V", kMarch5, 3, "Por las Ventas al 05/03/26"},
      {"COM", "M", Date::ymd(2026, 12, 31), 4, "Por las Compras al 31/12/26"},
      {"COM", "T", kMarch5, 4, "Por los Movimientos de Mercaderias al 05/03/26"},
      {"CYF", "S", kMarch5, 2, "Por los Movimientos de Caja al 05/03/26"},
      {"CDV", "X", kMarch5, 5, "Por los Costos de Ventas al 05/03/26"},
      {"GEN", "G", kMarch5, 1, "Por las cuotas sociales al 05/03/26"},
      {"XYZ", "V", kMarch5, 0, ""},
  };
  int expected = 0;
  for (const Case& c : cases) {
    const int entry = open(c.system, c.kind, c.date, 2);
    EXPECT_EQ(entry, ++expected) << c.system;
    const EntryRow e = this->entry(entry);
    EXPECT_EQ(e.journal, c.journal) << c.system;
    EXPECT_EQ(e.date, c.date);
    EXPECT_EQ(e.branch, 2);
    EXPECT_EQ(e.user, 5) << "the station's user";
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.lastLine, 0);
    EXPECT_EQ(e.debitMn, Decimal(0));
    std::string stored = footer(entry);
    while (stored.size() < 50) stored += ' ';  // an engine may hand back the text unpadded
    EXPECT_EQ(stored, c.footer + std::string(50 - c.footer.size(), ' ')) << c.system;
  }
  EXPECT_EQ(counter(), expected);
}

// The first matching entry within the line limit and never renumbered
// (NroAsAn 0) is reused; the lower-numbered of two matches wins.
TEST_P(DayEntry, ReusesTheFirstEntryWithinItsLimits) {
  header(10, kMarch5, 3, 5, 1, "V", 99801);
  header(11, kMarch5, 3, 5, 1, "V", 0, 1);
  header(12, kMarch5, 3, 5, 1, "V", 99800);
  header(13, kMarch5, 3, 5, 1, "V", 0);
  header(14, kMarch5, 3, 5, 2, "V", 0);
  header(15, kMarch5, 3, 6, 1, "V", 0);
  header(16, kMarch5, 3, 5, 1, "X", 0);
  header(17, kMarch5.addDays(1), 3, 5, 1, "V", 0);
  run("UPDATE NUMAST SET Ult_asto = 17");
  EXPECT_EQ(open("VEN", "V", kMarch5, 1), 12);
  EXPECT_EQ(open("VEN", "V", kMarch5, 2), 14);
  EXPECT_EQ(open("VEN", "V", kMarch5, 1, 6), 15);
  EXPECT_EQ(open("VEN", "X", kMarch5, 1), 16);
  EXPECT_EQ(counter(), 17) << "nothing drawn";

  run("UPDATE CABAST SET Cult_numer = 99801 WHERE Nro_asient IN (12, 13)");
  EXPECT_EQ(open("VEN", "V", kMarch5, 1), 18) << "no entry within the limit: a new one";
  EXPECT_EQ(entry(18).footers, 1);
}

// A station where nobody is logged on posts as user 1, also without a
// station row; another user passed is used as it is. Branch 0 is a branch
// like any other.
TEST_P(DayEntry, UserZeroIsTheStationsUserOrOne) {
  station(nax::testing::kTestStation, 0, 1);
  EXPECT_EQ(entry(open("CYF", "S", kMarch5, 0)).user, 1);
  run("DELETE FROM LOGIN");
  EXPECT_EQ(open("CYF", "S", kMarch5, 0), 1) << "reused by user 1 at branch 0";
  EXPECT_EQ(entry(open("CYF", "S", kMarch5, 0, 9)).user, 9);
  EXPECT_EQ(open("CYF", "S", kMarch5, 3), 3) << "branch 0's entry is not branch 3's";
}

// On a 'VRK' site without 'PILU' every purchase posting opens its own
// entry; with both flags, or for another journal, the entry is reused.
TEST_P(DayEntry, VrkPurchasesOpenAnEntryEach) {
  siteFlag("VRK");
  EXPECT_EQ(open("COM", "M", kMarch5, 1), 1);
  EXPECT_EQ(open("COM", "M", kMarch5, 1), 2);
  EXPECT_EQ(entry(2).footers, 1);
  EXPECT_EQ(open("VEN", "V", kMarch5, 1), 3);
  EXPECT_EQ(open("VEN", "V", kMarch5, 1), 3);
  siteFlag("PILU");
  EXPECT_EQ(open("COM", "M", kMarch5, 1), 1);
}

// The entry form comes from the journal's preference row on every call,
// reused entry or not; other journals and missing rows leave it as passed.
TEST_P(DayEntry, HandsBackTheJournalsEntryForm) {
  run("INSERT INTO PREFVE (PrefCod, PrefAsient) VALUES (0, 'R')");
  run("INSERT INTO PREFCO (CPrefCod, CPrefAsien) VALUES (0, 'D')");
  run("INSERT INTO SPRF (SPrfCod, SPrfAsient) VALUES (0, 'S')");
  struct Case { const char* system; const char* kind; const char* form; };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : {Case{"VEN", "V", "R"}, Case{"COM", "M", "D"}, Case{"COM", "T", "S"}, Case{"CYF", "S", "?"},
                          Case{"CDV", "X", "?"}}) {
      int entry = 0;
      std::string form = "?";
      PCAsSis(c.system, c.kind, kMarch5, 1, entry, form, 0);
      EXPECT_EQ(form, c.form) << c.system << " " << c.kind << " round " << round;
    }
  run("DELETE FROM PREFVE");
  int entry = 0;
  std::string form = "?";
  PCAsSis("VEN", "V", kMarch5, 1, entry, form, 0);
  EXPECT_EQ(form, "?");
}

// A counter behind the stored entries never hands out a number in use:
// the numbers taken are passed over and the counter ends on the new one.
// Without the counter row no entry opens.
TEST_P(DayEntry, ANumberInUseIsPassedOver) {
  header(1, Date::ymd(2025, 1, 1), 1, 1, 1, "G");
  header(2, Date::ymd(2025, 1, 2), 1, 1, 1, "G");
  EXPECT_EQ(open("VEN", "V", kMarch5, 1), 3);
  EXPECT_EQ(counter(), 3);
  EXPECT_EQ(entry(1).date, Date::ymd(2025, 1, 1)) << "the stored entry is untouched";
  EXPECT_EQ(entry(3).footers, 1);

  run("DELETE FROM NUMAST");
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(open("CYF", "S", kMarch5, 1), 0);
  EXPECT_EQ(entries(), (std::vector<int>{1, 2, 3}));
}

// Inside a run that holds every commit (a sales confirmation with its
// posting) the entry is the run's: opening it commits nothing of what the
// run holds, a number in use is passed over without taking the run's work
// back, and the entry stands with the run's commit or not at all.
TEST_P(DayEntry, InsideAHeldRunTheEntryIsTheRunsAndCommitsNothingOfIt) {
  header(1, Date::ymd(2025, 1, 1), 1, 1, 1, "G");
  header(2, Date::ymd(2025, 1, 2), 1, 1, 1, "G");
  ASSERT_EQ(db().commit(), db::kOk);
  const int start = counter();
  // An engine may hand the text back padded.
  auto runsFooter = [&] {
    std::string s = footer(900);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "the run commits" : "the run rolls back");
    {
      db::HeldCommits held(db(), db::HeldCommits::Holds::EveryCommit);
      // The run's own work, pending before the entry is asked for.
      run("INSERT INTO PIEAST (Nro_asient, Pie_asient, Pie_concep, PNroAsAn) VALUES (900, 1, 'RUN', 0)");
      const long long ended = db().transactionsEnded();
      EXPECT_EQ(open("VEN", "V", kMarch5, 1), 3);
      EXPECT_TRUE(db().inTransaction()) << "nothing committed";
      EXPECT_EQ(db().transactionsEnded(), ended) << "nothing committed or rolled back on the way";
      EXPECT_EQ(runsFooter(), "RUN") << "the run's work kept";
    }
    if (stored) {
      ASSERT_EQ(db().commit(), db::kOk);
    } else {
      db().rollback();
    }
    EXPECT_EQ(entries(), stored ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 2}));
    EXPECT_EQ(counter(), stored ? 3 : start);
    EXPECT_EQ(entry(1).footers, 0) << "the footer of a number passed over goes";
    EXPECT_EQ(entry(2).footers, 0);
    if (stored) {
      EXPECT_EQ(entry(3).footers, 1);
    }
    EXPECT_EQ(runsFooter(), stored ? "RUN" : "<none>");
  }
}

// Another station draws a number while this one waits for the counter:
// each gets its own.
TEST_P(DayEntry, TwoStationsDrawTwoNumbers) {
  Meanwhile other;
  ASSERT_NO_FATAL_FAILURE(drawMeanwhile("SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0 FOR UPDATE",
                                        "UPDATE NUMAST SET Ult_asto = Ult_asto + 1 WHERE Num_asto = 0", other));
  const int mine = open("VEN", "V", kMarch5, 1);
  other.commit.join();
  EXPECT_EQ(mine, 2) << "number 1 went to the other station";
  EXPECT_EQ(counter(), 2);
}

// Every entry stands with its header and footer line; no footer stands
// without its header; the counter is at least every stored number.
void expectEntriesWhole(db::Connection& c) {
  auto& q = c.stmt("t:whole",
                   "SELECT (SELECT COUNT(*) FROM CABAST H WHERE NOT EXISTS (SELECT 1 FROM PIEAST P "
                   "WHERE P.Nro_asient = H.Nro_asient)), (SELECT COUNT(*) FROM PIEAST P WHERE NOT EXISTS "
                   "(SELECT 1 FROM CABAST H WHERE H.Nro_asient = P.Nro_asient)), (SELECT COUNT(*) FROM CABAST H "
                   "WHERE H.Nro_asient > (SELECT Ult_asto FROM NUMAST WHERE Num_asto = 0))");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), 0) << "entries without their footer";
  EXPECT_EQ(q.num(1), 0) << "footers without their entry";
  EXPECT_EQ(q.num(2), 0) << "entries beyond the counter";
  q.close();
}

// Each write, lock and commit of opening an entry failing in turn: no
// number comes back whose header was not stored (the header's own failure
// was once answered as success), nor a header without its footer, and the
// next posting opens its entry.
TEST_P(DayEntry, EachStepOfOpeningAnEntryFailingInTurnOpensAllOrNothing) {
  int entry = -1, rc = -1;
  auto chain = testing::postingStepsFailing(true);
  chain.prepare = [&] { entry = -1, rc = -1; };
  chain.run = [&] {
    // A new day each run: the day's entry is opened, never found.
    static int day = 0;
    std::string form;
    entry = 0;
    rc = PCAsSis("VEN", "V", kMarch5.addDays(++day), 1, entry, form, 0);
  };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    expectEntriesWhole(db());
    if (r.ended) return;
    EXPECT_EQ(rc == db::kOk, entry != 0);
    if (entry != 0) {
      EXPECT_EQ(this->entry(entry).number, entry) << "a number handed back has its header";
    }
    if (r.step == 0 || r.rerun) { EXPECT_NE(entry, 0); }
  };
  EXPECT_EQ(failEachStepInTurn(chain), 6);  // counter, advance, commit, footer, header, commit
}

// A station killed anywhere while it opens an entry leaves no header
// without its footer and no number handed out twice, and the next opening
// completes.
TEST_P(DayEntry, AStationKilledWhileOpeningAnEntryLeavesItWholeOrAbsent) {
  nax::testing::KillEachStep chain;
  chain.run = [] {
    std::string form;
    int entry = 0;
    if (PCAsSis("VEN", "V", kMarch5, 1, entry, form, 0) != db::kOk || entry == 0) _exit(4);
  };
  chain.prepare = [&] {
    run("DELETE FROM CABAST");
    run("DELETE FROM PIEAST");
    ASSERT_EQ(db().commit(), db::kOk);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    expectEntriesWhole(db());
    if (!r.killed) { EXPECT_EQ(entries().size(), 1u); }
    EXPECT_LE(entries().size(), 1u);
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
}

NAX_DB_TEST_SUITE(DayEntry);

}  // namespace
}  // namespace nax::ledger
