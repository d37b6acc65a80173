// Moving and splitting an instalment: the dialog's tests, and the rewrite
// that keeps the document's money whole whatever the new lines are.
#include "sales/duedates/instalment_rewrite.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <thread>

#include "platform/testing/faults.h"
#include "sales/duedates/tests/duedates_fixture.h"

namespace nax::sales::duedates {
namespace {

using namespace nax::sales::duedates::testing;
using road::DocKey;
using nax::testing::Steps;

// --- The dialog's tests --------------------------------------------------------

// The tests run in their order and only the first failure is told.
TEST(CheckNewInstalments, FirstFailingTestIsTold) {
  const Date due = Date::ymd(2024, 3, 10), issue = Date::ymd(2024, 1, 10);
  const Date later = Date::ymd(2024, 4, 10), later2 = Date::ymd(2024, 5, 10);
  const InstalmentKey key{"FCCRTA", 7, due, "FCCRTA", 7, "B R"};
  const InstalmentKey blankKey{"DEVO", 7, due, "DEVO", 7, ""};
  const std::string ok, same = "El Vencimiento No Será Modificado",
                        before = "El Vencimiento no Puede ser Anterior al Comprobante",
                        positive = "Debe Indicarse un Importe Positivo",
                        noDate = "Falta la Fecha del Segundo Vencimiento",
                        noType = "Debe Indicarse el Tipo de Vencimiento", differ = "Los importes no coinciden";
  struct Case {
    const char* what;
    const InstalmentKey& key;
    NewInstalments in;
    std::string expected;
  } cases[] = {
      {"a move of the whole amount", key, {"B R", "B R", later, {}, Decimal(100), Decimal(0)}, ok},
      {"no first date, second line filled", key, {"B R", "B R", {}, later, Decimal(60), Decimal(40)}, same},
      {"the current date with a new type", key, {"BR$", "B R", due, later, Decimal(60), Decimal(40)}, same},
      {"the issue date itself", key, {"B R", "B R", issue, {}, Decimal(100), Decimal(0)}, ok},
      {"a day before the issue", key, {"B R", "B R", issue.addDays(-1), {}, Decimal(100), Decimal(0)}, before},
      {"second date before the issue", key, {"B R", "B R", later, issue.addDays(-1), Decimal(60), Decimal(40)}, before},
      {"before the issue and no amount", key, {"B R", "B R", issue.addDays(-1), {}, Decimal(0), Decimal(0)}, before},
      {"no amount", key, {"B R", "B R", later, {}, Decimal(0), Decimal(0)}, positive},
      {"negative amount", key, {"B R", "B R", later, {}, Decimal(-100), Decimal(0)}, positive},
      {"second date without amount", key, {"B R", "B R", later, later2, Decimal(100), Decimal(0)}, positive},
      {"second amount without its date", key, {"B R", "B R", later, {}, Decimal(60), Decimal(40)}, noDate},
      {"blank first type", key, {"", "B R", later, {}, Decimal(100), Decimal(0)}, noType},
      {"blank second type", key, {"B R", "   ", later, later2, Decimal(60), Decimal(40)}, noType},
      {"blank second type, no second line", key, {"B R", "", later, {}, Decimal(100), Decimal(0)}, ok},
      {"a blank-typed instalment keeps its type", blankKey, {"", "", later, {}, Decimal(100), Decimal(0)}, ok},
      {"a split that adds up", key, {"B R", "B R", later, later2, Decimal(60), Decimal(40)}, ok},
      {"a split a cent short", key, {"B R", "B R", later, later2, Decimal(60), Decimal("39.99")}, differ},
      {"both lines on one date and type", key, {"B R", "B R", later, later, Decimal(60), Decimal(40)}, ok},
      {"second line on the current date", key, {"B R", "B R", later, due, Decimal(60), Decimal(40)}, ok},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkNewInstalments(c.key, Decimal(100), issue, c.in), c.expected) << c.what;

  // Without the row there is no issue date and no amount: only the amounts
  // can fail.
  EXPECT_EQ(checkNewInstalments(key, Decimal(0), Date(), {"B R", "B R", Date::ymd(2000, 1, 1), {}, Decimal(1), {}}),
            differ);
}

// --- The rewrite ---------------------------------------------------------------

class InstalmentRewrite : public DueDatesTest {
 protected:
  const Date issue = day(2024, 1, 10);
  const Date due = day(2024, 3, 10);

  // A sale of `total` in `instalments` monthly instalments of type "B R"
  // and profile 5 from 10/03/2024; the first instalment's own row paid and
  // ordered as given.
  DocKey sale(const Decimal& paid = {}, const Decimal& ordered = {}, int instalments = 1,
              const Decimal& total = Decimal(100)) {
    int account = road::makeMember(db());
    road::Sale s = road::postSale(db(), {.account = account, .date = issue, .total = total,
                                         .instalments = instalments, .instalmentType = "B R", .profile = 5,
                                         .firstDue = due});
    run("UPDATE VENCIM SET DocuPagado = ?, VencOrden = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ?", paid,
        ordered, s.key.type, s.key.number, due);
    EXPECT_EQ(db().commit(), db::kOk);
    return s.key;
  }
  ModiVtoResult rewrite(const DocKey& doc, const NewInstalments& in, const Date& from = {},
                        const std::string& type = "B R") {
    ModiVtoResult result = ModiVtoResult::Failed;
    PModiVto(doc.type, doc.number, from.empty() ? due : from, doc.type, doc.number, type, in.type1, in.type2,
             in.date1, in.date2, in.amount1, in.amount2, result);
    return result;
  }
  StoredRow row(const DocKey& doc, const Date& d, const std::string& type, int amount, const Decimal& paid,
                const Decimal& ordered) {
    return {d, trimmed(doc.type), doc.number, type, Decimal(amount), paid, ordered, 5};
  }
};

// What the old row was paid and ordered goes to the new rows in due-date
// order, each taking up to its own amount; the later row takes what is
// left. The document's totals never move.
TEST_P(InstalmentRewrite, PaidAndOrderedFollowTheDueDates) {
  const Date apr = day(2024, 4, 10), may = day(2024, 5, 10);
  struct Expect {
    Date d;
    const char* type;
    int amount;
    int paid, ordered;
  };
  struct Case {
    const char* what;
    int paid, ordered;
    NewInstalments in;
    std::vector<Expect> rows;
  } cases[] = {
      {"a move takes everything", 30, 40, {"B R", "B R", apr, {}, Decimal(100), {}}, {{apr, "B R", 100, 30, 40}}},
      {"60 and 40 with 30 paid", 30, 40, {"B R", "B R", apr, may, Decimal(60), Decimal(40)},
       {{apr, "B R", 60, 30, 40}, {may, "B R", 40, 0, 0}}},
      {"50 and 50 with 70 paid", 70, 40, {"B R", "B R", apr, may, Decimal(50), Decimal(50)},
       {{apr, "B R", 50, 50, 40}, {may, "B R", 50, 20, 0}}},
      {"the second line falls due first", 70, 80, {"B R", "B R", may, apr, Decimal(50), Decimal(50)},
       {{apr, "B R", 50, 50, 50}, {may, "B R", 50, 20, 30}}},
      {"an old row paid beyond its amount", 120, 0, {"B R", "B R", apr, may, Decimal(50), Decimal(50)},
       {{apr, "B R", 50, 50, 0}, {may, "B R", 50, 70, 0}}},
      {"a new type on the same date is a row of its own", 70, 0, {"B R", "BR$", apr, apr, Decimal(50), Decimal(50)},
       {{apr, "B R", 50, 50, 0}, {apr, "BR$", 50, 20, 0}}},
      {"a move under a new type", 0, 0, {"J P", "J P", apr, {}, Decimal(100), {}}, {{apr, "J P", 100, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocKey doc = sale(Decimal(c.paid), Decimal(c.ordered));
    const Sums before = sums(doc);
    const Decimal pend = pending(doc);
    ASSERT_EQ(rewrite(doc, c.in), ModiVtoResult::Done);
    std::vector<StoredRow> expected;
    for (const Expect& e : c.rows) expected.push_back(row(doc, e.d, e.type, e.amount, Decimal(e.paid), Decimal(e.ordered)));
    EXPECT_EQ(stored(doc), expected);
    EXPECT_EQ(sums(doc), before);
    EXPECT_EQ(pending(doc), pend);
  }
}

// A new row that meets an existing key is added to it: amount, paid and
// ordered alike, so nothing of either row is lost.
TEST_P(InstalmentRewrite, NewRowMeetingAnExistingKeyIsAddedToIt) {
  const Date apr = day(2024, 4, 10), may = day(2024, 5, 10);
  {
    SCOPED_TRACE("moved onto the next instalment");
    DocKey doc = sale(Decimal(20), Decimal(10), 2);  // 50 due 10/03, 50 due 10/04
    const Sums before = sums(doc);
    ASSERT_EQ(rewrite(doc, {"B R", "B R", apr, {}, Decimal(50), {}}), ModiVtoResult::Done);
    EXPECT_EQ(stored(doc), (std::vector<StoredRow>{row(doc, apr, "B R", 100, Decimal(20), Decimal(10))}));
    EXPECT_EQ(sums(doc), before);
  }
  {
    SCOPED_TRACE("both new lines on one key");
    DocKey doc = sale(Decimal(70));
    ASSERT_EQ(rewrite(doc, {"B R", "B R", may, may, Decimal(60), Decimal(40)}), ModiVtoResult::Done);
    EXPECT_EQ(stored(doc), (std::vector<StoredRow>{row(doc, may, "B R", 100, Decimal(70), Decimal(0))}));
  }
  {
    SCOPED_TRACE("the second line back on the old key");
    DocKey doc = sale(Decimal(30));
    ASSERT_EQ(rewrite(doc, {"B R", "B R", apr, due, Decimal(60), Decimal(40)}), ModiVtoResult::Done);
    EXPECT_EQ(stored(doc), (std::vector<StoredRow>{row(doc, due, "B R", 40, Decimal(30), Decimal(0)),
                                                   row(doc, apr, "B R", 60, Decimal(0), Decimal(0))}));
  }
}

// A move of a partly paid document through its payment rows: the total,
// the pending amount and every rule of the road still agree.
TEST_P(InstalmentRewrite, MoveKeepsTheDocumentsTotalAndPendingAmount) {
  int account = road::makeMember(db());
  road::Sale s = road::postSale(db(), {.account = account, .date = issue, .total = Decimal(300), .instalments = 3});
  road::payInstalments(db(), s, Decimal(150), day(2024, 2, 5));
  ASSERT_EQ(db().commit(), db::kOk);
  const Sums before = sums(s.key);
  const Decimal pend = pending(s.key);

  ModiVtoResult result = ModiVtoResult::Failed;
  const Date moved = day(2024, 6, 15);
  PModiVto(s.key.type, s.key.number, s.dueDates[1], s.key.type, s.key.number, s.instalmentType, "J R", "J R", moved,
           {}, s.amounts[1], Decimal(0), result);
  ASSERT_EQ(result, ModiVtoResult::Done);

  EXPECT_EQ(sums(s.key), before);
  EXPECT_EQ(pending(s.key), pend);
  EXPECT_EQ(road::checkRoadConsistency(db()), std::vector<std::string>{});
  auto rows = loadDocumentDueDates(s.key.type, s.key.number).rows;
  auto at = std::find_if(rows.begin(), rows.end(), [&](const DueDateRow& r) { return r.key.docuFchVto == moved; });
  ASSERT_NE(at, rows.end());
  EXPECT_EQ(at->amount, s.amounts[1]);
}

// A rewrite that cannot go ahead writes nothing and says why.
TEST_P(InstalmentRewrite, RefusedRewritesWriteNothing) {
  const Date apr = day(2024, 4, 10), may = day(2024, 5, 10);
  const NewInstalments split{"B R", "B R", apr, may, Decimal(60), Decimal(40)};
  struct Case {
    const char* what;
    std::function<void(const DocKey&)> meanwhile;
    NewInstalments in;
    ModiVtoResult expected;
  } cases[] = {
      {"another station removed the row",
       [&](const DocKey& doc) {
         auto other = openStation("OTRO01");
         ScopedSession s(other->session);
         auto& st = other->conn->stmt("T:del", "DELETE FROM VENCIM WHERE DocuTip = ? AND DocuNro = ?");
         ASSERT_EQ(st.exec(doc.type, doc.number), db::kOk);
         ASSERT_EQ(other->conn->commit(), db::kOk);
       },
       split, ModiVtoResult::Gone},
      {"another station changed the amount",
       [&](const DocKey& doc) {
         run("UPDATE VENCIM SET DocuMonto = ? WHERE DocuTip = ? AND DocuNro = ?", Decimal(120), doc.type, doc.number);
       },
       split, ModiVtoResult::Changed},
      {"a second amount without its date", nullptr, {"B R", "B R", apr, {}, Decimal(60), Decimal(40)},
       ModiVtoResult::Refused},
      {"a blank type", nullptr, {"   ", "B R", apr, {}, Decimal(100), {}}, ModiVtoResult::Refused},
      {"the same date", nullptr, {"BR$", "B R", due, {}, Decimal(100), {}}, ModiVtoResult::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocKey doc = sale(Decimal(30));
    if (c.meanwhile) c.meanwhile(doc);
    ASSERT_EQ(db().commit(), db::kOk);
    const auto standing = stored(doc);
    EXPECT_EQ(rewrite(doc, c.in), c.expected);
    EXPECT_EQ(stored(doc), standing);
    EXPECT_FALSE(modiVtoText(c.expected).empty());
  }
}

// The engine refuses the new rows of a split once the old row is deleted
// (an error of its own, 999): the program ends with nothing of the split
// committed, and another station finds the instalment as it was.
TEST_P(InstalmentRewrite, AnEngineErrorInASplitLeavesTheInstalmentWhole) {
  DocKey doc = sale(Decimal(30));
  auto other = openStation("OTRO01");
  const auto standing = stored(doc, other->conn.get());
  refuseWrites("VENCIM", "INSERT", db::kFatal);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_THROW(rewrite(doc, {"B R", "B R", day(2024, 4, 10), day(2024, 5, 10), Decimal(60), Decimal(40)}),
               db::FatalError);
  EXPECT_EQ(stored(doc, other->conn.get()), standing);
  EXPECT_EQ(standing.size(), 1u);
}

// A split, a merge onto the next instalment and a move, each with every
// locking read, write and commit failing in turn (an engine error, a lock
// that gives up) and with the station killed before each of its steps:
// the document holds its old rows or its new ones, never half, its money
// whole; a rewrite answered Done stands; and the rewrite run again
// completes it.
class InstalmentRewriteRuns : public InstalmentRewrite {
 protected:
  struct Change {
    const char* what;
    int instalments;
    NewInstalments in;
  };
  std::vector<Change> changes() const {
    const Date apr = day(2024, 4, 10), may = day(2024, 5, 10);
    return {{"split", 1, {"B R", "B R", apr, may, Decimal(60), Decimal(40)}},
            {"merge", 2, {"B R", "B R", apr, {}, Decimal(50), {}}},
            {"move", 1, {"B R", "B R", may, {}, Decimal(100), {}}}};
  }
  // The rows before the rewrite, or after it, and nothing between.
  void expectOldOrNew(const DocKey& doc, const std::vector<StoredRow>& before, const std::vector<StoredRow>& after,
                      bool whole) {
    const auto now = stored(doc);
    EXPECT_TRUE(now == before || now == after) << now.size() << " rows";
    if (whole) { EXPECT_EQ(now, after); }
    const Sums s = sums(doc);
    EXPECT_EQ(s.amount, Decimal(100));
    EXPECT_EQ(s.paid, Decimal(30));
    EXPECT_EQ(s.ordered, Decimal(10));
  }
  // What each change leaves when it goes through, on a sale of its own.
  std::vector<StoredRow> expected(const Change& c) {
    const DocKey doc = sale(Decimal(30), Decimal(10), c.instalments);
    EXPECT_EQ(rewrite(doc, c.in), ModiVtoResult::Done);
    auto rows = stored(doc);
    for (auto& r : rows) r.asoNro = 0;
    return rows;
  }
  // A sale of its own for each run, and its rows before the rewrite.
  void fresh(const Change& c, DocKey& doc, std::vector<StoredRow>& before) {
    doc = sale(Decimal(30), Decimal(10), c.instalments);
    before = stored(doc);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  static std::vector<StoredRow> ownedBy(std::vector<StoredRow> rows, const DocKey& doc) {
    for (auto& r : rows) r.asoNro = doc.number;
    return rows;
  }
};

TEST_P(InstalmentRewriteRuns, EachStepFailingInTurnLeavesTheOldRowsOrTheNew) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.what);
    const auto after = expected(c);
    DocKey doc;
    std::vector<StoredRow> before;
    ModiVtoResult result = ModiVtoResult::Failed;
    nax::testing::EachStepFailing chain;
    chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
    chain.prepare = [&] { fresh(c, doc, before); };
    chain.run = [&] { result = rewrite(doc, c.in); };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      const bool whole = r.step == 0 || r.rerun || (!r.ended && result == ModiVtoResult::Done);
      expectOldOrNew(doc, before, ownedBy(after, doc), whole);
      if (r.step > 0 && !r.rerun && !r.ended) { EXPECT_NE(result == ModiVtoResult::Done, stored(doc) == before); }
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const int steps = failEachStepInTurn(chain);
    EXPECT_GE(steps, 4);
    RecordProperty(std::string(c.what) + "Steps", steps);
  }
}

TEST_P(InstalmentRewriteRuns, AStationKilledAnywhereLeavesTheOldRowsOrTheNew) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.what);
    const auto after = expected(c);
    DocKey doc;
    std::vector<StoredRow> before;
    nax::testing::KillEachStep chain;
    chain.prepare = [&] { fresh(c, doc, before); };
    chain.run = [&] {
      if (rewrite(doc, c.in) != ModiVtoResult::Done) _exit(4);
    };
    chain.check = [&](const nax::testing::KillRound& r) {
      SCOPED_TRACE(r.what());
      if (!r.killed && !r.rerun) { EXPECT_EQ(r.exitCode, 0); }
      expectOldOrNew(doc, before, ownedBy(after, doc), !r.killed);
      ASSERT_EQ(db().commit(), db::kOk);
    };
    const auto counts = killAtEachStep(chain);
    EXPECT_EQ(counts.killed, counts.steps);
    RecordProperty(std::string(c.what) + "Kills", counts.killed);
  }
}

// Two stations swap the dates of two instalments of one document at the
// same moment: each deletes its row and writes into the key the other
// deleted. They once both waited "idle in transaction" for good; now one
// takes the document after the other, and every round ends in bounded time
// with the document's money whole. Each station is a process of its own,
// as on the floor. SQLite locks the whole file for a writer, so the swap
// cannot cross there.
TEST_P(InstalmentRewrite, TwoStationsSwappingDatesNeverLockEachOtherUp) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  const Date d1 = due, d2 = due.addMonths(1);
  auto station = [&](const DocKey& doc, const Date& from, const Date& to, int start) -> pid_t {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    char go = 0;
    (void)!read(start, &go, 1);
    int code = 100;
    try {
      auto mine = openStation(from == d1 ? "SWAP01" : "SWAP02");
      ScopedSession s(mine->session);
      ModiVtoResult r = ModiVtoResult::Failed;
      PModiVto(doc.type, doc.number, from, doc.type, doc.number, "B R", "B R", "B R", to, {}, Decimal(50), {}, r);
      code = static_cast<int>(r);
    } catch (...) {
    }
    _exit(code);
  };
  for (int round = 0; round < 100; ++round) {
    std::map<int, int> outcomes;
    SCOPED_TRACE("round " + std::to_string(round));
    const DocKey doc = sale({}, {}, 2);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t a = station(doc, d1, d2, start[0]);
    const pid_t b = station(doc, d2, d1, start[0]);
    ASSERT_EQ(write(start[1], "go", 2), 2);
    close(start[0]);
    close(start[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (pid_t pid : {a, b}) {
      int status = 0;
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          ADD_FAILURE() << "a station was still waiting after 20 seconds";
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      ++outcomes[code];
      EXPECT_TRUE(code == static_cast<int>(ModiVtoResult::Done) || code == static_cast<int>(ModiVtoResult::Changed) ||
                  code == static_cast<int>(ModiVtoResult::Gone) || code == static_cast<int>(ModiVtoResult::Failed))
          << "ended with " << code;
    }
    EXPECT_EQ(sums(doc).amount, Decimal(100)) << "the document's money stays whole";
    EXPECT_GE(outcomes[static_cast<int>(ModiVtoResult::Done)], 1) << "one of the two gets through";
    if (HasFailure()) break;
  }
}

// Only a run that has not been collected holds the instalment, and only a
// copy of the same kind letter counts.
TEST_P(InstalmentRewrite, RetentionRunsHoldOnlyUntilCollected) {
  const Date runDate = day(2024, 2, 29);
  struct Case {
    const char* what;
    Date collected;
    const char* copiedType;
    ModiVtoResult expected;
  } cases[] = {
      {"not collected", {}, "B R", ModiVtoResult::InRetention},
      {"collected after the run", day(2024, 3, 31), "B R", ModiVtoResult::Done},
      {"collected on the run's date", runDate, "B R", ModiVtoResult::Done},
      {"a collection registered before the run's date", day(2024, 2, 1), "B R", ModiVtoResult::InRetention},
      {"not collected, another kind letter", {}, "J R", ModiVtoResult::Done},
      {"not collected, the other form", {}, "BR$", ModiVtoResult::InRetention},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocKey doc = sale(Decimal(30));
    const int hab = road::makeHabilitation(db());  // a run of its own for every case
    road::makeRetentionRun(db(), {.habilitation = hab, .date = runDate, .collected = c.collected});
    road::insert(db(), road::Retven{.ReteFEmi = runDate, .HabiCod = hab, .CliNro = 1, .VDocTip = doc.type,
                                    .VDocNro = doc.number, .VenRFVto = due, .VenrATip = doc.type,
                                    .VenrANro = doc.number, .VenRVTip = c.copiedType});
    ASSERT_EQ(db().commit(), db::kOk);
    EXPECT_EQ(rewrite(doc, {"B R", "B R", day(2024, 4, 10), {}, Decimal(100), {}}), c.expected);
  }
}

NAX_DB_TEST_SUITE(InstalmentRewrite);
NAX_DB_TEST_SUITE(InstalmentRewriteRuns);

}  // namespace
}  // namespace nax::sales::duedates
