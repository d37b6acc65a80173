// Reservations of rows, on both engines, between two connections: what a
// reservation meets and what meets it, that it is no pending work, that a
// procedure's read waits for it, and that the operating system frees it
// when the station's process is killed.
#include "platform/db/reservation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/db/connect_failure.h"
#include "platform/db/tests/parent_child_tables.h"
#include "platform/testing/program_run.h"

using namespace nax;
using namespace nax::db;

namespace {

class Reservation : public nax::db::testing::ParentChildTest {
 protected:
  void SetUp() override {
    ParentChildTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    for (int cod : {1, 2}) run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, 'FILA')", cod);
    ASSERT_EQ(db().commit(), kOk);
  }
  static Statement& lockRead(Connection& c) {
    return c.stmt("R001", "SELECT Cod, Nom FROM TPARENT WHERE Cod = ? FOR UPDATE");
  }
};

// What the holder does, what the other station then asks, and its answer.
// A reservation meets the other station's reservation and locking read of
// the same row, whatever type binds the key; not another row, not a write
// that reads nothing under lock, not its own station's locking read; and
// a row's lock meets a reservation of it.
TEST_P(Reservation, MeetsWhatARowLockMeets) {
  using Act = std::function<int(Connection&, Reservations&)>;
  const Act reserve1 = [](Connection& c, Reservations& r) { return r.take(lockRead(c), 1); };
  const Act reserve2 = [](Connection& c, Reservations& r) { return r.take(lockRead(c), 2); };
  const Act lock1 = [](Connection& c, Reservations&) {
    const int rc = lockRead(c).tryExec(Decimal(1));
    lockRead(c).close();
    return rc;
  };
  const Act write1 = [](Connection& c, Reservations&) {
    return c.stmt("R002", "UPDATE TPARENT SET Nom = 'OTRA' WHERE Cod = ?").tryExec(1);
  };
  const Act reserveAndGiveUp1 = [](Connection& c, Reservations& r) {
    const int rc = r.take(lockRead(c), 1);
    r.giveUp();
    return rc;
  };
  struct Case {
    const char* name;
    Act holder;
    bool holderPending;  // whether the holder's act leaves work pending
    Act other;
    int answer;
  };
  const Case cases[] = {
      {"a reservation meets a reservation", reserve1, false, reserve1, kLocked},
      {"a reservation meets a locking read", reserve1, false, lock1, kLocked},
      {"another row is free", reserve1, false, reserve2, kOk},
      {"a write reading nothing under lock passes", reserve1, false, write1, kOk},
      {"a row's lock meets a reservation", lock1, true, reserve1, kLocked},
      {"a reservation given up is free", reserveAndGiveUp1, false, reserve1, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = openStation("OTHER");
    {
      Reservations mine(db()), theirs(*other->conn);
      ASSERT_EQ(c.holder(db(), mine), kOk);
      EXPECT_EQ(db().holdsPendingWork(), c.holderPending) << "a reservation is no pending work";
      EXPECT_EQ(lock1(db(), mine), kOk) << "the holder's own locking read passes";
      if (!c.holderPending) db().rollback();
      EXPECT_EQ(c.other(*other->conn, theirs), c.answer);
      other->conn->rollback();
      db().rollback();
    }
    EXPECT_EQ(db().rowsReserved(), 0) << "the set's end gives its rows up";
  }
}

// A key is one key however it is bound: a text with or without its
// trailing blanks, as std::string or as db::Text, a whole number as an
// integer or a decimal. A reservation taken one way meets the other.
TEST_P(Reservation, AKeyIsTheSameKeyHoweverItIsBound) {
  ddl("CREATE TABLE TNAMED (Cod CHAR(10) NOT NULL PRIMARY KEY, Nom CHAR(10))");
  run("INSERT INTO TNAMED (Cod, Nom) VALUES ('A', 'FILA')");
  ASSERT_EQ(db().commit(), kOk);
  auto named = [](Connection& c) -> Statement& {
    return c.stmt("R003", "SELECT Cod, Nom FROM TNAMED WHERE Cod = ? FOR UPDATE");
  };
  using Take = std::function<int(Connection&, Reservations&)>;
  struct Case {
    const char* name;
    Take holder, other;
  };
  const Case cases[] = {
      {"a text, then the same with blanks as db::Text",
       [&](Connection& c, Reservations& r) { return r.take(named(c), std::string("A")); },
       [&](Connection& c, Reservations& r) { return r.take(named(c), Text{"A   "}); }},
      {"a db::Text, then the text with blanks",
       [&](Connection& c, Reservations& r) { return r.take(named(c), Text{"A"}); },
       [&](Connection& c, Reservations& r) { return r.take(named(c), "A  "); }},
      {"an integer, then the same as a decimal",
       [](Connection& c, Reservations& r) { return r.take(lockRead(c), 1); },
       [](Connection& c, Reservations& r) { return r.take(lockRead(c), Decimal("1.00")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = openStation("OTHER");
    Reservations mine(db()), theirs(*other->conn);
    ASSERT_EQ(c.holder(db(), mine), kOk);
    EXPECT_EQ(c.other(*other->conn, theirs), kLocked);
    other->conn->rollback();
  }
}

// A row that is not there is not held; a row found is read, and taken
// again by the same set without a second hold.
TEST_P(Reservation, HoldsOnlyARowItFound) {
  Reservations mine(db());
  EXPECT_EQ(mine.take(lockRead(db()), 9), kNoMoreRows);
  EXPECT_EQ(mine.size(), 0);
  ASSERT_EQ(mine.take(lockRead(db()), 2), kOk);
  EXPECT_EQ(lockRead(db()).s(1), "FILA");
  ASSERT_EQ(mine.take(lockRead(db()), 2), kOk);
  EXPECT_EQ(mine.size(), 1);
  EXPECT_EQ(db().rowsReserved(), 1);
  EXPECT_FALSE(db().inTransaction()) << "the read's own transaction ended with it";
}

// A procedure's locking read of a reserved row is retried in silence (the
// wait shows on the status line after a moment) until the row is given up.
TEST_P(Reservation, AProceduresReadWaitsUntilTheRowIsGivenUp) {
  auto holder = openStation("HOLDER");
  Reservations held(*holder->conn);
  ASSERT_EQ(held.take(lockRead(*holder->conn), 1), kOk);
  const auto hold = kLockWaitShown + std::chrono::milliseconds(300);
  std::thread release([&] {
    std::this_thread::sleep_for(hold);
    held.giveUp();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(lockRead(db()).exec(1), kOk);
  release.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, hold);
  EXPECT_EQ(messages().texts("status").front(), kWaitingText);
  EXPECT_TRUE(messages().texts("lockedPrompt").empty()) << "in silence";
  ASSERT_EQ(db().commit(), kOk);
}

// A station killed while it holds a reservation holds nothing afterwards:
// the operating system (SQLite) or the server (PostgreSQL) frees it.
TEST_P(Reservation, AKilledStationsReservationIsGone) {
  const pid_t station = runUntilReady("KILLED", [](nax::testing::Station& s, const std::function<void()>& ready) {
    Reservations held(*s.conn);
    if (held.take(lockRead(*s.conn), 1) != kOk) return 1;
    ready();
    ::pause();
    return 0;
  });
  ASSERT_GT(station, 0);
  Reservations mine(db());
  EXPECT_EQ(mine.take(lockRead(db()), 1), kLocked) << "held while the station lives";
  ::kill(station, SIGKILL);
  EXPECT_EQ(exitCodeOf(station), -1);
  // The server ends the killed station's session as soon as it sees the
  // connection gone.
  int rc = kLocked;
  const auto start = std::chrono::steady_clock::now();
  while ((rc = mine.take(lockRead(db()), 1)) == kLocked && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(rc, kOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// An SQLite station holds and meets reservations on the database file
// itself: a user who may write the file meets another user's reservation,
// whoever opened the database first and whatever their umask; a station
// that cannot write the file is refused at connect, told the file and why,
// and never runs with the other stations' reservations unseen. The second
// station runs as another user (the tests' own user when it is not the
// administrator: the file then cannot be written by anyone but it).
TEST_P(Reservation, AStationThatCannotHoldReservationsOnTheFileDoesNotConnect) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server's database has no file of its own";
  namespace fs = std::filesystem;
  const bool administrator = ::geteuid() == 0;
  // A folder every user may pass through, with a database of its own.
  std::string where = "/tmp/nax-reservations-XXXXXX";
  ASSERT_NE(::mkdtemp(where.data()), nullptr);
  fs::permissions(where, fs::perms::all);
  const std::string file = where + "/compartida.db";
  ConnectOptions o;
  o.url = "sqlite:" + file;
  o.createFile = true;
  const mode_t umaskWas = ::umask(077);
  auto first = Connection::open(o);
  ::umask(umaskWas);
  // The programs open only a database of Nax: the file carries the schema
  // register as init leaves it.
  ASSERT_EQ(first->execDirect("CREATE TABLE NAXSCHEM (SchFile CHAR(60) NOT NULL PRIMARY KEY)"), kOk);
  ASSERT_EQ(first->execDirect("CREATE TABLE TSHARED (Cod INTEGER NOT NULL PRIMARY KEY)"), kOk);
  ASSERT_EQ(first->execDirect("INSERT INTO TSHARED (Cod) VALUES (1)"), kOk);
  ASSERT_EQ(first->commit(), kOk);
  Reservations held(*first);
  auto& row = first->stmt("R004", "SELECT Cod FROM TSHARED WHERE Cod = ? FOR UPDATE");
  ASSERT_EQ(held.take(row, 1), kOk);
  o.createFile = false;
  struct Case {
    const char* name;
    fs::perms mode;  // of the database and its journal files
    int answer;      // 0 met the reservation, 1 refused at connect naming the file
  };
  const Case cases[] = {
      {"a user who may write the file",
       fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec), 0},
      {"a user who may only read it",
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!administrator && c.answer == 0) continue;  // no other user to be
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ec;
      fs::permissions(file + suffix, administrator ? c.mode : fs::perms::owner_read | fs::perms::group_read, ec);
    }
    const pid_t station = ::fork();
    if (station == 0) {
      int rc = 9;
      if (administrator && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(8);
      try {
        auto other = Connection::open(o);
        Reservations theirs(*other);
        auto& q = other->stmt("R004", "SELECT Cod FROM TSHARED WHERE Cod = ? FOR UPDATE");
        rc = theirs.take(q, 1) == kLocked ? 0 : 2;
      } catch (const ConnectRefusal& e) {
        const std::string& told = e.told();
        // Told at the file's own check (no permission to write it) or at
        // the reservations' (a file system that keeps no such locks).
        const bool why = told.find("no puede reservar registros") != std::string::npos ||
                         told.find("no tiene permiso de leerlo y escribirlo") != std::string::npos;
        rc = told.find(file) != std::string::npos && why ? 1 : 3;
      } catch (...) {
        rc = 4;
      }
      ::_exit(rc);
    }
    EXPECT_EQ(exitCodeOf(station), c.answer) << "0 met it, 1 refused naming the file, 2 did not meet it";
  }
  held.giveUp();
  first.reset();
  fs::remove_all(where);
}

// The engine keeps its own locks on an SQLite file as the process's record
// locks, which go when the process closes any descriptor of the file: a
// second connection's open (the file's checks, its reservations) and its
// close leave the first connection's locks held, for the other programs
// to meet. Lost, the first connection would go on as if it held them, and
// another program's close would take the journal away from under it (its
// next read a "disk I/O error", its commits lost).
TEST_P(Reservation, ASecondConnectionLeavesTheFirstsLocksOnTheFile) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server's database has no file of its own";
  const std::string file = database().options().url.substr(std::string("sqlite:").size());
  // Whether another process meets a lock of this one's engine on the file
  // (anywhere below the reservations' bytes).
  auto engineLocksHeld = [&] {
    const pid_t probe = ::fork();
    if (probe == 0) {
      const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
      struct flock l {};
      l.l_type = F_WRLCK;
      l.l_whence = SEEK_SET;
      l.l_len = off_t{1} << 61;
      ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 ? (l.l_type == F_UNLCK ? 0 : 1) : 2);
    }
    return exitCodeOf(probe) == 1;
  };
  ASSERT_EQ(db().execDirect("CREATE TABLE TKEPT (Cod INTEGER NOT NULL PRIMARY KEY)"), kOk);
  ASSERT_EQ(db().commit(), kOk);
  ASSERT_TRUE(engineLocksHeld()) << "the first connection holds the engine's lock of a reader";
  auto other = openStation("OTHER");
  EXPECT_TRUE(engineLocksHeld()) << "after a second connection opened";
  other.reset();
  EXPECT_TRUE(engineLocksHeld()) << "after it closed";
}

// A connection held by a static object (a benchmark's database) closes
// at the process's end, after the statics of the layer: the process ends
// cleanly. The test runs itself again as a process of its own, whose first
// connection is so held.
TEST(ReservationFile, AConnectionHeldByAStaticClosesAtTheProcessEnd) {
  namespace fs = std::filesystem;
  if (const char* file = std::getenv("NAX_TEST_STATIC_CONNECTION")) {
    static std::unique_ptr<Connection> held;
    held = Connection::open({.url = std::string("sqlite:") + file, .createFile = true});
    return;
  }
  std::string where = (fs::temp_directory_path() / "nax-static-XXXXXX").string();
  ASSERT_NE(::mkdtemp(where.data()), nullptr);
  const nax::testing::ProgramRun child = nax::testing::runProgram(
      fs::read_symlink("/proc/self/exe").string(),
      {"--gtest_filter=ReservationFile.AConnectionHeldByAStaticClosesAtTheProcessEnd"}, where,
      {.env = {{"NAX_TEST_STATIC_CONNECTION", where + "/static.db"}}});
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out;
  fs::remove_all(where);
}

NAX_DB_TEST_SUITE(Reservation);

}  // namespace
