// Bulk loads on both engines: queued writes land as if written one by one,
// reads and commits see them in order, and a refused row stops the load
// with its table and row named and nothing of the open transaction kept.
#include "platform/db/bulk_load.h"

#include <gtest/gtest.h>

#include "platform/db/read_once.h"
#include "platform/db/tests/parent_child_tables.h"
#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::db;

namespace {

class BulkLoad_ : public nax::db::testing::ParentChildTest {
 protected:
  void SetUp() override {
    ParentChildTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ASSERT_EQ(db().commit(), kOk);
  }
  void parent(int cod, const std::string& nom) {
    loadRow(db(), "B001", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", cod, nom);
  }
  void child(int cod, int par, const char* imp) {
    loadRow(db(), "B002", "INSERT INTO TCHILD (Cod, Par, Imp, Fch, Xml) VALUES (?, ?, ?, ?, ?)", cod, par,
            Decimal(imp), Date::ymd(2026, 3, cod % 28 + 1), Text{"<a> " + std::to_string(cod) + " </a>  "});
  }
  long long count(const char* table) {
    auto& q = db().stmt(std::string("B:count:") + table, std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_EQ(q.exec(), kOk);
    return q.i(0);
  }
};

// Rows queued across several batches and two tables come back exactly, and
// a read in the middle of the load sees every row queued before it.
TEST_P(BulkLoad_, WritesEveryRowInOrderAndReadsSeeThem) {
  for (BulkLoad::Order order : {BulkLoad::Order::AsQueued, BulkLoad::Order::ByStatement}) {
    SCOPED_TRACE(order == BulkLoad::Order::AsQueued ? "as queued" : "by statement");
    ASSERT_EQ(db().execDirect("DELETE FROM TCHILD"), kOk);
    ASSERT_EQ(db().execDirect("DELETE FROM TPARENT"), kOk);
    // Long runs of one statement (PostgreSQL copies those of the table that
    // refers to none), the two tables interleaved, a text that needs
    // escaping and a null.
    BulkLoad load(db(), 200, order);
    EXPECT_EQ(count("TCHILD"), 0);
    EXPECT_EQ(count("TPARENT"), 0);
    const int prepared = db().prepareCount();
    for (int i = 1; i <= 40; ++i) parent(i, "P" + std::to_string(i));
    EXPECT_EQ(count("TPARENT"), 40);
    if (db().engine() == Engine::PostgreSQL) {
      EXPECT_EQ(db().prepareCount(), prepared) << "a long run of inserts is copied, not prepared";
    }
    for (int i = 1; i <= 50; ++i) child(i, i % 30 + 1, "12.35");
    for (int i = 41; i <= 45; ++i) parent(i, "Q");
    loadRow(db(), "B006", "INSERT INTO TCHILD (Cod, Par, Imp, Fch, Xml) VALUES (?, ?, ?, ?, ?)", 51, 41, Null{},
            Date::ymd(2026, 1, 2), Text{"a\tb\\c\nd\r\\N"});
    for (int i = 52; i <= 170; ++i) child(i, 1, "0.05");
    EXPECT_EQ(count("TCHILD"), 170);
    // An update queued after the inserts it changes.
    loadRow(db(), "B003", "UPDATE TCHILD SET Imp = ? WHERE Cod = ?", Decimal("-0.01"), 50);
    EXPECT_EQ(load.rows(), 216);
    load.finish();
    EXPECT_FALSE(db().inTransaction());
    auto& odd = db().stmt("B007", "SELECT Xml, Imp FROM TCHILD WHERE Cod = ?");
    ASSERT_EQ(odd.exec(51), kOk);
    EXPECT_EQ(odd.text(0), "a\tb\\c\nd\r\\N");
    EXPECT_TRUE(odd.isNull(1));
    odd.close();
    EXPECT_EQ(count("TCHILD"), 170);
    EXPECT_EQ(count("TPARENT"), 45);
  }
  auto other = openStation("OTHER");
  auto& q = other->conn->stmt("B004", "SELECT COUNT(*), SUM(Par) FROM TCHILD");
  ASSERT_EQ(q.exec(), kOk);
  EXPECT_EQ(q.i(0), 170) << "committed, seen by another station";
  auto& r = other->conn->stmt("B005", "SELECT Imp, Fch, Xml FROM TCHILD WHERE Cod = ?");
  ASSERT_EQ(r.exec(50), kOk);
  EXPECT_EQ(r.d(0), Decimal("-0.01"));
  EXPECT_EQ(r.date(1), Date::ymd(2026, 3, 23));
  EXPECT_EQ(r.text(2), "<a> 50 </a>  ");
}

// A refused row, early or late in its batch, in the first batch or after
// others were answered: the load stops with the table and the row's number
// among that table's rows; what the transaction held is dropped, what was
// committed before stays, and the connection goes on.
TEST_P(BulkLoad_, ARefusedRowStopsTheLoadNamingTableAndRow) {
  struct Case {
    const char* what;
    int batch;
    int goodChildren;  // children written before the refused one
    bool duplicate;    // a duplicate key; otherwise a missing parent
    int code;
    bool readAfter = false;  // a read of the table follows the refused row
    int after = 20;          // children queued after the refused one
  };
  for (const Case& c : {Case{"first row of a batch", 5, 9, true, kDuplicate},
                        Case{"inside a later batch", 4, 22, true, kDuplicate},
                        Case{"a broken reference", 1000, 3, false, kReferential},
                        Case{"late in a long run", 200, 150, true, kDuplicate},
                        Case{"in a later long run", 90, 150, true, kDuplicate},
                        Case{"sent by the read behind it", 1000, 5, true, kDuplicate, true},
                        Case{"in a long run the read behind it answers", 1000, 70, true, kDuplicate, true},
                        Case{"travelling ahead of a read", 4, 10, false, kReferential, true},
                        // Batches of a thousand rows and more: SQLite writes
                        // them on a thread of the connection's own.
                        Case{"in a large batch written while the next is queued", 1100, 700, true, kDuplicate,
                             false, 1000},
                        Case{"behind a large batch, sent by a read", 1100, 1200, false, kReferential, true},
                        Case{"in the second of two large batches", 1100, 1500, true, kDuplicate, false, 2000}}) {
   for (BulkLoad::Order order : {BulkLoad::Order::AsQueued, BulkLoad::Order::ByStatement}) {
    SCOPED_TRACE(std::string(c.what) + (order == BulkLoad::Order::AsQueued ? ", as queued" : ", by statement"));
    ASSERT_EQ(db().execDirect("DELETE FROM TCHILD"), kOk);
    ASSERT_EQ(db().execDirect("DELETE FROM TPARENT"), kOk);
    ASSERT_EQ(db().commit(), kOk);
    parent(1, "COMMITTED");
    ASSERT_EQ(db().commit(), kOk);
    try {
      BulkLoad load(db(), static_cast<size_t>(c.batch), order);
      parent(2, "PENDING");
      for (int i = 1; i <= c.goodChildren; ++i) child(i, i % 2 + 1, "1.00");
      if (c.duplicate)
        child(c.goodChildren, 1, "2.00");
      else
        child(c.goodChildren + 1, 99, "2.00");
      if (c.readAfter) count("TCHILD");
      for (int i = 1; i <= c.after; ++i) child(10000 + i, 1, "3.00");
      load.finish();
      ADD_FAILURE() << "the load went on";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.table(), "TCHILD");
      EXPECT_EQ(e.row(), c.goodChildren + 1);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_NE(std::string(e.what()).find("TCHILD row " + std::to_string(c.goodChildren + 1) + " refused"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(db().bulkLoad(), nullptr);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("TCHILD"), 0);
    EXPECT_EQ(count("TPARENT"), 1) << "the committed parent stays, the pending one is dropped";
    // The statements of the failed load run again as plain writes.
    child(7, 1, "4.00");
    EXPECT_EQ(count("TCHILD"), 1);
    ASSERT_EQ(db().commit(), kOk);
   }
  }
}

// Consecutive rows of one statement may travel together: a row its check
// refuses in the middle of such a run is named exactly, the rows the load
// committed before stay, and nothing written since that commit remains.
// Triggers still fire once per row.
TEST_P(BulkLoad_, ARefusedRowInsideARunIsNamedAndItsRunUndone) {
  ddl("CREATE TABLE TCHECKED (Cod INTEGER NOT NULL PRIMARY KEY, Imp INTEGER NOT NULL CHECK (Imp >= 0))");
  const bool triggers = GetParam() == Engine::SQLite;
  if (triggers) {
    ddl("CREATE TABLE TLOG (Cod INTEGER NOT NULL)");
    ASSERT_EQ(db().execDirect("CREATE TRIGGER TCHECKED_LOG AFTER INSERT ON TCHECKED "
                              "BEGIN INSERT INTO TLOG (Cod) VALUES (NEW.Cod); END"),
              kOk);
  }
  ASSERT_EQ(db().commit(), kOk);
  auto checked = [&](int cod, int imp) {
    loadRow(db(), "B010", "INSERT INTO TCHECKED (Cod, Imp) VALUES (?, ?)", cod, imp);
  };
  try {
    BulkLoad load(db(), 1000);
    for (int i = 1; i <= 100; ++i) checked(i, i);
    ASSERT_EQ(db().commit(), kOk);
    parent(1, "PENDING");
    for (int i = 101; i <= 300; ++i) checked(i, i == 240 ? -1 : i);
    load.finish();
    ADD_FAILURE() << "the load went on";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.table(), "TCHECKED");
    EXPECT_EQ(e.row(), 240);
  }
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(count("TCHECKED"), 100);
  EXPECT_EQ(count("TPARENT"), 0);
  if (triggers) {
    EXPECT_EQ(count("TLOG"), 100) << "one trigger run per committed row";
  }
}

// Outside a load a row is written at once, and a refused one raises then.
TEST_P(BulkLoad_, WithoutALoadRowsAreWrittenAtOnce) {
  parent(1, "UNO");
  EXPECT_EQ(count("TPARENT"), 1);
  try {
    parent(1, "OTRO");
    ADD_FAILURE() << "a duplicate went in";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.table(), "TPARENT");
    EXPECT_EQ(e.code(), kDuplicate);
  }
  EXPECT_EQ(count("TPARENT"), 1) << "a refused plain row fails alone";
}

// A load left without finish() writes nothing, and commits are not taken
// for it.
TEST_P(BulkLoad_, ALoadNotFinishedIsDropped) {
  {
    BulkLoad load(db(), 100);
    for (int i = 1; i <= 10; ++i) parent(i, "X");
  }
  EXPECT_EQ(count("TPARENT"), 0);
  EXPECT_EQ(db().commit(), kOk);
  EXPECT_EQ(count("TPARENT"), 0);
}

// On SQLite a load's commits do not wait for the disk; once the load is
// closed, finished or dropped, the connection's commits are synced again.
TEST_P(BulkLoad_, CommitsAreSyncedAgainOnceTheLoadCloses) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL's commits are the server's";
  auto synchronous = [&] {
    auto& q = db().stmt("B:sync", "PRAGMA synchronous");
    EXPECT_EQ(q.exec(), kOk);
    const long long v = q.i(0);
    q.close();
    return v;
  };
  {
    BulkLoad load(db(), 3);
    for (int i = 1; i <= 10; ++i) parent(i, "X");
    EXPECT_EQ(synchronous(), 1) << "NORMAL while loading";
    ASSERT_EQ(db().commit(), kOk);
    load.finish();
  }
  EXPECT_EQ(synchronous(), 2) << "FULL after the load";
  auto& checkpoint = db().stmt("B:checkpoint", "PRAGMA wal_autocheckpoint");
  EXPECT_EQ(checkpoint.exec(), kOk);
  EXPECT_EQ(checkpoint.i(0), 1000) << "checkpoints as often as before";
  checkpoint.close();
  EXPECT_EQ(count("TPARENT"), 10);
  {
    BulkLoad dropped(db(), 3);
    parent(20, "Y");
  }
  EXPECT_EQ(synchronous(), 2) << "FULL after a load dropped";
}

// On SQLite the indexes of the tables a load fills from empty are built at
// its end: while it runs they are not in the schema, unless a statement
// would use one, which brings it back first. Whatever is committed, and
// whatever a dropped load leaves, has every index of the schema. Unique
// indexes and those of tables that had rows stay.
TEST_P(BulkLoad_, IndexesOfTheTablesItFillsAreBuiltAtItsEnd) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "PostgreSQL keeps its indexes";
  ddl("CREATE INDEX TCHILD_PAR ON TCHILD (Par)");
  ddl("CREATE INDEX TCHILD_FCH ON TCHILD (Fch, Imp)");
  ddl("CREATE UNIQUE INDEX TPARENT_NOM ON TPARENT (Nom)");
  ddl("CREATE TABLE TOTHER (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10))");
  ddl("CREATE INDEX TOTHER_NOM ON TOTHER (Nom)");
  run("INSERT INTO TOTHER (Cod, Nom) VALUES (?, ?)", 1, "UNO");
  ASSERT_EQ(db().commit(), kOk);
  auto schema = [](Connection& c) {
    auto& q = c.stmt("B:schema", "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master ORDER BY name");
    std::string all;
    for (int rc = q.tryExec(); rc == kOk; rc = q.next()) all += q.text(0) + "\n";
    q.close();
    return all;
  };
  auto has = [&](const char* index) { return schema(db()).find("index " + std::string(index) + " ") != std::string::npos; };
  const std::string before = schema(db());
  auto fill = [&] {
    for (int i = 1; i <= 30; ++i) parent(i, "P" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) child(i, i % 30 + 1, "12.35");
  };
  {
    BulkLoad load(db(), 16);
    fill();
    EXPECT_FALSE(has("TCHILD_PAR"));
    EXPECT_FALSE(has("TCHILD_FCH"));
    EXPECT_TRUE(has("TPARENT_NOM")) << "a unique index checks the rows as they come";
    EXPECT_TRUE(has("TOTHER_NOM")) << "its table had rows";
    auto& byKey = db().stmt("B:bykey", "SELECT Imp FROM TCHILD WHERE Cod = ?");
    ASSERT_EQ(byKey.exec(7), kOk);
    EXPECT_EQ(byKey.d(0), Decimal("12.35"));
    byKey.close();
    EXPECT_FALSE(has("TCHILD_PAR")) << "a read by the primary key uses none";
    auto& byParent = db().stmt("B:bypar", "SELECT COUNT(*) FROM TCHILD WHERE Par = ?");
    ASSERT_EQ(byParent.exec(8), kOk);
    EXPECT_EQ(byParent.i(0), 2);
    byParent.close();
    EXPECT_TRUE(has("TCHILD_PAR")) << "built for the read that uses it";
    EXPECT_FALSE(has("TCHILD_FCH"));
    // Read whole in its order, the table does without it; read to its first
    // row, it needs it.
    auto& byDays = db().stmt("B:bydays", "SELECT Fch, COUNT(*) FROM TCHILD GROUP BY Fch, Imp");
    ASSERT_EQ(byDays.exec(), kOk);
    EXPECT_EQ(byDays.rowCount(), 28);
    byDays.close();
    EXPECT_FALSE(has("TCHILD_FCH")) << "a whole scan in its order";
    auto& first = db().stmt("B:first", "SELECT Cod FROM TCHILD ORDER BY Fch DESC, Imp DESC, Cod DESC LIMIT 1");
    ASSERT_EQ(first.exec(), kOk);
    EXPECT_EQ(first.i(0), 55);  // 55 % 28 + 1 = 28, the latest day
    first.close();
    EXPECT_TRUE(has("TCHILD_FCH")) << "a scan that stops at its first row";
    load.finish();
  }
  EXPECT_EQ(schema(db()), before);
  auto other = database().connect();
  EXPECT_EQ(schema(*other), before) << "as committed";
  other->close();
  EXPECT_EQ(count("TCHILD"), 60);

  // Dropped, refused, or committed in the middle: the schema on the disk
  // keeps its indexes.
  ASSERT_EQ(db().execDirect("DELETE FROM TCHILD"), kOk);
  ASSERT_EQ(db().execDirect("DELETE FROM TPARENT"), kOk);
  ASSERT_EQ(db().commit(), kOk);
  {
    BulkLoad dropped(db(), 16);
    fill();
    EXPECT_FALSE(has("TCHILD_FCH"));
  }
  EXPECT_EQ(schema(db()), before) << "a load dropped";
  {
    BulkLoad refused(db(), 16);
    fill();
    child(61, 99, "1.00");  // no such parent
    EXPECT_THROW(refused.finish(), LoadError);
  }
  EXPECT_EQ(schema(db()), before) << "a load refused";
  EXPECT_EQ(count("TCHILD"), 0);
  {
    BulkLoad load(db(), 16);
    fill();
    ASSERT_EQ(db().commit(), kOk);
    auto reader = database().connect();
    EXPECT_EQ(schema(*reader), before) << "committed in the middle";
    reader->close();
    child(61, 1, "1.00");
    load.finish();
  }
  EXPECT_EQ(schema(db()), before);
  EXPECT_EQ(count("TCHILD"), 61);
  auto& byDay = db().stmt("B:byday", "SELECT COUNT(*) FROM TCHILD WHERE Fch = ?");
  ASSERT_EQ(byDay.exec(Date::ymd(2026, 3, 2)), kOk);
  EXPECT_EQ(byDay.i(0), 3);  // rows 1, 29 and 57
  byDay.close();
}

// Inside a load on a schema whose writes stay in their tables, a write
// forgets only the reads that name its table, a read of another table
// leaves the queued rows queued, and a locking read is kept until a write
// to its table or the end of its transaction. A view, which may read any
// table, makes every write forget every read again.
TEST_P(BulkLoad_, AWriteForgetsOnlyTheReadsThatNameItsTable) {
  ddl("CREATE TABLE TOTHER (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10))");
  run("INSERT INTO TOTHER (Cod, Nom) VALUES (?, ?)", 1, "UNO");
  run("INSERT INTO TOTHER (Cod, Nom) VALUES (?, ?)", 2, "DOS");
  ASSERT_EQ(db().commit(), kOk);
  // The name of a row and the statements its read took, plain or locking.
  auto read = [&](const char* id, const char* sql, int cod) {
    const long long before = db().statementCount();
    auto& q = db().stmt(id, sql);
    std::string name = q.exec(cod) == kOk ? q.s(0) : "";
    q.close();
    return std::make_pair(name, db().statementCount() - before);
  };
  auto other = [&](int cod) { return read("B:other", "SELECT Nom FROM TOTHER WHERE Cod = ?", cod); };
  auto lock = [&](int cod) { return read("B:lock", "SELECT Nom FROM TOTHER WHERE Cod = ? FOR UPDATE", cod); };
  {
    BulkLoad load(db(), 100);
    ASSERT_TRUE(load.writesStayInTheirTables());
    ReadOnce once(db());
    EXPECT_EQ(other(1), std::make_pair(std::string("UNO"), 1LL));
    parent(1, "X");
    parent(2, "Y");
    EXPECT_EQ(other(1).second, 0) << "rows queued for another table leave the read kept";
    EXPECT_EQ(other(2), std::make_pair(std::string("DOS"), 1LL)) << "a read of another table sends nothing";
    EXPECT_EQ(count("TPARENT"), 2) << "a read of their table sees the rows queued";
    run("UPDATE TOTHER SET Nom = ? WHERE Cod = ?", "OTRO", 1);
    EXPECT_EQ(other(1), std::make_pair(std::string("OTRO"), 1LL)) << "a write to its table forgets the read";
    EXPECT_EQ(lock(1), std::make_pair(std::string("OTRO"), 1LL));
    // Inside SQLite's write transaction no other station writes; on
    // PostgreSQL another may have changed the row before it was locked.
    EXPECT_EQ(other(1).second, GetParam() == Engine::SQLite ? 0 : 1) << "after a locking read";
    EXPECT_EQ(lock(2), std::make_pair(std::string("DOS"), 1LL));
    EXPECT_EQ(lock(1), std::make_pair(std::string("OTRO"), 0LL)) << "the row stays locked, as it was read";
    run("UPDATE TOTHER SET Nom = ? WHERE Cod = ?", "UNO", 1);
    EXPECT_EQ(lock(1), std::make_pair(std::string("UNO"), 1LL)) << "a write to its table forgets the lock";
    EXPECT_EQ(lock(2).second, 1);
    EXPECT_EQ(other(2).second, 1);
    ASSERT_EQ(db().commit(), kOk);
    EXPECT_EQ(other(2).second, 0) << "a commit keeps the plain reads";
    EXPECT_EQ(lock(2).second, 1) << "and releases the locks and forgets them";
    EXPECT_EQ(other(2).second, 1) << "a lock taken again forgets what it locks";
    db().rollback();
    EXPECT_EQ(other(2).second, 1) << "a rollback forgets the reads";
    EXPECT_EQ(lock(2).second, 1) << "and the locks";
    EXPECT_EQ(lock(2).second, 0);
    load.finish();
  }
  EXPECT_EQ(count("TPARENT"), 2);

  ddl("CREATE VIEW VOTHER AS SELECT Cod, Nom FROM TOTHER");
  ASSERT_EQ(db().commit(), kOk);
  {
    BulkLoad load(db(), 100);
    EXPECT_FALSE(load.writesStayInTheirTables());
    ReadOnce once(db());
    EXPECT_EQ(other(2).second, 1);
    parent(3, "Z");
    EXPECT_EQ(other(2).second, 2) << "with a view any write forgets: the row queued goes first, the read runs";
    load.finish();
  }
}

// Inside a load the commits the procedures ask for are left to it: on
// SQLite all of them, on PostgreSQL all but one in kCommitEvery.
TEST_P(BulkLoad_, TheProceduresCommitsAreLeftToTheLoad) {
  {
    BulkLoad load(db(), 100);
    EXPECT_EQ(db().bulkLoad(), &load);
    run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 1, "X");
    for (long i = 1; i < BulkLoad::kCommitEvery; ++i) ASSERT_EQ(commitWork(db()), kOk);
    EXPECT_TRUE(db().inTransaction());
    ASSERT_EQ(commitWork(db()), kOk);
    EXPECT_EQ(db().inTransaction(), GetParam() == Engine::SQLite);
    load.finish();
  }
  run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 2, "Y");
  ASSERT_EQ(commitWork(db()), kOk);
  EXPECT_FALSE(db().inTransaction()) << "without a load it commits";
  EXPECT_EQ(count("TPARENT"), 2);
}

// A scope that holds every commit: a procedure's own commit inside it
// stores nothing (its work stays pending), work given up stays given up
// for the opener's commit, and the default scope still lets a plain commit
// through.
TEST_P(BulkLoad_, AScopeHoldingEveryCommitLeavesTheCommitToItsOpener) {
  {
    HeldCommits held(db(), HeldCommits::Holds::EveryCommit);
    EXPECT_TRUE(HeldCommits::everyCommit(db()));
    run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 1, "X");
    {
      HeldCommits lines(db());
      ASSERT_EQ(commitWork(db()), kOk);
      EXPECT_TRUE(db().inTransaction()) << "the line's commit held";
    }
    ASSERT_EQ(commitPoint(db()), kOk);
    EXPECT_TRUE(db().inTransaction()) << "nothing stored yet";
  }
  EXPECT_FALSE(HeldCommits::everyCommit(db()));
  ASSERT_EQ(db().commit(), kOk);
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(count("TPARENT"), 1);

  {
    HeldCommits held(db(), HeldCommits::Holds::EveryCommit);
    run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 2, "Y");
    // A row another station holds, waited for in vain: the work is given up.
    nax::testing::FaultPlan plan;
    plan.fail(1, Fault::LockNotGranted);
    db().setStepHook(&plan);
    auto& w = db().stmt("B:held", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)");
    EXPECT_EQ(w.exec(3, "Z"), kLocked);
    db().setStepHook(nullptr);
    ASSERT_TRUE(db().workGivenUp());
    EXPECT_EQ(commitPoint(db()), kLocked);
    EXPECT_TRUE(db().workGivenUp()) << "still given up for the opener";
  }
  EXPECT_EQ(db().commit(), kLocked);
  EXPECT_EQ(count("TPARENT"), 1);

  {
    HeldCommits lines(db());
    run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 4, "W");
    ASSERT_EQ(db().commit(), kOk);
    EXPECT_FALSE(db().inTransaction()) << "the default scope holds only commitWork()";
  }
  EXPECT_EQ(count("TPARENT"), 2);
}

// Inside a held run a step ends at its commit point; a commit there would
// store half of the run, so it is refused as the program fault it is, and
// nothing of the run is stored by it. Outside, the commit stores.
TEST_P(BulkLoad_, ACommitInsideAHeldRunIsRefusedAndStoresNothing) {
  {
    HeldCommits held(db(), HeldCommits::Holds::EveryCommit);
    run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 1, "X");
    EXPECT_THROW((void)db().commit(), std::logic_error);
    EXPECT_TRUE(db().inTransaction()) << "nothing stored";
  }
  db().rollback();
  EXPECT_EQ(count("TPARENT"), 0);
  run("INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?)", 2, "Y");
  ASSERT_EQ(commitPoint(db()), kOk);
  EXPECT_FALSE(db().inTransaction()) << "outside a held run the commit point commits";
  EXPECT_EQ(count("TPARENT"), 1);
}

// A write whose outcome nobody reads is queued inside a load and run at
// once outside one; a row that meets a row of its key is left out, alone
// or among the rows SQLite writes by one statement.
TEST_P(BulkLoad_, AWriteNobodyReadsIsQueuedInsideALoad) {
  auto& put = db().stmt("B:put", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, ?) ON CONFLICT DO NOTHING");
  ASSERT_EQ(put.write(1, "UNO"), kOk);
  ASSERT_EQ(put.write(1, "OTRO"), kOk);
  EXPECT_EQ(count("TPARENT"), 1);
  {
    BulkLoad load(db(), 1000, BulkLoad::Order::ByStatement);
    const long long before = db().statementCount();
    for (int i = 1; i <= 600; ++i) ASSERT_EQ(put.write(i, i == 1 || i == 300 ? "OTRO" : "X"), kOk);
    ASSERT_EQ(put.write(300, "TARDE"), kOk);
    EXPECT_EQ(db().statementCount(), before) << "queued, nothing run";
    EXPECT_EQ(count("TPARENT"), 600);
    load.finish();
  }
  // An update keeps its place among the writes of its table when a batch
  // is written statement by statement: here it comes before the insert of
  // the row it changes.
  {
    BulkLoad load(db(), 1000, BulkLoad::Order::ByStatement);
    auto& rename = db().stmt("B:rename", "UPDATE TPARENT SET Nom = ? WHERE Cod = ?");
    ASSERT_EQ(rename.write("DOS", 2), kOk);
    ASSERT_EQ(put.write(601, "NUEVO"), kOk);
    ASSERT_EQ(rename.write("NOMBRADO", 601), kOk);
    load.finish();
  }
  auto& q = db().stmt("B:names", "SELECT Cod, Nom FROM TPARENT WHERE Cod IN (1, 2, 300, 601) ORDER BY Cod");
  std::vector<std::pair<long long, std::string>> names;
  for (int rc = q.exec(); rc == kOk; rc = q.next()) names.emplace_back(q.i(0), q.s(1));
  using P = std::pair<long long, std::string>;
  EXPECT_EQ(names, (std::vector<P>{P{1, "UNO"}, P{2, "DOS"}, P{300, "OTRO"}, P{601, "NOMBRADO"}}));
}

TEST(BulkLoadTable, IsTheTableTheStatementWrites) {
  struct Case { const char* sql; const char* table; };
  for (const Case& c : {Case{"INSERT INTO DEUDOR (Nro_deudor) VALUES (?)", "DEUDOR"},
                        Case{"insert into VENCIM(DocuTip) values (?)", "VENCIM"},
                        Case{"UPDATE  HABILI SET HabiDes = ?", "HABILI"},
                        Case{"DELETE FROM CIEFCH WHERE CierCod = ?", "CIEFCH"}})
    EXPECT_EQ(tableOf(c.sql), c.table) << c.sql;
}

// The table whose reads a write or a locking read makes stale: "" wherever
// the statement could reach further, so that every read is forgotten.
TEST(BulkLoadTable, WrittenTableIsFoundOnlyWhereItIsPlain) {
  struct Case { const char* sql; const char* table; };
  for (const Case& c : {Case{"INSERT INTO DEUDOR (Nro_deudor) VALUES (?)", "DEUDOR"},
                        Case{"insert into vencim(DocuTip) values (?)", "VENCIM"},
                        Case{"UPDATE HABILI SET HabiDes = ? WHERE HabiCod IN (SELECT HabiCod FROM X)", "HABILI"},
                        Case{"DELETE FROM CIEFCH WHERE CierCod = ?", "CIEFCH"},
                        Case{"SELECT Nom FROM PRODUC WHERE Cod_prod = ? FOR UPDATE", "PRODUC"},
                        Case{"SELECT P.Nom FROM PRODUC P WHERE P.Cod = ? FOR UPDATE", "PRODUC"},
                        Case{"SELECT (SELECT MAX(A) FROM OTRA), 'FROM X' FROM LOTES FOR UPDATE", "LOTES"},
                        Case{"SELECT A FROM LOTES", "LOTES"},
                        Case{"SELECT A FROM LOTES L, PRODUC P WHERE L.C = P.C FOR UPDATE", ""},
                        Case{"SELECT A FROM LOTES L JOIN PRODUC P ON L.C = P.C FOR UPDATE", ""},
                        Case{"SELECT A FROM LOTES LEFT JOIN PRODUC P ON 1 = 1", ""},
                        Case{"SELECT A FROM main.LOTES", ""},
                        Case{"INSERT OR REPLACE INTO DEUDOR VALUES (?)", ""},
                        Case{"INSERT INTO main.DEUDOR VALUES (?)", ""},
                        Case{"INSERT INTO \"DEUDOR\" VALUES (?)", ""},
                        Case{"WITH x AS (SELECT 1) DELETE FROM DEUDOR", ""},
                        Case{"CREATE TABLE T (A INTEGER)", ""}})
    EXPECT_EQ(writtenTable(c.sql), c.table) << c.sql;
  EXPECT_EQ(namesIn("SELECT p.Nom, 'x' FROM produc p WHERE Cod = 12 AND Cod = ?"),
            (std::vector<std::string>{"SELECT", "P", "NOM", "X", "FROM", "PRODUC", "WHERE", "COD", "AND"}));
}

NAX_DB_TEST_SUITE(BulkLoad_);

}  // namespace
