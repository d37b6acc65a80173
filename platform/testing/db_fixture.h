// Test support: a fresh database per test on SQLite and on PostgreSQL, a
// session with headless messages, a second station for tests of locks and
// concurrent writers, and plain SQL for the rows and tables a test needs.
//
// PostgreSQL cases run when NAX_TEST_PG holds a libpq key=value connection
// string of a server ("host=/tmp/x port=5432 dbname=postgres user=postgres");
// each test gets a schema of its own there. Without it they are skipped,
// unless NAX_TEST_PG_REQUIRED=1, when they fail.
#pragma once

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/testing/faults.h"

namespace nax::testing {

class TestDatabase {
 public:
  // A new, empty database; with the program's whole schema applied when
  // `withSchema`. Throws std::runtime_error when the engine is unavailable.
  TestDatabase(db::Engine engine, bool withSchema);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  db::Engine engine() const { return engine_; }
  const db::ConnectOptions& options() const { return options_; }
  std::unique_ptr<db::Connection> connect() const { return db::Connection::open(options_); }

  static bool postgresAvailable();

 private:
  db::Engine engine_;
  db::ConnectOptions options_;
  std::string folder_;  // SQLite
  std::string schema_;  // PostgreSQL
};

// One station: a connection, a session and what it was told.
struct Station {
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
};

// Rows a test writes for itself (run, ddl, loadDemo) that open a
// transaction: while that transaction stays pending it is the test's own,
// and a box shown meanwhile is not the fault the pending-work guard looks
// for (PendingWorkSeen). Work of the code under test on a transaction it
// opened itself is never so marked.
class FixtureRows {
 public:
  explicit FixtureRows(db::Connection& conn) : conn_(conn), before_(conn.inTransaction()) {}
  ~FixtureRows();
  FixtureRows(const FixtureRows&) = delete;
  FixtureRows& operator=(const FixtureRows&) = delete;

 private:
  db::Connection& conn_;
  bool before_;
};

class DbTest : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Whether the program's schema is applied to the test database.
  virtual bool withSchema() const { return true; }

  db::Connection& db() { return *main_->conn; }
  HeadlessMessages& messages() { return main_->messages; }
  Session& session() { return main_->session; }
  TestDatabase& database() { return *database_; }
  // A second station on the same database, named `name`. Its session is
  // not current: wrap calls in ScopedSession.
  std::unique_ptr<Station> openStation(const std::string& name);
  // Runs `work` on station `name` in a process of its own, as it would run
  // on its own computer, and answers the process; `work`'s answer (0 to
  // 255) is its exit code, 3 when it threw. `ready`, a pipe's writing end,
  // is written once the station is open.
  pid_t runOnOtherStation(const std::string& name, const std::function<int(Station&)>& work, int ready = -1);
  // As runOnOtherStation, answering once `work` has called its `ready`
  // (what the test goes on from stands on that station): the process, or
  // -1, with the process ended, when it ended before.
  pid_t runUntilReady(const std::string& name,
                      const std::function<int(Station&, const std::function<void()>& ready)>& work);
  // The exit code of a process so started, or -1 when it did not exit.
  static int exitCodeOf(pid_t process);

  // Runs a statement that must succeed; the SQL text is its own id. Like
  // ddl(), a moment's lock from a test running beside this one (the
  // engine's catalogue) is waited out, a bounded number of times.
  template <class... A>
  void run(const std::string& sql, const A&... args) {
    const FixtureRows own(db());
    auto& st = db().stmt(sql, sql);
    int rc = st.tryExec(args...);
    for (int tries = 0; rc == db::kLocked && tries < 50; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      rc = st.tryExec(args...);
    }
    ASSERT_EQ(rc, db::kOk) << sql << ": " << st.lastError();
  }
  // A schema change of the test: while other tests run beside this one the
  // engine may find its catalogue busy for a moment, and is asked again.
  void ddl(const std::string& sql);
  // Makes the engine refuse every write of `events` ("UPDATE", "INSERT",
  // "DELETE", or several joined by " OR ") to `table` as a missing table
  // (code 105), through a trigger of the test: the way to show what a
  // procedure does when its write fails. The refusal comes when a row is
  // written, on both engines. An event may name columns ("UPDATE OF
  // DeudWindMN": only updates that set one of them), and `when` limits the
  // refusal to the rows it holds for, on the values written
  // ("NEW.Deu_linea = 2"). With `code` kFatal the engine raises an error of
  // its own instead (999: shown, and the program ends), the way a refused
  // insert or a cancelled statement fails.
  void refuseWrites(const std::string& table, const std::string& events, const std::string& when = "",
                    int code = db::kNoTable);
  void refuseWrites(const std::string& table, const std::string& events, int code) {
    refuseWrites(table, events, "", code);
  }
  // Creates a table with `ddlText` when the database has none of that name
  // (a table of a neighbouring subsystem the program's schema lacks yet).
  void ensureTable(const std::string& name, const std::string& ddlText);
  // The demo world of `members` accounts around `today`: every registered
  // demo step run on the test's database, its rows pending until a commit.
  // `site` names the site marker ("VRK", "PILU"); empty, an ordinary site.
  void loadDemo(int members, const Date& today, const std::string& site = "");

  // A chain driven with each of its steps failing in turn (faults.h): one
  // run without fault counts the steps that `chain.steps` matches, then for
  // each fault one run per step with that step failing, each run on a
  // station of its own, each prepared and checked. Answers the steps
  // counted. Nothing may be pending on the test's station when a run
  // starts (the running station would wait for it, or not see it).
  int failEachStepInTurn(const EachStepFailing& chain);
  // A chain run in a child process on a station of its own and killed
  // (SIGKILL) before each of its steps, or before steps picked at random;
  // each run prepared and checked in this process, and after each kill a
  // run to its end, checked too. Nothing may be pending on the test's
  // station when it is called, nor between its calls of prepare and check.
  KillCounts killAtEachStep(const KillEachStep& chain);

 private:
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<Station> main_;
  std::unique_ptr<ScopedSession> scope_;
  int refusals_ = 0;
};

// What a station was shown, or sent over the network, while its connection
// held pending work (platform/core/session.h, checkNothingPending): every
// DbTest fails at each one, on both engines. A test of what the guard finds
// opens one of these, which records them for its scope instead.
class PendingWorkSeen {
 public:
  PendingWorkSeen();
  ~PendingWorkSeen();
  PendingWorkSeen(const PendingWorkSeen&) = delete;
  PendingWorkSeen& operator=(const PendingWorkSeen&) = delete;
  const std::vector<std::string>& seen() const { return seen_; }

 private:
  std::vector<std::string> seen_;
  PendingWorkHandler previous_;
};

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

// The station name the main test session runs as.
inline constexpr const char* kTestStation = "TESTPC01";

}  // namespace nax::testing

namespace nax::db {
inline void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::SQLite ? "SQLite" : "PostgreSQL"); }
}  // namespace nax::db

// Runs a DbTest suite on both engines.
#define NAX_DB_TEST_SUITE(Suite)                                                                   \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                         \
                           ::testing::Values(nax::db::Engine::SQLite, nax::db::Engine::PostgreSQL), \
                           nax::testing::engineName)
