/*
 * Makes chosen database steps fail, or kills the process before them, and drives whole chains
 * through that. A FaultPlan, installed as a connection's step hook, records each step it is shown
 * and lets its rules answer. Both drivers first run the chain without a fault to learn how many
 * steps match, then run it again for the chosen steps, numbered from 1. failEachStepInTurn does so
 * in the test's own process; killAtEachStep forks a child for each run and learns the step counts
 * through a pipe.
 */
#include "platform/testing/faults.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"

namespace nax::testing {
namespace {

// Other gives 0, which no mask can hold, so such a step is recorded but never counted, even under
// kAll.
unsigned kindBit(db::StepKind kind) {
  switch (kind) {
    case db::StepKind::Write: return Steps::kWrites;
    case db::StepKind::Lock: return Steps::kLocks;
    case db::StepKind::Read: return Steps::kReads;
    case db::StepKind::Commit: return Steps::kCommits;
    case db::StepKind::Other: return 0;
  }
  return 0;
}

const char* kindLetter(db::StepKind kind) {
  switch (kind) {
    case db::StepKind::Write: return "W";
    case db::StepKind::Lock: return "L";
    case db::StepKind::Read: return "R";
    case db::StepKind::Commit: return "C";
    case db::StepKind::Other: return "O";
  }
  return "?";
}

}  // namespace

bool Steps::matches(const db::Step& step) const {
  if (!(kinds & kindBit(step.kind))) return false;
  if (!id.empty() && step.id != id) return false;
  if (!table.empty() && step.table != table) return false;
  return true;
}

std::string SeenStep::text() const {
  std::string t = std::string(kindLetter(kind)) + " " + id;
  if (!table.empty()) t += " " + table;
  return t;
}

FaultPlan& FaultPlan::fail(int n, db::Fault fault, Steps steps) {
  rules_.push_back(Rule{std::move(steps), n, 0, fault, {}, false});
  return *this;
}

FaultPlan& FaultPlan::before(int n, std::function<void()> act, Steps steps) {
  rules_.push_back(Rule{std::move(steps), n, 0, db::Fault::None, std::move(act), false});
  return *this;
}

// Each rule counts its own matches, and only the `n`-th fires it: with `n` 2, the first match
// makes `counted` 1, the second fires, the third makes 3 and passes. Counting goes on for later
// rules after one has answered; the first fault other than None wins.
db::Fault FaultPlan::before(const db::Step& step) {
  seen_.push_back(SeenStep{step.kind, std::string(step.id), std::string(step.table)});
  db::Fault answer = db::Fault::None;
  for (Rule& r : rules_) {
    if (!r.steps.matches(step) || ++r.counted != r.n) continue;
    // Set before `act` runs, so an act that throws still leaves the rule marked as fired.
    r.fired = true;
    if (r.act) r.act();
    if (answer == db::Fault::None) answer = r.fault;
  }
  return answer;
}

// matches() looks at kind, id and table alone, so the rest of the rebuilt Step has no effect.
int FaultPlan::count(const Steps& steps) const {
  int n = 0;
  for (const SeenStep& s : seen_)
    if (steps.matches(db::Step{s.id, "", s.kind, s.table, false})) ++n;
  return n;
}

bool FaultPlan::allFired() const {
  for (const Rule& r : rules_)
    if (!r.fired) return false;
  return true;
}

const char* faultName(db::Fault fault) {
  switch (fault) {
    case db::Fault::None: return "none";
    case db::Fault::EngineError: return "engine error";
    case db::Fault::MissingTable: return "refused (105)";
    case db::Fault::Referential: return "referential (500)";
    case db::Fault::Duplicate: return "duplicate";
    case db::Fault::LockNotGranted: return "lock not granted";
    case db::Fault::Deadlock: return "deadlock";
  }
  return "?";
}

std::string FaultRound::what() const {
  if (step == 0) return rerun ? "run again after a failed run" : "run without fault";
  return std::string(rerun ? "run again after " : "") + faultName(fault) + " at step " + std::to_string(step) + " (" +
         failed.text() + ")";
}

// A chain with 5 such statements runs 11 times: once without fault, then 5 times for each of the
// two faults.
EachStepFailing refusingEachStatement() {
  EachStepFailing chain;
  chain.steps.kinds = Steps::kReads | Steps::kLocks | Steps::kWrites;
  chain.faults = {db::Fault::MissingTable, db::Fault::Referential};
  chain.rerun = false;
  return chain;
}

// Counts a box when it starts with the code and holds the failed step's id in parentheses; without
// a station's messages the answer is 0.
int refusalsTold(const FaultRound& round) {
  if (!round.told) return 0;
  const std::string code = round.fault == db::Fault::MissingTable ? "Error 105" : "Error 500";
  int boxes = 0;
  for (const std::string& t : round.told->texts("error"))
    boxes += t.rfind(code, 0) == 0 && t.find("(" + round.failed.id + ")") != std::string::npos;
  return boxes;
}

std::string KillRound::what() const {
  if (step == 0) return rerun ? "run to its end after a kill" : "run not killed";
  return std::string(rerun ? "run to its end after the kill before step " : "killed before step ") +
         std::to_string(step) + (killed || rerun ? "" : " (ended before it)");
}

// With 4 matching writes, the two default faults and `rerun`, the chain runs 1 + 4 * 2 * 2 = 17
// times. The count comes from the first run, so a chain without matching steps gets that run and
// its check only.
int DbTest::failEachStepInTurn(const EachStepFailing& chain) {
  // One run on a station of its own under `plan`; an engine error ends the
  // station's program, not the test's.
  auto runOnce = [&](FaultPlan& plan, FaultRound round) {
    // A run again goes on from what the failed run left.
    if (chain.prepare && !round.rerun) chain.prepare();
    // A fatal assertion in `prepare` only leaves that function, so it is looked for here before
    // the chain runs.
    if (HasFatalFailure()) return;
    // The running station would wait for this one's locks, or not see its
    // rows.
    if (db().inTransaction()) {
      ADD_FAILURE() << "the test's station holds pending work while a station runs the chain";
      return;
    }
    auto station = openStation(chain.station.empty() ? kTestStation : chain.station);
    station->conn->setStepHook(&plan);
    {
      ScopedSession scope(station->session);
      try {
        chain.run();
      } catch (const db::FatalError&) {
        round.ended = true;
      }
    }
    // The run may have left the connection closed. The hook comes off before the rollback, so the
    // plan takes no part in the clean-up.
    if (station->conn->isOpen()) {
      station->conn->setStepHook(nullptr);
      // Whatever the run left pending is not the run's: only a commit commits.
      station->conn->rollback();
    }
    // The messages belong to `station`, which ends with this call, so a check must not keep the
    // pointer.
    round.told = &station->messages;
    if (round.step > 0 && !plan.allFired()) ADD_FAILURE() << round.what() << ": the step never came";
    if (chain.check) chain.check(round);
  };

  FaultPlan counting;
  runOnce(counting, FaultRound{});
  const std::vector<SeenStep> seen = counting.seen();
  std::vector<SeenStep> matched;
  for (const SeenStep& s : seen)
    if (chain.steps.matches(db::Step{s.id, "", s.kind, s.table, false})) matched.push_back(s);
  const int steps = static_cast<int>(matched.size());

  for (db::Fault fault : chain.faults) {
    for (int k = 1; k <= steps && !HasFatalFailure(); ++k) {
      FaultPlan plan;
      plan.fail(k, fault, chain.steps);
      FaultRound round{.step = k, .fault = fault, .failed = matched[static_cast<size_t>(k - 1)]};
      runOnce(plan, round);
      if (chain.rerun && !HasFatalFailure()) {
        FaultPlan none;
        runOnce(none, FaultRound{.step = k, .fault = fault, .failed = round.failed, .rerun = true});
      }
    }
  }
  // The figures go to the test's report (--gtest_output).
  RecordProperty("steps", steps);
  RecordProperty("faultedRuns", steps * static_cast<int>(chain.faults.size()));
  return steps;
}

namespace {

// Waits for a child until `deadline`; kills it when it is still running
// then. Answers its wait status, and whether it had to be killed.
int awaitChild(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& overdue) {
  int status = 0;
  overdue = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child. Its status then looks like that of any other SIGKILL, which is why
      // `overdue` tells the two apart.
      waitpid(pid, &status, 0);
      overdue = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

}  // namespace

KillCounts DbTest::killAtEachStep(const KillEachStep& chain) {
  KillCounts counts;
  // The child runs the chain on a station of its own; with `killBefore`
  // above 0 it ends itself before that step. It writes the steps it saw
  // to `report` when it runs to its end.
  auto start = [&](long long killBefore, int report) -> pid_t {
    // The child works on a copy of the memory, so nothing its plan records reaches the parent but
    // through `report` and the exit code.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    int code = 0;
    try {
      auto station = openStation(chain.station.empty() ? kTestStation : chain.station);
      FaultPlan plan;
      // The kill comes from inside the hook, before the step runs: no destructor, rollback or
      // handler runs in the child.
      if (killBefore > 0)
        plan.before(static_cast<int>(killBefore), [] { ::kill(::getpid(), SIGKILL); }, chain.steps);
      station->conn->setStepHook(&plan);
      {
        ScopedSession scope(station->session);
        try {
          chain.run();
        } catch (...) {
          code = 1;
        }
      }
      if (report >= 0) {
        // The steps, and how many of them came before the first commit.
        int counted[2] = {plan.count(chain.steps), 0};
        for (const SeenStep& s : plan.seen()) {
          if (s.kind == db::StepKind::Commit) break;
          if (chain.steps.matches(db::Step{s.id, "", s.kind, s.table, false})) ++counted[1];
        }
        if (::write(report, counted, sizeof counted) != sizeof counted) code = 3;
      }
    } catch (...) {
      code = 2;
    }
    // Nothing of the test's process is torn down here: its connections
    // belong to the parent.
    _exit(code);
  };
  auto finish = [&](pid_t pid, KillRound& round) {
    bool overdue = false;
    const int status =
        awaitChild(pid, std::chrono::steady_clock::now() + std::chrono::seconds(chain.secondsEach), overdue);
    if (overdue) ADD_FAILURE() << round.what() << ": still running after " << chain.secondsEach << " seconds";
    round.killed = WIFSIGNALED(status) && !overdue;
    round.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto prepared = [&]() {
    if (chain.prepare) chain.prepare();
    if (db().inTransaction()) {
      ADD_FAILURE() << "the test's station holds pending work while a station process runs";
      return false;
    }
    return !HasFatalFailure();
  };

  // A clean run counts the steps.
  if (!prepared()) return counts;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "no pipe";
    return counts;
  }
  int first = 1;  // the first step a kill may come at
  {
    KillRound round;
    const pid_t pid = start(0, pipeEnds[1]);
    // With the parent's write end closed, the read sees the end of the pipe when the child dies
    // without a report, instead of waiting for ever.
    close(pipeEnds[1]);
    int counted[2] = {0, 0};
    if (read(pipeEnds[0], counted, sizeof counted) == sizeof counted) {
      counts.steps = counted[0];
      if (chain.afterFirstCommit) {
        // Of two writes, a commit and a third write, with only writes counted, the child reports 3
        // and 2: `first` becomes 3, `steps` 1 and `last` 3. A run without a commit leaves 0 steps,
        // so no kill is made.
        first = counted[1] + 1;
        counts.steps -= counted[1];
      }
    }
    close(pipeEnds[0]);
    finish(pid, round);
    EXPECT_EQ(round.exitCode, 0) << "the chain did not run to its end without a kill";
    if (chain.check) chain.check(round);
  }

  std::vector<long long> points;
  // With 0 steps `last` is `first` - 1: the loop adds nothing, and the random pick, whose range
  // may not be empty, is passed over.
  const int last = first + counts.steps - 1;
  if (chain.rounds <= 0) {
    for (int k = first; k <= last; ++k) points.push_back(k);
  } else if (counts.steps > 0) {
    std::mt19937 random(chain.seed);
    std::uniform_int_distribution<int> pick(first, last);
    for (int r = 0; r < chain.rounds; ++r) points.push_back(pick(random));
  }
  for (long long k : points) {
    if (HasFatalFailure() || !prepared()) break;
    KillRound round{.step = k};
    finish(start(k, -1), round);
    // A run that exits by itself counts as ended, and so does one killed for being overdue.
    if (round.killed) ++counts.killed;
    else ++counts.ended;
    if (chain.check) chain.check(round);
    if (!chain.rerun || HasFatalFailure()) continue;
    // No prepare comes before this run: it starts from what the killed one left stored.
    KillRound again{.step = k, .rerun = true};
    finish(start(0, -1), again);
    EXPECT_EQ(again.exitCode, 0) << again.what() << ": the run did not end well";
    if (chain.check) chain.check(again);
  }
  RecordProperty("steps", counts.steps);
  RecordProperty("killed", counts.killed);
  RecordProperty("ended", counts.ended);
  return counts;
}

}  // namespace nax::testing
