// The data layer's result codes and transaction rules, on both engines,
// each from a real cause.
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::db;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class Connection_ : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ASSERT_EQ(db().execDirect("CREATE TABLE TPARENT (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10))"), kOk);
    ASSERT_EQ(db().execDirect("CREATE TABLE TCHILD (Cod INTEGER NOT NULL PRIMARY KEY, "
                              "Par INTEGER REFERENCES TPARENT (Cod), Imp DECIMAL(12,2), "
                              "Tasa DECIMAL(13,4), Prod DECIMAL(15,0), Fch DATE, Xml TEXT)"),
              kOk);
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

NAX_DB_TEST_SUITE(Connection_);

}  // namespace
