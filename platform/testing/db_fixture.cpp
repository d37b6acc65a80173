#include "platform/testing/db_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <random>
#include <thread>

#include "platform/db/demo.h"
#include "platform/db/schema.h"
#include "platform/money/date.h"

namespace nax::testing {
namespace {

std::string pgServer() {
  const char* s = std::getenv("NAX_TEST_PG");
  return s ? s : "";
}

bool pgRequired() {
  const char* s = std::getenv("NAX_TEST_PG_REQUIRED");
  return s && std::string(s) == "1";
}

std::string uniqueName() {
  static std::atomic<int> counter{0};
  static const unsigned salt = std::random_device{}();
  return std::to_string(getpid()) + "_" + std::to_string(salt % 100000) + "_" + std::to_string(++counter);
}

void applyProgramSchema(db::Connection& c) { db::applySchema(c, db::registered_schema()); }

}  // namespace

bool TestDatabase::postgresAvailable() { return !pgServer().empty(); }

TestDatabase::TestDatabase(db::Engine engine, bool withSchema) : engine_(engine) {
  if (engine == db::Engine::SQLite) {
    auto base = std::filesystem::temp_directory_path() / ("naxtest_" + uniqueName());
    std::filesystem::create_directories(base);
    folder_ = base.string();
    options_.url = "sqlite:" + (base / "test.db").string();
    options_.createFile = true;  // a fresh file for each test
  } else {
    std::string server = pgServer();
    if (server.empty()) throw std::runtime_error("NAX_TEST_PG is not set");
    schema_ = "naxt_" + uniqueName();
    db::ConnectOptions admin;
    admin.url = "pg:" + server;
    auto c = db::Connection::open(admin);
    c->waitForLocks(true);
    if (c->execDirect("CREATE SCHEMA " + schema_) != db::kOk)
      throw std::runtime_error("cannot create the test schema " + schema_);
    options_.url = "pg:" + server + " options='-c search_path=" + schema_ + "'";
  }
  if (withSchema) {
    auto c = connect();
    applyProgramSchema(*c);
  }
}

TestDatabase::~TestDatabase() {
  try {
    if (engine_ == db::Engine::SQLite) {
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    } else {
      db::ConnectOptions admin;
      admin.url = "pg:" + pgServer();
      auto c = db::Connection::open(admin);
      c->waitForLocks(true);
      std::string msg;
      c->execDirect("DROP SCHEMA " + schema_ + " CASCADE", msg);
    }
  } catch (...) {
  }
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info) {
  return info.param == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {
// The test programs run side by side, one per case and engine, and the code
// under test names its files in the user's temporary folder (a supplier's
// PDF keeps the document's name): each program gets a folder of its own,
// removed when it ends.
struct OwnTemporaryFolder {
  std::string path;
  pid_t owner = getpid();  // a forked station's end leaves the folder alone
  OwnTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/nax-test-XXXXXX";
    if (mkdtemp(tmpl.data())) {
      path = tmpl;
      setenv("TMPDIR", path.c_str(), 1);
    }
  }
  ~OwnTemporaryFolder() {
    std::error_code ec;
    if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

// The transactions the tests' own rows opened, by connection: the
// transaction counted when it opened.
static std::map<const db::Connection*, long long>& fixtureTransactions() {
  static std::map<const db::Connection*, long long> opened;
  return opened;
}

static bool theTestsOwnRows() {
  if (!hasSession() || !session().connection) return false;
  const db::Connection& c = *session().connection;
  const auto it = fixtureTransactions().find(&c);
  return it != fixtureTransactions().end() && it->second == c.transactionsEnded();
}

FixtureRows::~FixtureRows() {
  if (!before_ && conn_.inTransaction()) fixtureTransactions()[&conn_] = conn_.transactionsEnded();
}

// What the guard below finds that is being mended elsewhere, test by test,
// as (test suite, test, start of what is shown): it lets them pass in those
// tests only, so that the list empties as the mends land. Each holds the
// station's pending rows while the person reads.
struct KnownPending {
  std::string_view suite, test, what;
};
// Empty: a new entry names one test and says why it may show a box with
// work pending.
static constexpr std::array<KnownPending, 0> kKnownPending{};

// A suite's or a test's name without what parameterises it ("Engines/",
// "/SQLite").
static std::string_view bareName(std::string_view name, bool suite) {
  const size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return name;
  return suite ? name.substr(slash + 1) : name.substr(0, slash);
}

static bool knownPending(const std::string& what) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return false;
  const std::string_view suite = bareName(test->test_suite_name(), true), name = bareName(test->name(), false);
  for (const KnownPending& k : kKnownPending)
    if (suite == k.suite && name == k.test && what.rfind(k.what, 0) == 0) return true;
  return false;
}

// A box, question, preview, wait or network call while the connection holds
// pending work fails the test where it happens; in a station's own process
// (runOnOtherStation, a kill run) it is told on stderr, which the test's
// output keeps.
static void failOnPendingWork() {
  const pid_t owner = getpid();
  fixtureTransactions().clear();
  setPendingWorkHandler([owner](const std::string& what) {
    if (theTestsOwnRows() || knownPending(what)) return;
    if (getpid() == owner)
      ADD_FAILURE() << "shown or sent while the connection holds pending work: " << what;
    else
      std::fprintf(stderr, "station %d: shown or sent while its connection holds pending work: %s\n",
                   static_cast<int>(getpid()), what.c_str());
  });
}

PendingWorkSeen::PendingWorkSeen()
    : previous_(setPendingWorkHandler([this](const std::string& what) { seen_.push_back(what); })) {}
PendingWorkSeen::~PendingWorkSeen() { setPendingWorkHandler(std::move(previous_)); }

void DbTest::SetUp() {
  static OwnTemporaryFolder folder;
  failOnPendingWork();
  Settings::watchReads(true);
  if (GetParam() == db::Engine::PostgreSQL && !TestDatabase::postgresAvailable()) {
    if (pgRequired()) FAIL() << "NAX_TEST_PG is required but not set";
    GTEST_SKIP() << "no PostgreSQL server (NAX_TEST_PG)";
  }
  database_ = std::make_unique<TestDatabase>(GetParam(), withSchema());
  main_ = openStation(kTestStation);
  scope_ = std::make_unique<ScopedSession>(main_->session);
}

void DbTest::TearDown() {
  // Every setting read stands in the rules the programs check their files by.
  for (const std::string& key : Settings::readsWithoutRule())
    ADD_FAILURE() << "the setting " << key << " is read but has no rule in platform/core/setting_rules.cpp";
  setPendingWorkHandler(nullptr);
  scope_.reset();
  main_.reset();
  database_.reset();
  Clock::reset();
}

void DbTest::ddl(const std::string& sql) {
  const FixtureRows own(db());
  // On PostgreSQL a refused statement spoils the whole transaction it runs
  // in, and the test's pending writes with it: inside one, each attempt runs
  // under a savepoint, so that a table held for a moment (the server's own
  // vacuum takes a table lock too) is asked again with the writes intact.
  const bool guarded = GetParam() == db::Engine::PostgreSQL && db().inTransaction();
  int rc = db::kLocked;
  // A table held for a moment is no failure to show: the engine's words
  // come with the assertion when the change fails for good.
  std::string message;
  for (int tries = 0; rc == db::kLocked && tries < 500; ++tries) {
    if (guarded) { ASSERT_EQ(db().execDirect("SAVEPOINT nax_test_ddl"), db::kOk); }
    rc = db().execDirect(sql, message);
    if (guarded) {
      ASSERT_EQ(db().execDirect(rc == db::kOk ? "RELEASE SAVEPOINT nax_test_ddl"
                                              : "ROLLBACK TO SAVEPOINT nax_test_ddl; RELEASE SAVEPOINT nax_test_ddl"),
                db::kOk);
    }
    if (rc == db::kLocked) std::this_thread::sleep_for(db::kLockRetryPause);
  }
  ASSERT_EQ(rc, db::kOk) << sql << ": " << message;
}

void DbTest::refuseWrites(const std::string& table, const std::string& events, const std::string& when, int code) {
  // Each refusal a trigger (and on PostgreSQL a function) of its own name,
  // so that a test may refuse several writes of one table.
  const std::string name = table + "_refuse" + (refusals_++ ? std::to_string(refusals_) : std::string());
  const bool fatal = code == db::kFatal;
  if (GetParam() == db::Engine::SQLite) {
    size_t from = 0;
    for (int n = 0;; ++n) {
      const size_t to = events.find(" OR ", from);
      const std::string event = events.substr(from, to - from);
      ddl("CREATE TRIGGER " + name + "_" + std::to_string(n) + " BEFORE " + event + " ON " + table +
          (when.empty() ? std::string() : " WHEN " + when) + " BEGIN " +
          (fatal ? "SELECT RAISE(ABORT, 'refused by the test');" : "SELECT RAISE(ABORT, 'no such table: NOTABLE');") +
          " END");
      if (to == std::string::npos) break;
      from = to + 4;
    }
  } else {
    ddl("CREATE FUNCTION " + name + "() RETURNS trigger AS $$ BEGIN " +
        std::string(fatal ? "RAISE EXCEPTION 'refused by the test';" : "INSERT INTO notable VALUES (1);") +
        " RETURN NEW; END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER " + name + " BEFORE " + events + " ON " + table + " FOR EACH ROW " +
        (when.empty() ? "" : "WHEN (" + when + ") ") + "EXECUTE FUNCTION " + name + "()");
  }
}

void DbTest::ensureTable(const std::string& name, const std::string& ddlText) {
  auto& probe = db().stmt("probe:" + name, "SELECT COUNT(*) FROM " + name);
  int rc = probe.tryExec();
  probe.close();
  if (rc == db::kNoTable) ddl(ddlText);
}

void DbTest::loadDemo(int members, const Date& today, const std::string& site) {
  const FixtureRows own(db());
  demo::Context ctx{db()};
  ctx.members = members;
  ctx.today = today;
  ctx.site = site;
  demo::runAll(ctx, demo::registered_steps());
}

std::unique_ptr<Station> DbTest::openStation(const std::string& name) {
  auto st = std::make_unique<Station>();
  st->conn = database_->connect();
  st->session.connection = st->conn.get();
  st->session.messages = &st->messages;
  st->session.settings.set("station", name);
  return st;
}

pid_t DbTest::runOnOtherStation(const std::string& name, const std::function<int(Station&)>& work, int ready) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  int rc = 3;
  try {
    auto other = openStation(name);
    ScopedSession scope(other->session);
    if (ready >= 0) (void)!::write(ready, "g", 1);
    rc = work(*other);
  } catch (...) {
  }
  ::_exit(rc);
}

pid_t DbTest::runUntilReady(const std::string& name,
                            const std::function<int(Station&, const std::function<void()>& ready)>& work) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = runOnOtherStation(name, [&](Station& s) {
    ::close(ready[0]);
    return work(s, [&] { (void)!::write(ready[1], "r", 1); });
  });
  // A station that ends before it is ready ends the read.
  ::close(ready[1]);
  char got = 0;
  const bool came = ::read(ready[0], &got, 1) == 1;
  ::close(ready[0]);
  if (came) return child;
  exitCodeOf(child);
  return -1;
}

int DbTest::exitCodeOf(pid_t process) {
  int waited = 0;
  if (::waitpid(process, &waited, 0) != process || !WIFEXITED(waited)) return -1;
  return WEXITSTATUS(waited);
}

}  // namespace nax::testing
