// A value the readers refuse names the row a person can mend: the table,
// the row's key (its key columns where the query read them, else what the
// query chose the row by) and the field, with the value as stored. The
// terminal once died on such a row with no word of which one it was.
#include "platform/db/value_refusal.h"

#include <gtest/gtest.h>

#include "platform/db/tests/parent_child_tables.h"

namespace nax::db {
namespace {

using namespace nax::db::testing;

class ValueRefusal : public ParentChildTest {
 protected:
  void SetUp() override {
    ParentChildTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ddl("CREATE TABLE TMEMBER (Tip CHAR(7) NOT NULL, Nro INTEGER NOT NULL, Ruc CHAR(20), Habi INTEGER, "
        "Adeuda DECIMAL(12,2), PRIMARY KEY (Tip, Nro))");
  }
};

TEST_P(ValueRefusal, NamesTheTableTheRowsKeyAndTheField) {
  struct Case {
    const char* name;
    Engine only;  // the one engine whose column holds it
    const char* column;
    Value stored;
    const char* query;
    const char* reads;  // "num", "i" or "d", on column 2
    const char *key, *field, *value, *reason;
  } cases[] = {
      {"an integer past an int", Engine::SQLite, "Habi", 3000000000LL,
       "SELECT R.Tip, R.Nro, R.Habi FROM TMEMBER R WHERE R.Ruc = ?", "num", "Tip = FCCRTA, Nro = 7", "Habi",
       "3000000000", "no cabe en un número entero"},
      {"letters in an integer column", Engine::SQLite, "Habi", std::string("A1"),
       "SELECT Ruc, Tip, Habi FROM TMEMBER WHERE Ruc = ? ORDER BY Nro", "i", "Ruc = 1234567", "Habi", "A1",
       "no es un número"},
      {"NaN in an amount", Engine::PostgreSQL, "Adeuda", std::string("NaN"),
       "SELECT M.Nro, P.Nom, M.Adeuda, M.Tip FROM TMEMBER M LEFT JOIN TPARENT P ON P.Cod = M.Nro "
       "WHERE M.Ruc = ? AND M.Nro > ?",
       "d", "Tip = FCCRTA, Nro = 7", "Adeuda", "NaN", "no es un número"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (GetParam() != c.only) continue;
    auto& clear = db().stmt("T:clear", "DELETE FROM TMEMBER");
    ASSERT_EQ(clear.exec(), kOk);
    auto& ins = db().stmt(std::string("T:ins/") + c.column,
                          std::string("INSERT INTO TMEMBER (Tip, Nro, Ruc, ") + c.column + ") VALUES (?, ?, ?, ?)");
    ASSERT_EQ(ins.exec("FCCRTA ", 7, "1234567", c.stored), kOk);
    auto& q = db().stmt("T:q/" + std::to_string(++n), c.query);
    ASSERT_EQ(std::string(c.query).find("Nro > ?") != std::string::npos ? q.exec("1234567", 0) : q.exec("1234567"),
              kOk);
    try {
      const std::string reads = c.reads;
      if (reads == "num") (void)q.num(2);
      else if (reads == "i") (void)q.i(2);
      else (void)q.d(2);
      ADD_FAILURE() << "the value was read";
    } catch (const ValueRefused& e) {
      EXPECT_EQ(e.table(), "TMEMBER");
      EXPECT_EQ(e.key(), c.key);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_EQ(e.value(), c.value);
      EXPECT_EQ(e.text(), std::string("El registro de TMEMBER con ") + c.key + " guarda en " + c.field + " '" +
                              c.value + "', que " + c.reason + ". No se puede mostrar ni usar ese registro: " +
                              "corrija el valor de " + c.field + ".");
      // The technician's account still names the statement.
      EXPECT_NE(std::string(e.what()).find("T:q/"), std::string::npos) << e.what();
    }
    q.close();
    // The statement and the connection go on after a refusal.
    auto& again = db().stmt("T:again", "SELECT Nro FROM TMEMBER WHERE Tip = ?");
    ASSERT_EQ(again.exec("FCCRTA"), kOk);
    EXPECT_EQ(again.num(0), 7);
  }
}

// The names come from the query's text: its select list, the tables and
// aliases after FROM, and the columns set equal to a parameter in WHERE.
TEST(QueryColumns, ReadsTheSelectListTablesAndWhereKeys) {
  const QueryColumns q = queryColumns(
      "SELECT D.Nro_deudor, (SELECT MAX(X) FROM OTHER O WHERE O.A = ?) AS Top, H.HabiDes, Cod, COUNT(*) "
      "FROM DEUDOR D LEFT JOIN HABILI AS H ON H.HabiCod = D.HabiCod, PLAIN "
      "WHERE D.Ruc_deudor = ? AND D.CateTip <> ? AND H.HabiCod = ? ORDER BY 1");
  ASSERT_EQ(q.items.size(), 5u);
  EXPECT_EQ(q.items[0].column, "Nro_deudor");
  EXPECT_EQ(q.items[0].table, "DEUDOR");
  EXPECT_EQ(q.items[2].column, "HabiDes");
  EXPECT_EQ(q.items[2].table, "HABILI");
  EXPECT_EQ(q.items[3].table, "") << "a bare column among three tables";
  EXPECT_EQ(q.items[4].column, "COUNT(*)");
  ASSERT_EQ(q.where.size(), 2u);
  EXPECT_EQ(q.where[0].column, "Ruc_deudor");
  EXPECT_EQ(q.where[0].parameter, 1u);
  EXPECT_EQ(q.where[1].column, "HabiCod");
  EXPECT_EQ(q.where[1].parameter, 3u);
}

NAX_DB_TEST_SUITE(ValueRefusal);

}  // namespace
}  // namespace nax::db
