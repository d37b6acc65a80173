// A computation's reads run once: inside the scope a plain query asked
// again with the same parameters does not run again, and any change the
// connection makes is read afresh. Both engines.
#include "platform/db/read_once.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::db;

namespace {

class ReadOnce_ : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ddl("CREATE TABLE TFLAG (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10), Imp DECIMAL(12,2))");
    run("INSERT INTO TFLAG (Cod, Nom, Imp) VALUES (?, ?, ?)", 1, "UNO", Decimal("1.50"));
    ASSERT_EQ(db().commit(), kOk);
  }
  // The name of a row, "" when there is none, and the statements it took.
  std::pair<std::string, long long> read(int cod) {
    const long long before = db().statementCount();
    auto& q = db().stmt("R001", "SELECT Nom, Imp FROM TFLAG WHERE Cod = ?");
    std::string name = q.exec(cod) == kOk ? q.s(0) + "/" + q.d(1).str() : "";
    q.close();
    return {name, db().statementCount() - before};
  }
};

TEST_P(ReadOnce_, ARepeatedReadRunsOnceUntilTheConnectionWrites) {
  EXPECT_EQ(read(1), std::make_pair("UNO/" + Decimal("1.50").str(), 1LL)) << "outside a scope every read runs";
  EXPECT_EQ(read(1).second, 1);
  {
    ReadOnce once(db());
    EXPECT_EQ(read(1), std::make_pair("UNO/" + Decimal("1.50").str(), 1LL));
    EXPECT_EQ(read(1), std::make_pair("UNO/" + Decimal("1.50").str(), 0LL)) << "the same read again";
    EXPECT_EQ(read(2), std::make_pair(std::string(""), 1LL)) << "other parameters run";
    EXPECT_EQ(read(2), std::make_pair(std::string(""), 0LL)) << "a row not found is remembered too";
    {
      ReadOnce inner(db());
      EXPECT_EQ(read(1).second, 0) << "an inner scope shares the outer one's reads";
    }
    EXPECT_EQ(db().commit(), kOk);
    EXPECT_EQ(read(1).second, 0) << "a commit with nothing pending changes nothing";

    // A write of the connection: what it changed is read afresh.
    run("UPDATE TFLAG SET Nom = ? WHERE Cod = ?", "OTRO", 1);
    EXPECT_EQ(read(1), std::make_pair("OTRO/" + Decimal("1.50").str(), 1LL));
    EXPECT_EQ(db().commit(), kOk);
    EXPECT_EQ(read(1).second, 1) << "a commit of pending work forgets";
    run("INSERT INTO TFLAG (Cod, Nom, Imp) VALUES (?, ?, ?)", 2, "DOS", Decimal("2"));
    db().rollback();
    EXPECT_EQ(read(2), std::make_pair(std::string(""), 1LL)) << "a rollback forgets";
    EXPECT_EQ(read(1), std::make_pair("OTRO/" + Decimal("1.50").str(), 1LL));
    std::string message;
    ASSERT_EQ(db().execDirect("UPDATE TFLAG SET Nom = 'DIRECTO' WHERE Cod = 1", message), kOk) << message;
    EXPECT_EQ(read(1), std::make_pair("DIRECTO/" + Decimal("1.50").str(), 1LL)) << "a direct write forgets";
    ASSERT_EQ(db().commit(), kOk);

    // A locking read always runs.
    auto& lock = db().stmt("R002", "SELECT Nom FROM TFLAG WHERE Cod = ? FOR UPDATE");
    for (int i = 0; i < 2; ++i) {
      const long long before = db().statementCount();
      EXPECT_EQ(lock.exec(1), kOk);
      EXPECT_EQ(db().statementCount() - before, 1);
    }
    EXPECT_EQ(once.served(), 4);
  }
  EXPECT_EQ(read(1).second, 1) << "the scope closed";
}

// Where the schema keeps every write in its own table, what a step does
// forgets only the reads it can change: after each case the read of the
// table it touched and the read of the other table run (1) or are answered
// (0), and both answer what the engine holds.
TEST_P(ReadOnce_, AWriteForgetsOnlyTheReadsOfItsTable) {
  ddl("CREATE TABLE TOTHER (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10), Cnt INTEGER)");
  run("INSERT INTO TOTHER (Cod, Nom, Cnt) VALUES (?, ?, 0)", 1, "A");
  ASSERT_EQ(db().commit(), kOk);
  const bool sqlite = GetParam() == Engine::SQLite;
  auto other = [&] {
    const long long before = db().statementCount();
    auto& q = db().stmt("R003", "SELECT Nom FROM TOTHER WHERE Cod = ?");
    std::string name = q.exec(1) == kOk ? q.s(0) : "";
    q.close();
    return std::make_pair(name, db().statementCount() - before);
  };
  auto lockOther = [&](int cod = 1) {
    auto& q = db().stmt("R004", "SELECT Nom FROM TOTHER WHERE Cod = ? FOR UPDATE");
    EXPECT_EQ(q.exec(cod), cod == 1 ? kOk : kNoMoreRows);
    q.close();
  };
  auto setOther = [&](const char* name) { run("UPDATE TOTHER SET Nom = ? WHERE Cod = ?", name, 1); };
  struct Case {
    const char* what;
    std::function<void()> step;
    long long flagRuns, otherRuns;
    const char* otherName;
    bool leavePending = false;
  };
  const Case cases[] = {
      {"a write of the other table", [&] { setOther("B"); }, 0, 1, "B"},
      {"an update of a column the read does not name",
       [&] { run("UPDATE TOTHER SET Cnt = Cnt + (SELECT COUNT(*) FROM TFLAG) WHERE Cod = ?", 1); }, 0, 0,
       "B"},
      {"a commit of it", [&] { setOther("C"); other(); ASSERT_EQ(db().commit(), kOk); }, 0, 1, "C"},
      {"a rollback of it: the read kept saw the write taken back",
       [&] { setOther("X"); other(); db().rollback(); }, 0, 1, "C"},
      // Another station may have changed the row before it was locked; on
      // SQLite none writes inside the connection's write transaction.
      {"a locking read", [&] { lockOther(); }, 0, 1, "C"},
      // One that finds no row holds nothing newer than what was read.
      {"a locking read that finds no row", [&] { lockOther(2); }, 0, 0, "C"},
      {"a locking read inside the write transaction", [&] { setOther("D"); other(); lockOther(); }, 0,
       sqlite ? 0 : 1, "D", true},
      {"the commit of work pending from before the scope", [&] { ASSERT_EQ(db().commit(), kOk); }, 1, 1, "D"},
      {"a write of no single table", [&] { run("UPDATE \"tother\" SET Nom = ? WHERE Cod = ?", "E", 1); }, 1, 1,
       "E"},
      {"a direct statement", [&] { ASSERT_EQ(db().execDirect("UPDATE TOTHER SET Nom = 'F' WHERE Cod = 1"), kOk); },
       1, 1, "F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadOnce once(db());
    read(1);
    other();
    ASSERT_EQ(read(1).second, 0);
    ASSERT_EQ(other().second, 0);
    c.step();
    EXPECT_EQ(read(1), std::make_pair("UNO/" + Decimal("1.50").str(), c.flagRuns));
    EXPECT_EQ(other(), std::make_pair(std::string(c.otherName), c.otherRuns));
    EXPECT_EQ(other().second, 0);
    if (!c.leavePending) { ASSERT_EQ(db().commit(), kOk); }
  }

  // A trigger that writes another table: a write then forgets every read,
  // and the trigger's change is read.
  if (sqlite)
    ddl("CREATE TRIGGER TOTHER_spread AFTER UPDATE ON TOTHER BEGIN UPDATE TFLAG SET Nom = NEW.Nom; END");
  else {
    ddl("CREATE FUNCTION tother_spread() RETURNS trigger AS $$ BEGIN UPDATE TFLAG SET Nom = NEW.Nom; "
        "RETURN NEW; END $$ LANGUAGE plpgsql");
    ddl("CREATE TRIGGER tother_spread AFTER UPDATE ON TOTHER FOR EACH ROW EXECUTE FUNCTION tother_spread()");
  }
  {
    ReadOnce once(db());
    read(1);
    setOther("H");
    EXPECT_EQ(read(1), std::make_pair("H/" + Decimal("1.50").str(), 1LL));
    ASSERT_EQ(db().commit(), kOk);
  }
}

NAX_DB_TEST_SUITE(ReadOnce_);

}  // namespace
