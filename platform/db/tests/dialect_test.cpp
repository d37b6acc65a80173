// The SQL each engine runs: placeholders and FOR UPDATE, never inside quotes.
#include "platform/db/dialect.h"

#include <gtest/gtest.h>

using nax::db::Engine;
using nax::db::StatementKind;
using nax::db::translateSql;

TEST(Dialect, TranslatesPlaceholdersAndLocks) {
  struct Case { const char* in; const char* pg; const char* lite; StatementKind kind; };
  for (auto c : {
           Case{"SELECT a FROM T WHERE b = ? AND c = ?", "SELECT a FROM T WHERE b = $1 AND c = $2",
                "SELECT a FROM T WHERE b = ? AND c = ?", StatementKind::Read},
           Case{"SELECT '?' FROM T WHERE x = ?", "SELECT '?' FROM T WHERE x = $1",
                "SELECT '?' FROM T WHERE x = ?", StatementKind::Read},
           Case{"SELECT 'it''s ?', x FROM T WHERE y = ?", "SELECT 'it''s ?', x FROM T WHERE y = $1",
                "SELECT 'it''s ?', x FROM T WHERE y = ?", StatementKind::Read},
           Case{"SELECT x FROM LOGIN WHERE k = ? FOR UPDATE OF WkstUsua",
                "SELECT x FROM LOGIN WHERE k = $1 FOR UPDATE NOWAIT",
                "SELECT x FROM LOGIN WHERE k = ?", StatementKind::Lock},
           Case{"SELECT x FROM LOGIN WHERE k = ? for update of WkstDTip, WkstDNro , WksSeNr",
                "SELECT x FROM LOGIN WHERE k = $1 FOR UPDATE NOWAIT",
                "SELECT x FROM LOGIN WHERE k = ?", StatementKind::Lock},
           Case{"SELECT x FROM T FOR UPDATE", "SELECT x FROM T FOR UPDATE NOWAIT", "SELECT x FROM T",
                StatementKind::Lock},
           Case{"UPDATE T SET a = ? -- why?\n WHERE b = ?", "UPDATE T SET a = $1 -- why?\n WHERE b = $2",
                "UPDATE T SET a = ? -- why?\n WHERE b = ?", StatementKind::Write},
           Case{"insert into T values (?)", "insert into T values ($1)", "insert into T values (?)",
                StatementKind::Write},
           Case{"CREATE TABLE T (a INTEGER)", "CREATE TABLE T (a INTEGER)", "CREATE TABLE T (a INTEGER)",
                StatementKind::Other},
       }) {
    auto pg = translateSql(c.in, Engine::PostgreSQL);
    auto lite = translateSql(c.in, Engine::SQLite);
    EXPECT_EQ(pg.sql, c.pg) << c.in;
    EXPECT_EQ(lite.sql, c.lite) << c.in;
    EXPECT_EQ(pg.kind, c.kind) << c.in;
    EXPECT_EQ(lite.kind, c.kind) << c.in;
  }
}

// A byte-ordered column: SQLite's own "COLLATE BINARY" is PostgreSQL's "C"
// collation, so order keys with leading blanks sort the same on both
// engines whatever collation the server was created with.
TEST(Dialect, BinaryCollationInSchemaFilesIsTheCCollationOnPostgres) {
  struct Case {
    const char* in;
    const char* pg;
  };
  for (const Case& c : {
           Case{"CREATE TABLE T (k CHAR(20) COLLATE BINARY, n INTEGER)",
                "CREATE TABLE T (k CHAR(20) COLLATE \"C\", n INTEGER)"},
           Case{"CREATE TABLE T (k CHAR(20) collate  binary)", "CREATE TABLE T (k CHAR(20) COLLATE \"C\")"},
           Case{"CREATE TABLE T (k CHAR(20) DEFAULT 'COLLATE BINARY')",
                "CREATE TABLE T (k CHAR(20) DEFAULT 'COLLATE BINARY')"},
           Case{"CREATE TABLE T (binary_x INTEGER)", "CREATE TABLE T (binary_x INTEGER)"},
       }) {
    EXPECT_EQ(nax::db::translateDdl(c.in, Engine::PostgreSQL), c.pg) << c.in;
    EXPECT_EQ(nax::db::translateDdl(c.in, Engine::SQLite), c.in) << c.in;
  }
}
