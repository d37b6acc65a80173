// Faults for tests of writing procedures, on both engines: a plan installed
// on a station's connection makes the n-th write (or the n-th statement of
// an id or a table, or the n-th commit) answer as the engine would when it
// fails or when a locked row is not granted, or runs something of the
// test's first (another station's commit, the end of the process). The
// runs built on it (DbTest::failEachStepInTurn, DbTest::killAtEachStep)
// drive a whole chain with each of its writes failing in turn, or with its
// process killed before each of its statements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/step_hook.h"

namespace nax {
class HeadlessMessages;
}

namespace nax::testing {

// Which steps a rule counts.
struct Steps {
  enum Kinds : unsigned {
    kWrites = 1,
    kLocks = 2,  // reads FOR UPDATE
    kReads = 4,
    kCommits = 8,
    kAll = 15,
  };
  unsigned kinds = kWrites;
  std::string id;     // only this statement id; empty: any
  std::string table;  // only writes and locks of this table (upper case); empty: any

  bool matches(const db::Step& step) const;
};

// One step as the plan saw it: "W PGrLiNew:2 CABAST".
struct SeenStep {
  db::StepKind kind;
  std::string id;
  std::string table;
  std::string text() const;
};

class FaultPlan : public db::StepHook {
 public:
  // The n-th step (from 1, counted from the plan's installation) that
  // `steps` matches answers `fault`.
  FaultPlan& fail(int n, db::Fault fault, Steps steps = {});
  // `act` runs before the n-th step that `steps` matches runs.
  FaultPlan& before(int n, std::function<void()> act, Steps steps = {});

  db::Fault before(const db::Step& step) override;

  // Every step seen, in order, and how many of them `steps` matches.
  const std::vector<SeenStep>& seen() const { return seen_; }
  int count(const Steps& steps) const;
  // Whether every rule's step came.
  bool allFired() const;

 private:
  struct Rule {
    Steps steps;
    int n = 0;
    int counted = 0;
    db::Fault fault = db::Fault::None;
    std::function<void()> act;
    bool fired = false;
  };
  std::vector<Rule> rules_;
  std::vector<SeenStep> seen_;
};

const char* faultName(db::Fault fault);

// What DbTest::failEachStepInTurn hands the check after each run.
struct FaultRound {
  int step = 0;                      // the step failed, from 1; 0 for a run without fault
  db::Fault fault = db::Fault::None;
  SeenStep failed;                   // that step
  bool ended = false;                // the run ended the program (an engine error)
  bool rerun = false;                // the run without fault after a failed one
  const HeadlessMessages* told = nullptr;  // what the station running it was told
  std::string what() const;          // for SCOPED_TRACE
};

// A chain driven with each of its steps failing in turn.
struct EachStepFailing {
  // On the test's station before every run: the run's own data, committed.
  std::function<void()> prepare;
  // On a station of its own, whose session is current.
  std::function<void()> run;
  // On the test's station after every run: the invariants.
  std::function<void(const FaultRound&)> check;
  Steps steps;  // the steps failed in turn: every write by default
  std::vector<db::Fault> faults = {db::Fault::EngineError, db::Fault::LockNotGranted};
  bool rerun = true;  // after each failed run, a run without fault, checked too
  std::string station;  // the running station's name; empty: the test's own (kTestStation)
};

// A chain whose every read, lock and write is refused in turn by the
// engine, as a missing table (105) and as a referential violation (500),
// each run once: `prepare`, `run` and `check` are the caller's.
EachStepFailing refusingEachStatement();
// How many boxes told the station the refusal of the step the round
// failed ("Error 105: ... (id)", "Error 500: ... (id)"): once, after the
// work's commit or rollback, is what the layer owes.
int refusalsTold(const FaultRound& round);

// A chain run in a process of its own and killed (SIGKILL) before each of
// its steps in turn, or before steps picked at random.
struct KillRound {
  long long step = 0;   // killed before this step, from 1; 0 for a run not killed
  bool killed = false;  // false: the run ended before that step
  int exitCode = 0;     // of a run not killed: 0 done, 1 an exception, 2 no connection
  bool rerun = false;   // the run to its end after a killed one
  std::string what() const;
};

struct KillEachStep {
  std::function<void()> prepare;                // the test's station, before every run
  std::function<void()> run;                    // in the child process, on a station of its own
  std::function<void(const KillRound&)> check;  // the test's station, after every run
  Steps steps{Steps::kAll};                     // where a kill may come
  // 0: before every step of a clean run in turn; more: that many kills at
  // steps picked at random (`seed`) among them.
  int rounds = 0;
  unsigned seed = 1;
  bool rerun = true;  // after each kill, a run to its end in a process of its own
  // Kills come only at the steps after the run's first commit (what a
  // run does once its work is stored), counted as `steps` says.
  bool afterFirstCommit = false;
  int secondsEach = 60;  // a run still going after this is killed and reported
  std::string station;  // the running station's name; empty: the test's own (kTestStation)
};

// What a kill run came to: the steps of a clean run, the kills made, and the
// runs that ended before their step came.
struct KillCounts {
  int steps = 0;  // of a clean run; with afterFirstCommit, those after its first commit
  int killed = 0;
  int ended = 0;
};

}  // namespace nax::testing
