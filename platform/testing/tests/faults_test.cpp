// The test seam of the data layer and the runs built on it: each fault
// answers as the engine's own failure does, on both engines, and the runs
// find the half-done work of a chain that does not check its writes.
#include "platform/testing/faults.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"

namespace nax::testing {
namespace {

class Faults : public DbTest {
 protected:
  bool withSchema() const override { return false; }
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ddl("CREATE TABLE TPAIR (Cod INTEGER NOT NULL PRIMARY KEY, Half INTEGER)");
    ddl("CREATE TABLE TNOTE (Cod INTEGER NOT NULL PRIMARY KEY)");
  }
  int rows(const char* table, db::Connection* c = nullptr) {
    db::Connection& conn = c ? *c : db();
    auto& q = conn.stmt(std::string("count:") + table, std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_EQ(q.exec(), db::kOk);
    const int n = q.num(0);
    q.close();
    return n;
  }
  static int insert(db::Connection& c, int cod, int half) {
    return c.stmt("pair:ins", "INSERT INTO TPAIR (Cod, Half) VALUES (?, ?)").exec(cod, half);
  }
  // Two halves that stand together, the way a writing procedure should:
  // every result examined, a failed one takes the other back.
  static void soundPair(int cod) {
    db::Connection& c = db::Default();
    if (insert(c, cod, 1) != db::kOk || insert(c, cod + 1, 2) != db::kOk) {
      c.rollback();
      return;
    }
    c.commit();
  }
  // The same pair, its first half's result dropped and a committing note
  // in between, the way a helper that commits does.
  static void carelessPair(int cod) {
    db::Connection& c = db::Default();
    insert(c, cod, 1);
    c.stmt("note:ins", "INSERT INTO TNOTE (Cod) VALUES (?)").exec(cod);
    c.commit();
    insert(c, cod + 1, 2);
    c.commit();
  }
};

// A fault stands for the engine's answer, each as the layer's rules handle
// it: an engine error ends the program with nothing pending committed; a
// refused write is shown and answered; a lock not granted gives up the work
// of a station that holds some, and ends the wait of one that holds none.
TEST_P(Faults, EachFaultAnswersAsTheEngineWould) {
  struct Case {
    db::Fault fault;
    int code;           // the second write's answer (-1: the program ends)
    bool givenUp;       // the first write is gone, later writes refused
    const char* told;   // what the station is told (nullptr: nothing)
  } cases[] = {
      {db::Fault::EngineError, -1, true, "fallo provocado"},
      {db::Fault::MissingTable, db::kNoTable, false, "Error 105"},
      {db::Fault::Referential, db::kReferential, false, "Error 500"},
      {db::Fault::Duplicate, db::kDuplicate, false, nullptr},
      {db::Fault::LockNotGranted, db::kLocked, true, db::kWorkGivenUpText},
      {db::Fault::Deadlock, db::kLocked, true, db::kWorkGivenUpText},
  };
  int cod = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(faultName(c.fault));
    auto station = openStation("EST1");
    ScopedSession scope(station->session);
    FaultPlan plan;
    plan.fail(2, c.fault);
    station->conn->setStepHook(&plan);
    cod += 10;
    ASSERT_EQ(insert(*station->conn, cod, 1), db::kOk);
    if (c.code < 0) {
      EXPECT_THROW(insert(*station->conn, cod + 1, 2), db::FatalError);
      EXPECT_FALSE(station->conn->isOpen());
    } else {
      EXPECT_EQ(insert(*station->conn, cod + 1, 2), c.code);
      if (c.givenUp) {
        EXPECT_TRUE(station->conn->workGivenUp());
        EXPECT_EQ(insert(*station->conn, cod + 2, 3), db::kLocked) << "writes refused until the work ends";
        EXPECT_EQ(station->conn->commit(), db::kLocked);
      } else {
        EXPECT_EQ(station->conn->commit(), db::kOk);
      }
    }
    if (c.told)
      EXPECT_TRUE(station->messages.saw(c.told));
    else
      EXPECT_TRUE(station->messages.entries().empty());
    EXPECT_EQ(rows("TPAIR") > 0, !c.givenUp) << "the first write stands unless the work was dropped";
    EXPECT_TRUE(plan.allFired());
    run("DELETE FROM TPAIR");
    ASSERT_EQ(db().commit(), db::kOk);
  }
}

// A station holding nothing ends its wait as Esc ends it, 103 with nothing
// given up; a transaction's own record is prompted for and then asked for
// real; a raw run answers 103 as it is.
TEST_P(Faults, ALockNotGrantedToAStationHoldingNothing) {
  auto station = openStation("EST1");
  ScopedSession scope(station->session);
  FaultPlan plan;
  plan.fail(1, db::Fault::LockNotGranted).fail(2, db::Fault::LockNotGranted).fail(3, db::Fault::LockNotGranted);
  station->conn->setStepHook(&plan);
  auto& ins = station->conn->stmt("pair:ins", "INSERT INTO TPAIR (Cod, Half) VALUES (?, ?)");
  EXPECT_EQ(ins.exec(1, 1), db::kLocked);
  EXPECT_FALSE(station->conn->workGivenUp());
  EXPECT_EQ(ins.execPrompt("Registro reservado por otro", 2, 1), db::kOk);
  EXPECT_EQ(station->messages.texts("lockedPrompt").size(), 1u);
  EXPECT_EQ(station->conn->commit(), db::kOk);
  EXPECT_EQ(ins.tryExec(3, 1), db::kLocked);
  EXPECT_EQ(rows("TPAIR"), 1);
}

// Rules count their own steps from the plan's installation: the n-th
// write of a table, of a statement id, the n-th commit; a rule's act runs
// before its step.
TEST_P(Faults, RulesCountTheStepsTheyName) {
  auto station = openStation("EST1");
  ScopedSession scope(station->session);
  FaultPlan plan;
  int acted = 0;
  plan.fail(2, db::Fault::MissingTable, {.table = "TNOTE"})
      .before(1, [&] { acted = rows("TPAIR"); }, {.kinds = Steps::kCommits})
      .fail(2, db::Fault::EngineError, {.kinds = Steps::kCommits});
  station->conn->setStepHook(&plan);
  auto& note = station->conn->stmt("note:ins", "INSERT INTO TNOTE (Cod) VALUES (?)");
  ASSERT_EQ(insert(*station->conn, 1, 1), db::kOk);
  EXPECT_EQ(note.exec(1), db::kOk);
  EXPECT_EQ(note.exec(2), db::kNoTable);
  EXPECT_EQ(station->conn->commit(), db::kOk);
  EXPECT_EQ(acted, 0) << "the act ran before the commit";
  ASSERT_EQ(insert(*station->conn, 2, 1), db::kOk);
  EXPECT_THROW(station->conn->commit(), db::FatalError);
  EXPECT_EQ(rows("TPAIR"), 1);
  EXPECT_EQ(rows("TNOTE"), 1);
  EXPECT_EQ(plan.count({.kinds = Steps::kWrites}), 4);
  EXPECT_EQ(plan.count({.kinds = Steps::kCommits}), 2);
  EXPECT_EQ(plan.seen().front().text(), "W pair:ins TPAIR");
}

// Every write of a sound chain failing in turn leaves both halves or none,
// and the run again completes; the same run over a careless chain finds
// the half it leaves.
TEST_P(Faults, EachWriteFailingInTurnFindsHalfDoneWork) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound" : "careless");
    int halfDone = 0, rounds = 0, reruns = 0;
    EachStepFailing chain;
    chain.prepare = [&] {
      run("DELETE FROM TPAIR");
      run("DELETE FROM TNOTE");
      ASSERT_EQ(db().commit(), db::kOk);
    };
    chain.run = [&] { sound ? soundPair(1) : carelessPair(1); };
    chain.check = [&](const FaultRound& r) {
      ++rounds;
      if (r.rerun) ++reruns;
      const int n = rows("TPAIR");
      if (n == 1) ++halfDone;
      if (r.step == 0 || r.rerun) {
        EXPECT_EQ(n, 2) << r.what();
      }
    };
    const int steps = failEachStepInTurn(chain);
    EXPECT_EQ(steps, sound ? 2 : 3);
    EXPECT_EQ(rounds, 1 + 4 * steps);
    EXPECT_EQ(reruns, 2 * steps);
    if (sound) {
      EXPECT_EQ(halfDone, 0);
    } else {
      EXPECT_GT(halfDone, 0);
    }
  }
}

// A station process killed before each of its steps in turn: a chain that
// commits once leaves both halves or none, and a run to its end after the
// kill completes it; a chain that commits in between is caught half done.
TEST_P(Faults, KillsBeforeEachStepFindHalfDoneWork) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound" : "careless");
    int halfDone = 0;
    KillEachStep chain;
    chain.prepare = [&] {
      run("DELETE FROM TPAIR");
      run("DELETE FROM TNOTE");
      ASSERT_EQ(db().commit(), db::kOk);
    };
    chain.run = [&] { sound ? soundPair(1) : carelessPair(1); };
    chain.check = [&](const KillRound& r) {
      const int n = rows("TPAIR");
      ASSERT_EQ(db().commit(), db::kOk);
      if (n == 1) ++halfDone;
      if (!r.killed) {
        EXPECT_EQ(n, 2) << r.what();
      }
    };
    const KillCounts counts = killAtEachStep(chain);
    EXPECT_EQ(counts.steps, sound ? 3 : 5);  // the writes and the commits
    EXPECT_EQ(counts.killed, counts.steps);
    if (sound) {
      EXPECT_EQ(halfDone, 0);
    } else {
      EXPECT_GT(halfDone, 0);
    }
  }
}

NAX_DB_TEST_SUITE(Faults);

}  // namespace
}  // namespace nax::testing
