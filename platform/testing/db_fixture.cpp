#include "platform/testing/db_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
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

void DbTest::SetUp() {
  if (GetParam() == db::Engine::PostgreSQL && !TestDatabase::postgresAvailable()) {
    if (pgRequired()) FAIL() << "NAX_TEST_PG is required but not set";
    GTEST_SKIP() << "no PostgreSQL server (NAX_TEST_PG)";
  }
  database_ = std::make_unique<TestDatabase>(GetParam(), withSchema());
  main_ = openStation(kTestStation);
  scope_ = std::make_unique<ScopedSession>(main_->session);
}

void DbTest::TearDown() {
  scope_.reset();
  main_.reset();
  database_.reset();
  Clock::reset();
}

void DbTest::ddl(const std::string& sql) {
  int rc = db::kLocked;
  for (int tries = 0; rc == db::kLocked && tries < 500; ++tries) {
    rc = db().execDirect(sql);
    if (rc == db::kLocked) std::this_thread::sleep_for(db::kLockRetryPause);
  }
  ASSERT_EQ(rc, db::kOk) << sql;
}

void DbTest::refuseWrites(const std::string& table, const std::string& events) {
  const std::string name = table + "_refuse";
  if (GetParam() == db::Engine::SQLite) {
    size_t from = 0;
    for (;;) {
      const size_t to = events.find(" OR ", from);
      const std::string event = events.substr(from, to - from);
      ddl("CREATE TRIGGER " + name + "_" + event + " BEFORE " + event + " ON " + table +
          " BEGIN INSERT INTO NOTABLE VALUES (1); END");
      if (to == std::string::npos) break;
      from = to + 4;
    }
  } else {
    ddl("CREATE FUNCTION " + name + "() RETURNS trigger AS $$ BEGIN INSERT INTO notable VALUES (1); RETURN NEW; "
        "END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER " + name + " BEFORE " + events + " ON " + table + " FOR EACH ROW EXECUTE FUNCTION " + name +
        "()");
  }
}

void DbTest::ensureTable(const std::string& name, const std::string& ddlText) {
  auto& probe = db().stmt("probe:" + name, "SELECT COUNT(*) FROM " + name);
  int rc = probe.tryExec();
  probe.close();
  if (rc == db::kNoTable) ddl(ddlText);
}

void DbTest::loadDemo(int members, const Date& today) {
  demo::Context ctx{db()};
  ctx.members = members;
  ctx.today = today;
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

}  // namespace nax::testing
