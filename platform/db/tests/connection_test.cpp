// The data layer's result codes and transaction rules, on both engines,
// each from a real cause.
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/db/bulk_load.h"
#include "platform/db/tests/parent_child_tables.h"
#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::db;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class Connection_ : public nax::db::testing::ParentChildTest {
 protected:
  void SetUp() override {
    ParentChildTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    insertParent(1, "UNO");
    ASSERT_EQ(db().commit(), kOk);
  }
  int insertParent(int cod, const std::string& nom) {
    return db().stmt("T001", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").tryExec(cod, nom);
  }
  int countParents() {
    auto& q = db().stmt("T002", "SELECT COUNT(*) FROM TPARENT");
    EXPECT_EQ(q.exec(), kOk);
    return q.num(0);
  }
};

TEST_P(Connection_, ResultCodesComeFromRealCauses) {
  EXPECT_EQ(insertParent(1, "OTRO"), kDuplicate);
  EXPECT_EQ(db().stmt("T003", "SELECT x FROM NOSUCH WHERE y = ?").tryExec(1), kNoTable);
  EXPECT_EQ(db().stmt("T004", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").tryExec(1, 77), kReferential);
  EXPECT_EQ(db().stmt("T005", "SELECT Nom FROM TPARENT WHERE Cod = ?").tryExec(42), kNoMoreRows);
}

// The policies around the codes: 105 is shown and the object goes on;
// 999 is shown, the connection closed and the program ends.
TEST_P(Connection_, MissingTableIsShownAndOtherErrorsEndTheProgram) {
  EXPECT_EQ(db().stmt("T006", "SELECT x FROM NOSUCH").exec(), kNoTable);
  EXPECT_TRUE(messages().saw("105"));
  EXPECT_THROW(db().stmt("T007", "SELECT nosuchcolumn FROM TPARENT").exec(), FatalError);
  EXPECT_FALSE(db().isOpen());
}

// A test's schema change on a table another station holds for a moment
// (as the server's vacuum does) is asked again, and the writes the test
// had pending before it are still there to commit.
TEST_P(Connection_, ATestsSchemaChangeWaitsOutAHeldTableAndKeepsThePendingWrites) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a table lock another station holds is PostgreSQL's";
  auto other = openStation("OTHER");
  ASSERT_EQ(other->conn->execDirect("BEGIN"), kOk);
  ASSERT_EQ(other->conn->execDirect("LOCK TABLE TPARENT IN SHARE UPDATE EXCLUSIVE MODE"), kOk);
  ASSERT_EQ(insertParent(2, "PENDIENTE"), kOk);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->execDirect("COMMIT");
  });
  refuseWrites("TPARENT", "DELETE", kFatal);
  release.join();
  ASSERT_EQ(db().commit(), kOk);
  EXPECT_EQ(countParents(), 2);
}

// While the box of an engine error waits for OK, another station writes
// the row this one had changed: it must find no lock.
class WritesWhileShown : public HeadlessMessages {
 public:
  explicit WritesWhileShown(Connection& other) : other_(other) {}
  void error(const std::string& title, const std::string& text) override {
    HeadlessMessages::error(title, text);
    codeWhileShown = other_.stmt("T101", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?").tryExec("OTRO", 1);
    other_.commit();
  }
  int codeWhileShown = -1;

 private:
  Connection& other_;
};

// "Show the error, disconnect and end": an engine error (999) in the middle
// of a procedure's writes commits none of them, and by the time the error
// is shown the work is dropped and its locks are gone. A close that is not
// a commit drops what is pending too.
TEST_P(Connection_, AnEngineErrorOrACloseCommitsNothingPending) {
  refuseWrites("TCHILD", "INSERT", kFatal);
  auto other = openStation("OTHER");
  WritesWhileShown box(*other->conn);
  Session mine = session();
  mine.messages = &box;
  {
    ScopedSession scope(mine);
    ASSERT_EQ(db().stmt("T100", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?").exec("MIO", 1), kOk);
    ASSERT_EQ(insertParent(2, "MIO"), kOk);
    EXPECT_THROW(db().stmt("T102", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").exec(1, 1), FatalError);
  }
  EXPECT_FALSE(db().isOpen());
  EXPECT_EQ(box.codeWhileShown, kOk) << "the other station waited on a lock while the error was shown";

  auto& names = other->conn->stmt("T103", "SELECT Cod, Nom FROM TPARENT ORDER BY Cod");
  std::vector<std::string> seen;
  for (int rc = names.exec(); rc == kOk; rc = names.next()) seen.push_back(std::to_string(names.i(0)) + names.s(1));
  EXPECT_EQ(seen, std::vector<std::string>{"1OTRO"});

  auto third = openStation("THIRD");
  ASSERT_EQ(third->conn->stmt("T104", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").exec(3, "CERRADO"), kOk);
  third->conn->close();
  seen.clear();
  for (int rc = names.exec(); rc == kOk; rc = names.next()) seen.push_back(std::to_string(names.i(0)) + names.s(1));
  EXPECT_EQ(seen, std::vector<std::string>{"1OTRO"});
}

// An engine error in the middle of a run showed the engine's English (and
// on PostgreSQL the statement's SQL) in the box. The box says in the
// system's words what failed, and what a note of the caller says stands
// stored already; the engine's words go to the error output only.
TEST_P(Connection_, AnEngineErrorIsToldInTheSystemsWordsWithWhatStandsStored) {
  refuseWrites("TCHILD", "INSERT", kFatal);
  ::testing::internal::CaptureStderr();
  {
    FailureNote note(db(), "El comprobante quedó confirmado.");
    ASSERT_EQ(insertParent(2, "MIO"), kOk);
    EXPECT_THROW(db().stmt("T102", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").exec(1, 1), FatalError);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(messages().texts("error").size(), 1u);
  const std::string box = messages().texts("error")[0];
  EXPECT_EQ(box, "Error de la base de datos (T102)\nEl motor de la base de datos no pudo hacer la operación.\n"
                 "El comprobante quedó confirmado.");
  EXPECT_NE(logged.find("refused by the test"), std::string::npos) << logged;
  EXPECT_NE(logged.find("T102"), std::string::npos) << logged;
}

// A full disk was told as any engine error ("El motor de la base de datos
// no pudo hacer la operación."). It is told as such, the program ends and
// nothing of the work pending is stored: on SQLite the file reaches its
// page limit; on PostgreSQL the server answers 53100, as when it cannot
// extend a table's file.
TEST_P(Connection_, AFullDiskIsToldAsSuchAndNothingIsStored) {
  auto station = openStation("OTHER");
  Connection& other = *station->conn;
  if (GetParam() == Engine::SQLite) {
    auto& pages = other.stmt("T310", "SELECT page_count FROM pragma_page_count()");
    ASSERT_EQ(pages.exec(), kOk);
    const std::string limit = std::to_string(pages.i(0) + 2);
    pages.close();
    ASSERT_EQ(other.execDirect("PRAGMA max_page_count = " + limit), kOk);
  } else {
    ddl("CREATE FUNCTION tchild_full() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'could not extend file' "
        "USING ERRCODE = 'disk_full'; END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER tchild_full BEFORE INSERT ON TCHILD FOR EACH ROW EXECUTE FUNCTION tchild_full()");
  }
  ::testing::internal::CaptureStderr();
  {
    ScopedSession scope(station->session);
    ASSERT_EQ(other.stmt("T311", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").exec(2, "PENDIENTE"), kOk);
    auto& child = other.stmt("T312", "INSERT INTO TCHILD (Cod, Par, Xml) VALUES (?, 1, ?)");
    EXPECT_THROW(
        for (int k = 1; k <= 100; ++k) (void)child.exec(k, Text{std::string(3000, 'x')}), FatalError);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(other.isOpen());
  EXPECT_EQ(station->messages.texts("error"),
            std::vector<std::string>{"Error de la base de datos (T312)\nNo queda espacio en el disco de la base de datos"})
      << logged;
  EXPECT_EQ(countParents(), 1) << "the work pending was stored";
  auto& children = db().stmt("T313", "SELECT COUNT(*) FROM TCHILD");
  ASSERT_EQ(children.exec(), kOk);
  EXPECT_EQ(children.num(0), 0);
}

// A write refused inside a run that holds its commits (105, 500): its box
// came before the run was rolled back, holding the run's rows while it was
// read. It comes after the rollback, in the system's words, the engine's
// words on the error output; a run that goes on after the refusal is told
// before its commit, where the refusal was found.
TEST_P(Connection_, ARefusedWriteIsToldOnceTheWorkIsRolledBack) {
  refuseWrites("TCHILD", "INSERT");
  ASSERT_EQ(db().commit(), kOk);
  ::testing::internal::CaptureStderr();
  {
    HeldCommits held(db(), HeldCommits::Holds::EveryCommit);
    ASSERT_EQ(insertParent(2, "MIO"), kOk);
    EXPECT_EQ(db().stmt("T102", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").exec(1, 1), kNoTable);
    EXPECT_TRUE(messages().texts("error").empty()) << "shown while the run's rows were held";
    db().rollback();
    EXPECT_EQ(messages().texts("error"), std::vector<std::string>{"Error 105: la tabla no existe (T102)"});
    ASSERT_EQ(insertParent(3, "SIGUE"), kOk);
    EXPECT_EQ(db().stmt("T102", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").exec(1, 1), kNoTable);
    EXPECT_EQ(messages().texts("error").size(), 1u);
  }
  {
    nax::testing::PendingWorkSeen seen;
    ASSERT_EQ(db().commit(), kOk);
    EXPECT_EQ(seen.seen().size(), 1u) << "told before the commit of the work that went on";
  }
  EXPECT_EQ(messages().texts("error").size(), 2u);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("T102"), std::string::npos);
}

TEST_P(Connection_, ALockedRowFailsAtOnceAndSucceedsAfterTheHolderCommits) {
  auto other = openStation("OTHER");
  auto& lock = db().stmt("T010", "SELECT Nom FROM TPARENT WHERE Cod = ? FOR UPDATE OF Nom");
  ASSERT_EQ(lock.exec(1), kOk);
  EXPECT_EQ(lock.s(0), "UNO");

  auto& theirs = other->conn->stmt("T011", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(theirs.tryExec("DOS", 1), kLocked);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  auto& theirLock = other->conn->stmt("T012", "SELECT Nom FROM TPARENT WHERE Cod = ? FOR UPDATE");
  EXPECT_EQ(theirLock.tryExec(1), kLocked);

  ASSERT_EQ(db().commit(), kOk);
  EXPECT_EQ(theirs.tryExec("DOS", 1), kOk);
  EXPECT_EQ(theirs.affected(), 1);
  ASSERT_EQ(other->conn->commit(), kOk);
  auto& read = db().stmt("T013", "SELECT Nom FROM TPARENT WHERE Cod = ?");
  ASSERT_EQ(read.exec(1), kOk);
  EXPECT_EQ(read.s(0), "DOS");
}

// A station that holds nothing waits for a locked row as long as the other
// station holds it; after a moment the wait shows on the status line and
// Esc stops it (103). It once froze the screen with Esc ignored.
TEST_P(Connection_, ALongWaitShowsAndEscStopsIt) {
  auto other = openStation("OTHER");
  ASSERT_EQ(other->conn->stmt("T140", "SELECT Nom FROM TPARENT WHERE Cod = ? FOR UPDATE").exec(1), kOk);
  messages().cancelAfter(3);
  auto& update = db().stmt("T141", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  EXPECT_EQ(update.exec("MIO", 1), kLocked);
  EXPECT_EQ(messages().texts("status").front(), kWaitingText);
  EXPECT_EQ(messages().lastStatus(), "") << "the status line is cleared when the wait ends";
  EXPECT_FALSE(db().inTransaction());
  ASSERT_EQ(other->conn->commit(), kOk);
  EXPECT_EQ(update.exec("MIO", 1), kOk);
  ASSERT_EQ(db().commit(), kOk);
}

// A station that has written and then meets a row another station holds
// does not wait for it for good: the other may be waiting for one of its
// own rows. After a bounded wait it gives its work up, says so, and
// commits nothing of it; the other station then goes on at once. SQLite
// has one writer at a time, so only a server can show it.
TEST_P(Connection_, AStationHoldingLocksGivesItsWorkUpRatherThanWaitForGood) {
  if (GetParam() == Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  ASSERT_EQ(insertParent(2, "DOS"), kOk);
  ASSERT_EQ(db().commit(), kOk);
  auto other = openStation("OTHER");
  auto& mine = db().stmt("T150", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  auto& theirs = other->conn->stmt("T151", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  ASSERT_EQ(mine.exec("MIO", 1), kOk);
  ASSERT_EQ(theirs.tryExec("SUYO", 2), kOk);

  EXPECT_EQ(mine.exec("MIO", 2), kLocked);
  EXPECT_TRUE(messages().saw(kWorkGivenUpText));
  EXPECT_TRUE(db().workGivenUp());
  EXPECT_EQ(theirs.tryExec("SUYO", 1), kOk) << "the row this station had written is free";
  ASSERT_EQ(other->conn->commit(), kOk);

  // Nothing of the work given up is written later, until its commit says so.
  EXPECT_EQ(insertParent(3, "TRES"), kLocked);
  EXPECT_EQ(db().commit(), kLocked);
  EXPECT_FALSE(db().workGivenUp());
  EXPECT_EQ(countParents(), 2);
  auto& q = db().stmt("T152", "SELECT Nom FROM TPARENT WHERE Cod = ?");
  ASSERT_EQ(q.exec(1), kOk);
  EXPECT_EQ(q.s(0), "SUYO");
  EXPECT_EQ(insertParent(3, "TRES"), kOk) << "the next work runs";
  ASSERT_EQ(db().commit(), kOk);
}

// Procedures wait for a locked row in silence; a transaction shows its
// record's text each time and tries again after OK. Here the other station
// commits when the third notice is answered.
class CommitsOnThirdPrompt : public HeadlessMessages {
 public:
  explicit CommitsOnThirdPrompt(Connection& holder) : holder_(holder) {}
  void lockedPrompt(const std::string& text) override {
    HeadlessMessages::lockedPrompt(text);
    if (texts("lockedPrompt").size() == 3) holder_.commit();
  }

 private:
  Connection& holder_;
};

TEST_P(Connection_, ALockedRecordIsShownAndRetriedAfterOk) {
  auto other = openStation("OTHER");
  ASSERT_EQ(other->conn->stmt("T014", "SELECT Nom FROM TPARENT WHERE Cod = ? FOR UPDATE").exec(1), kOk);

  CommitsOnThirdPrompt prompts(*other->conn);
  Session mine = session();
  mine.messages = &prompts;
  ScopedSession scope(mine);
  auto& update = db().stmt("T015", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  EXPECT_EQ(update.execPrompt("TPARENT   reservado por otro", "MIO", 1), kOk);
  EXPECT_EQ(update.affected(), 1);
  EXPECT_EQ(prompts.texts("lockedPrompt"),
            std::vector<std::string>(3, "TPARENT   reservado por otro"));
  ASSERT_EQ(db().commit(), kOk);
}

// A statement the engine refuses outside a run that holds its commits (a
// 105, a 500) was told where the refusal was found, the procedure's work
// still pending: every station touching those rows (on SQLite the whole
// file) waited while the box was read. It is told once the work ends: at
// the commit, the rollback, or the close of a program that ends with work
// pending (nothing of it stored), once, to the station that met it,
// whichever session is current then. A refused first statement leaves
// nothing held on either engine and is told at once.
TEST_P(Connection_, ARefusalOutsideARunIsToldOnceTheWorkEnds) {
  enum class Ending { Commit, Rollback, Close, None };
  struct Case {
    const char* what;
    const char* sql;  // refused: a missing table, or a parent that is not there
    const char* box;
    Ending ending;    // None: the refused statement is the first, nothing pending
  } cases[] = {
      {"read, commit", "SELECT x FROM NOSUCH WHERE y = ?", "Error 105: la tabla no existe (T301)", Ending::Commit},
      {"read, rollback", "SELECT x FROM NOSUCH WHERE y = ?", "Error 105: la tabla no existe (T301)", Ending::Rollback},
      {"write, commit", "INSERT INTO TCHILD (Cod, Par) VALUES (?, 77)",
       "Error 500: violación de integridad referencial (T302)", Ending::Commit},
      {"write, close", "INSERT INTO TCHILD (Cod, Par) VALUES (?, 77)",
       "Error 500: violación de integridad referencial (T302)", Ending::Close},
      {"first write, nothing before it", "INSERT INTO TCHILD (Cod, Par) VALUES (?, 77)",
       "Error 500: violación de integridad referencial (T302)", Ending::None},
  };
  int cod = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto station = openStation("OTHER");
    Connection& other = *station->conn;
    const std::string id = c.sql[0] == 'S' ? "T301" : "T302";
    ::testing::internal::CaptureStderr();
    {
      ScopedSession scope(station->session);
      if (c.ending != Ending::None) {
        ASSERT_EQ(other.stmt("T300", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").exec(++cod, "PENDIENTE"), kOk);
      }
      EXPECT_NE(other.stmt(id, c.sql).exec(cod), kOk);
      EXPECT_EQ(other.holdsPendingWork(), c.ending != Ending::None);
      EXPECT_EQ(station->messages.texts("error").size(), c.ending == Ending::None ? 1u : 0u)
          << "told while the work was pending";
    }
    ::testing::internal::GetCapturedStderr();
    // The work ends with the test's own session current.
    if (c.ending == Ending::Commit) { ASSERT_EQ(other.commit(), kOk); }
    if (c.ending == Ending::Rollback) other.rollback();
    if (c.ending == Ending::Close) other.close();
    EXPECT_EQ(station->messages.texts("error"), std::vector<std::string>{c.box});
    EXPECT_TRUE(messages().texts("error").empty()) << "told to another station";
    auto& stored = db().stmt("T303", "SELECT COUNT(*) FROM TPARENT WHERE Cod = ?");
    ASSERT_EQ(stored.exec(cod), kOk);
    EXPECT_EQ(stored.num(0), c.ending == Ending::Commit ? 1 : 0);
    stored.close();
  }
}

TEST_P(Connection_, AFailedStatementKeepsThePendingWork) {
  ASSERT_EQ(insertParent(2, "DOS"), kOk);
  EXPECT_EQ(insertParent(1, "DUP"), kDuplicate);
  EXPECT_EQ(db().stmt("T020", "SELECT x FROM NOSUCH").tryExec(), kNoTable);
  EXPECT_EQ(db().stmt("T021", "INSERT INTO TCHILD (Cod, Par) VALUES (?, ?)").tryExec(9, 99), kReferential);
  ASSERT_EQ(insertParent(3, "TRES"), kOk);
  ASSERT_EQ(db().commit(), kOk);

  auto other = openStation("OTHER");
  auto& q = other->conn->stmt("T022", "SELECT Cod FROM TPARENT ORDER BY Cod");
  std::vector<long long> cods;
  for (int rc = q.exec(); rc == kOk; rc = q.next()) cods.push_back(q.i(0));
  EXPECT_EQ(cods, (std::vector<long long>{1, 2, 3}));
}

// One connection per program: a callee's commit commits its caller's work.
TEST_P(Connection_, ACommitCommitsEverythingPendingOnTheConnection) {
  ASSERT_EQ(insertParent(2, "CALLER"), kOk);  // the caller's pending work
  ASSERT_EQ(db().stmt("T030", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?").exec("CALLEE", 1), kOk);
  ASSERT_EQ(db().commit(), kOk);  // the callee commits at its end

  auto other = openStation("OTHER");
  auto& q = other->conn->stmt("T031", "SELECT COUNT(*) FROM TPARENT");
  ASSERT_EQ(q.exec(), kOk);
  EXPECT_EQ(q.i(0), 2);
}

TEST_P(Connection_, WorkIsInvisibleToOthersUntilCommitted) {
  ASSERT_EQ(insertParent(2, "PEND"), kOk);
  auto other = openStation("OTHER");
  auto& q = other->conn->stmt("T040", "SELECT COUNT(*) FROM TPARENT");
  ASSERT_EQ(q.exec(), kOk);
  EXPECT_EQ(q.i(0), 1);
  ASSERT_EQ(db().commit(), kOk);
  ASSERT_EQ(q.exec(), kOk);
  EXPECT_EQ(q.i(0), 2);
}

TEST_P(Connection_, AnOpenCursorSurvivesACommit) {
  for (int i = 2; i <= 5; ++i) ASSERT_EQ(insertParent(i, "N" + std::to_string(i)), kOk);
  ASSERT_EQ(db().commit(), kOk);
  auto& walk = db().stmt("T050", "SELECT Cod FROM TPARENT ORDER BY Cod");
  auto& touch = db().stmt("T051", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
  int seen = 0;
  for (int rc = walk.exec(); rc == kOk; rc = walk.next()) {
    ASSERT_EQ(touch.exec("VISTO", walk.i(0)), kOk);
    ASSERT_EQ(db().commit(), kOk);
    ++seen;
  }
  EXPECT_EQ(seen, 5);
  auto& q = db().stmt("T052", "SELECT COUNT(*) FROM TPARENT WHERE Nom = ?");
  ASSERT_EQ(q.exec("VISTO"), kOk);
  EXPECT_EQ(q.i(0), 5);
}

// The rows of a query are those of its execution, whatever the connection
// does while they are walked: rows written, deleted, rolled back or
// committed between two steps are not among them, and a row count asked
// halfway counts them all.
TEST_P(Connection_, TheRowsWalkedAreThoseOfTheExecution) {
  for (int i = 2; i <= 6; ++i) ASSERT_EQ(insertParent(i, "N" + std::to_string(i)), kOk);
  ASSERT_EQ(db().commit(), kOk);
  auto& walk = db().stmt("T053", "SELECT Cod, Nom FROM TPARENT ORDER BY Cod");
  auto& drop = db().stmt("T054", "DELETE FROM TPARENT WHERE Cod = ?");
  std::vector<std::string> seen;
  int step = 0;
  for (int rc = walk.exec(); rc == kOk; rc = walk.next(), ++step) {
    seen.push_back(std::to_string(walk.i(0)) + walk.s(1));
    switch (step) {
      case 0:  // a row after this one, written and committed
        ASSERT_EQ(insertParent(100, "NUEVO"), kOk);
        ASSERT_EQ(db().commit(), kOk);
        break;
      case 1:  // the next row deleted, then the deletion undone
        ASSERT_EQ(drop.exec(walk.i(0) + 1), kOk);
        db().rollback();
        break;
      case 2:  // the rest counted halfway, then the next row deleted for good
        EXPECT_EQ(walk.rowCount(), 6);
        ASSERT_EQ(drop.exec(walk.i(0) + 1), kOk);
        ASSERT_EQ(db().commit(), kOk);
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1UNO", "2N2", "3N3", "4N4", "5N5", "6N6"}));
  EXPECT_EQ(walk.next(), kNoMoreRows);
  // Walked to its end or left halfway and run again, a query starts afresh.
  ASSERT_EQ(walk.exec(), kOk);
  EXPECT_EQ(walk.rowCount(), 6);  // 4 deleted, 100 written
  ASSERT_EQ(walk.exec(), kOk);
  EXPECT_EQ(walk.i(0), 1);
  walk.close();
  EXPECT_EQ(countParents(), 6);
}

TEST_P(Connection_, AStatementIdIsPreparedOnce) {
  int before = db().prepareCount();
  for (int i = 10; i < 20; ++i)
    ASSERT_EQ(db().stmt("T090", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").exec(i, "X"), kOk);
  EXPECT_EQ(db().prepareCount(), before + 1);
  EXPECT_THROW(db().stmt("T001", "DELETE FROM TPARENT"), std::logic_error);
}

TEST_P(Connection_, ValuesTravelExactly) {
  auto& ins = db().stmt("T060", "INSERT INTO TCHILD (Cod, Par, Imp, Tasa, Prod, Fch, Xml) VALUES (?, ?, ?, ?, ?, ?, ?)");
  const std::string xml = "<a>\n  <b x=\"1\">ñandú</b>  \n</a>  ";
  ASSERT_EQ(ins.exec(1, 1, Decimal("1234567890.12"), Decimal("39.8765"), Decimal("999999999999999"),
                     Date::ymd(2024, 2, 29), Text{xml}),
            kOk);
  ASSERT_EQ(ins.exec(2, 1, Decimal("0.10"), Decimal("-0.0001"), Decimal(7), Date(), Text{""}), kOk);
  ASSERT_EQ(ins.exec(3, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}), kOk);
  ASSERT_EQ(db().commit(), kOk);

  auto& q = db().stmt("T061", "SELECT Imp, Tasa, Prod, Fch, Xml, Par FROM TCHILD WHERE Cod = ?");
  ASSERT_EQ(q.exec(1), kOk);
  EXPECT_EQ(q.columns(), 6);
  EXPECT_EQ(lower(q.columnName(4)), "xml");
  EXPECT_EQ(q.d(0), Decimal("1234567890.12"));
  EXPECT_EQ(q.d(1), Decimal("39.8765"));
  EXPECT_EQ(q.d(2).str(), "999999999999999");
  EXPECT_EQ(q.date(3), Date::ymd(2024, 2, 29));
  EXPECT_EQ(q.text(4), xml);
  ASSERT_EQ(q.exec(2), kOk);
  EXPECT_EQ(q.d(0).str(2), "0.10");
  EXPECT_EQ(q.d(1), Decimal("-0.0001"));
  EXPECT_TRUE(q.date(3).empty());
  ASSERT_EQ(q.exec(3), kOk);
  EXPECT_TRUE(q.isNull(0));
  EXPECT_EQ(q.d(0), Decimal(0));
  EXPECT_TRUE(q.date(3).empty());
  EXPECT_EQ(q.i(5), 0);

  // Sums of money come back exact, and the empty date is stored as 0001-01-01.
  auto& sum = db().stmt("T062", "SELECT SUM(Imp) FROM TCHILD");
  ASSERT_EQ(sum.exec(), kOk);
  EXPECT_EQ(sum.d(0), Decimal("1234567890.22"));
  auto& empty = db().stmt("T063", "SELECT COUNT(*) FROM TCHILD WHERE Fch = ?");
  ASSERT_EQ(empty.exec(Date()), kOk);
  EXPECT_EQ(empty.i(0), 1);
}

// The int accessor hands back every value an int holds, the limits
// included, and refuses one that does not fit instead of cutting it to
// another number; a null reads 0 as with i().
TEST_P(Connection_, TheIntAccessorRefusesAValueThatDoesNotFit) {
  struct Case {
    const char* stored;
    bool fits;
    int expected;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999", false, 0},
  };
  auto& ins = db().stmt("T064", "INSERT INTO TCHILD (Cod, Prod) VALUES (?, ?)");
  auto& q = db().stmt("T065", "SELECT Prod FROM TCHILD WHERE Cod = ?");
  int cod = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(ins.exec(++cod, Decimal(c.stored)), kOk);
    ASSERT_EQ(q.exec(cod), kOk);
    if (c.fits)
      EXPECT_EQ(q.num(0), c.expected);
    else
      EXPECT_THROW(q.num(0), std::out_of_range);
    EXPECT_EQ(q.i(0), Decimal(c.stored).toInteger());
  }
  ASSERT_EQ(ins.exec(++cod, Null{}), kOk);
  ASSERT_EQ(q.exec(cod), kOk);
  EXPECT_EQ(q.num(0), 0);
}

// Char columns: trailing blanks do not count, in keys and in comparisons.
TEST_P(Connection_, CharKeysIgnoreTrailingBlanks) {
  ASSERT_EQ(insertParent(2, "ABC       "), kOk);
  ASSERT_EQ(db().commit(), kOk);
  auto& q = db().stmt("T070", "SELECT Cod, Nom FROM TPARENT WHERE Nom = ?");
  ASSERT_EQ(q.exec("ABC"), kOk);
  EXPECT_EQ(q.i(0), 2);
  EXPECT_EQ(q.s(1), "ABC");
  ASSERT_EQ(q.exec("ABC   "), kOk);
  auto& like = db().stmt("T071", "SELECT COUNT(*) FROM TPARENT WHERE Nom LIKE ?");
  ASSERT_EQ(like.exec("ab%"), kOk);
  EXPECT_EQ(like.i(0), 0);  // LIKE is case sensitive on both engines
  ASSERT_EQ(like.exec("AB%"), kOk);
  EXPECT_EQ(like.i(0), 1);
}

// Bound text is data, never SQL.
TEST_P(Connection_, HostileTextIsOnlyData) {
  const std::string evil = "x'; DROP TABLE TPARENT; --";
  ASSERT_EQ(insertParent(2, evil.substr(0, 10)), kOk);
  auto& q = db().stmt("T080", "SELECT COUNT(*) FROM TPARENT WHERE Nom = ?");
  ASSERT_EQ(q.exec(evil), kOk);
  EXPECT_EQ(q.i(0), 0);
  EXPECT_EQ(countParents(), 2);
}

// Amounts are exact on both engines: in storage, in relative updates
// (SET x = x + ?), in SUM and in comparisons. SQLite once kept them as
// binary floating point, and a balance moved a few hundred times read
// 13347.8599999999.
TEST_P(Connection_, AmountsStayExactThroughRelativeUpdatesSumsAndComparisons) {
  std::mt19937 random(20240229);
  std::uniform_int_distribution<long long> cents(-99999, 99999);
  constexpr int kMoves = 100000;

  ASSERT_EQ(db().stmt("T110", "INSERT INTO TCHILD (Cod, Imp) VALUES (?, ?)").exec(1, Decimal(0)), kOk);
  auto& move = db().stmt("T111", "UPDATE TCHILD SET Imp = Imp + ? WHERE Cod = ?");
  auto& read = db().stmt("T112", "SELECT Imp FROM TCHILD WHERE Cod = ?");
  Decimal balance;
  int inexact = 0;
  for (int i = 1; i <= kMoves; ++i) {
    const Decimal amount = Decimal::fromMantissa(cents(random), 2);
    balance += amount;
    ASSERT_EQ(move.exec(amount, 1), kOk);
    if (i % 1000 == 0) {
      ASSERT_EQ(db().commit(), kOk);
      ASSERT_EQ(read.exec(1), kOk);
      if (read.d(0) != balance || read.d(0).scale() > 2) ++inexact;
    }
  }
  ASSERT_EQ(db().commit(), kOk);
  ASSERT_EQ(read.exec(1), kOk);
  EXPECT_EQ(read.d(0), balance);
  EXPECT_EQ(inexact, 0) << "readings along the way that were not the exact balance";
  if (GetParam() == Engine::SQLite) {
    auto& type = db().stmt("T113", "SELECT typeof(Imp) FROM TCHILD WHERE Cod = ?");
    ASSERT_EQ(type.exec(1), kOk);
    EXPECT_EQ(type.s(0), "text") << "an amount is stored as its exact digits";
  }

  // A SUM over 100,000 rows is the program's sum, and comparisons count
  // what the program counts.
  auto& ins = db().stmt("T114", "INSERT INTO TCHILD (Cod, Imp) VALUES (?, ?)");
  const Decimal threshold("123.45");
  Decimal total = balance;
  long long above = balance > threshold ? 1 : 0, equal = balance == threshold ? 1 : 0;
  Decimal largest(-1000);
  for (int i = 2; i <= kMoves + 1; ++i) {
    const Decimal amount = i % 977 == 0 ? threshold : Decimal::fromMantissa(cents(random), 2);
    total += amount;
    largest = std::max(largest, amount);
    above += amount > threshold ? 1 : 0;
    equal += amount == threshold ? 1 : 0;
    ASSERT_EQ(ins.exec(i, amount), kOk);
    if (i % 5000 == 0) { ASSERT_EQ(db().commit(), kOk); }
  }
  ASSERT_EQ(db().commit(), kOk);
  auto& sum = db().stmt("T115", "SELECT SUM(Imp), COUNT(*) FROM TCHILD");
  ASSERT_EQ(sum.exec(), kOk);
  EXPECT_EQ(sum.d(0), total);
  EXPECT_EQ(sum.i(1), kMoves + 1);
  auto& cmp = db().stmt("T116", "SELECT COUNT(*) FROM TCHILD WHERE Imp > ?");
  ASSERT_EQ(cmp.exec(threshold), kOk);
  EXPECT_EQ(cmp.i(0), above);
  auto& same = db().stmt("T117", "SELECT COUNT(*) FROM TCHILD WHERE Imp = ?");
  ASSERT_EQ(same.exec(Decimal("123.450")), kOk);
  EXPECT_EQ(same.i(0), equal);
  auto& order = db().stmt("T118", "SELECT Imp FROM TCHILD WHERE Cod > ? ORDER BY Imp DESC, Cod LIMIT 1");
  ASSERT_EQ(order.exec(1), kOk);
  EXPECT_EQ(order.d(0), largest) << "amounts order as numbers";
}

// What a column declares holds on both engines alike: digits beyond its
// integer part are refused, places beyond its scale are rounded half away
// from zero, and a char(n) refuses a longer text; a refusal says that the
// value does not fit its column. SQLite once stored a 15-digit credit as
// 1e15.
TEST_P(Connection_, DeclaredSizesHoldOnBothEngines) {
  // Pct and Nom come by ALTER TABLE, as a later schema file adds columns:
  // they hold their sizes as those a CREATE TABLE declares.
  ddl("CREATE TABLE TSIZE (Cod INTEGER NOT NULL PRIMARY KEY, Imp DECIMAL(12,2))");
  ddl("ALTER TABLE TSIZE ADD COLUMN Pct DECIMAL(4,2)");
  ddl("ALTER TABLE TSIZE ADD Nom CHAR(5)");
  auto& ins = db().stmt("T120", "INSERT INTO TSIZE (Cod, Imp, Pct, Nom) VALUES (?, ?, ?, ?)");
  auto& read = db().stmt("T121", "SELECT Imp, Pct, Nom FROM TSIZE WHERE Cod = ?");
  struct Case {
    const char* what;
    Decimal imp, pct;
    std::string nom;
    bool refused;
    const char* storedImp;
    const char* storedPct;
  } cases[] = {
      {"the largest amount", Decimal("9999999999.99"), Decimal("99.99"), "ABCDE", false, "9999999999.99", "99.99"},
      {"an amount past its digits", Decimal("10000000000"), Decimal(1), "A", true, "", ""},
      {"a fifteen-digit credit", Decimal("999999999999999"), Decimal(1), "A", true, "", ""},
      {"three places rounded", Decimal("12.345"), Decimal("-1.005"), "A", false, "12.35", "-1.01"},
      {"rounding that overflows", Decimal(1), Decimal("99.995"), "A", true, "", ""},
      {"five characters of two bytes", Decimal(1), Decimal(1), "ñandú", false, "1", "1"},
      {"six characters", Decimal(1), Decimal(1), "ABCDEF", true, "", ""},
  };
  int cod = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++cod;
    const int rc = ins.tryExec(cod, c.imp, c.pct, c.nom);
    if (c.refused) {
      EXPECT_EQ(rc, kFatal);
      EXPECT_NE(ins.lastError().find("no cabe en la columna"), std::string::npos) << ins.lastError();
      EXPECT_EQ(read.exec(cod), kNoMoreRows);
      continue;
    }
    ASSERT_EQ(rc, kOk) << ins.lastError();
    ASSERT_EQ(read.exec(cod), kOk);
    EXPECT_EQ(read.d(0), Decimal(c.storedImp));
    EXPECT_EQ(read.d(1), Decimal(c.storedPct));
    EXPECT_EQ(read.s(2), c.nom);
  }
  // A relative update past the column's digits is refused too.
  ASSERT_EQ(db().stmt("T122", "UPDATE TSIZE SET Imp = Imp + ? WHERE Cod = ?").tryExec(Decimal("0.01"), 1), kFatal);
  ASSERT_EQ(db().commit(), kOk);
}

// A text argument that is not UTF-8 is said to be no valid text, in words,
// on both engines; it once ended the program on PostgreSQL with the
// server's encoding error, while SQLite kept the bytes.
TEST_P(Connection_, TextThatIsNotUtf8IsRefusedInWords) {
  for (const std::string& bad : {std::string("CAF\xC9"), std::string("\xFF"), std::string("a\xE2\x82"),
                                std::string("\xED\xA0\x80")}) {
    EXPECT_EQ(insertParent(7, bad), kFatal);
    EXPECT_NE(db().stmt("T001", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)").lastError().find("no es un texto válido"),
              std::string::npos);
  }
  EXPECT_EQ(insertParent(7, "CAFÉ"), kOk);
  EXPECT_THROW(db().stmt("T130", "SELECT Cod FROM TPARENT WHERE Nom = ?").exec(std::string("\xC0\xAF")), FatalError);
  EXPECT_TRUE(messages().saw("no es un texto válido"));
}

// The engine's own messages pass through the connection's mask: a
// password never shows in a failure's text, whatever the engine says.
TEST_P(Connection_, AnEngineMessageNeverShowsThePassword) {
  ConnectOptions o = database().options();
  o.password = "S3cr3t";  // the test servers take any password
  auto c = Connection::open(o);
  auto& q = c->stmt("T160", "SELECT Cod FROM S3cr3t WHERE Cod = ?");
  EXPECT_EQ(q.tryExec(1), kNoTable);
  EXPECT_FALSE(q.lastError().empty());
  EXPECT_EQ(q.lastError().find("S3cr3t"), std::string::npos) << q.lastError();
}

// A commit that was answered is on the disk (SQLite syncs fully in WAL
// mode, the money's database); a statement that runs past
// db.statement_timeout_ms is cancelled by the server (a 999), and there is
// no limit unless one is set.
TEST_P(Connection_, CommitsAreDurableAndAStatementTimeoutIsOffUnlessSet) {
  if (GetParam() == Engine::SQLite) {
    auto& sync = db().stmt("T170", "PRAGMA synchronous");
    ASSERT_EQ(sync.exec(), kOk);
    EXPECT_EQ(sync.i(0), 2) << "FULL";
    return;
  }
  auto& shown = db().stmt("T171", "SHOW statement_timeout");
  ASSERT_EQ(shown.exec(), kOk);
  EXPECT_EQ(shown.s(0), "0");
  ConnectOptions o = database().options();
  o.statementTimeoutMs = 50;
  auto c = Connection::open(o);
  EXPECT_EQ(c->stmt("T172", "SELECT pg_sleep(CAST(? AS INTEGER))").tryExec(2), kFatal);
}

NAX_DB_TEST_SUITE(Connection_);

}  // namespace
