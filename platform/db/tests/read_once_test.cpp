// A computation's reads run once: inside the scope a plain query asked
// again with the same parameters does not run again, and any change the
// connection makes is read afresh. Both engines.
#include "platform/db/read_once.h"

#include <gtest/gtest.h>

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

NAX_DB_TEST_SUITE(ReadOnce_);

}  // namespace
