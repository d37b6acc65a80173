// The SQL each engine runs: placeholders and FOR UPDATE, never inside quotes.
#include "platform/db/dialect.h"

#include <gtest/gtest.h>

using nax::db::Engine;
using nax::db::exactArithmetic;
using nax::db::sqliteDdl;
using nax::db::StatementKind;
using nax::db::translateSql;

// Checks the SQL text produced for PostgreSQL and SQLite by passing literal statements to the
// translation functions and comparing the complete result, so blanks, quoting and letter case in
// the generated SQL count as behaviour. No database is opened and the tests share no state, so
// they can run in any order. Statements go through translateSql, which on SQLite also applies the
// rewriting that exactArithmetic does alone. Schema text takes two separate routes: translateDdl
// for collations and sqliteDdl for declared sizes. Changing one generated fragment therefore
// usually means changing several expected strings.
TEST(Dialect, TranslatesPlaceholdersAndLocks) {
  // One kind serves both engines, because what a statement is must not depend on where it runs.
  struct Case { const char* in; const char* pg; const char* lite; StatementKind kind; };
  // Only real placeholders are numbered. In 'it''s ?' the doubled quote does not end the literal,
  // so its question mark stays and the one after y becomes $1. In the UPDATE, the question mark
  // after the dashes belongs to a comment that ends at the newline, so b gets $2, not $3. The
  // column list after FOR UPDATE OF is dropped whatever its case or blanks.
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
    // SQLite's text has lost its FOR UPDATE and reads like a plain SELECT, so the kind must come
    // from the incoming statement; taken from the translated text, Lock would turn into Read.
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
  // The keyword pair is matched in either case and across several blanks, and is written back as
  // COLLATE "C" with one blank. The same words inside a quoted default are data and stay, and so
  // does a column whose name merely begins with binary.
  for (const Case& c : {
           Case{"CREATE TABLE T (k CHAR(20) COLLATE BINARY, n INTEGER)",
                "CREATE TABLE T (k CHAR(20) COLLATE \"C\", n INTEGER)"},
           Case{"CREATE TABLE T (k CHAR(20) collate  binary)", "CREATE TABLE T (k CHAR(20) COLLATE \"C\")"},
           Case{"CREATE TABLE T (k CHAR(20) DEFAULT 'COLLATE BINARY')",
                "CREATE TABLE T (k CHAR(20) DEFAULT 'COLLATE BINARY')"},
           Case{"CREATE TABLE T (binary_x INTEGER)", "CREATE TABLE T (binary_x INTEGER)"},
       }) {
    EXPECT_EQ(nax::db::translateDdl(c.in, Engine::PostgreSQL), c.pg) << c.in;
    // SQLite has BINARY built in, so the input itself is the expected text. CHAR(20) also gains no
    // length check here; that is added by sqliteDdl.
    EXPECT_EQ(nax::db::translateDdl(c.in, Engine::SQLite), c.in) << c.in;
  }
}

// On SQLite "+", "-", SUM and TOTAL run exactly: each becomes the layer's
// decimal function, its operands taken as the engine would group them;
// signs, quoted text and other operators stay as they are.
TEST(Dialect, SqliteArithmeticBecomesExact) {
  // These helpers build expected text and can be nested, as the rewriting does. A function's
  // result has no collation of its own in SQLite, so each call names NAXDEC again.
  auto add = [](const std::string& a, const std::string& b) {
    return "(nax_add(" + a + ", " + b + ") COLLATE NAXDEC)";
  };
  // Operand order and grouping matter: with a = 10, b = 3 and c = 2, a - b - c is 5 when grouped
  // from the left and 9 when grouped from the right.
  auto sub = [](const std::string& a, const std::string& b) {
    return "(nax_sub(" + a + ", " + b + ") COLLATE NAXDEC)";
  };
  auto sum = [](const std::string& a) { return "(nax_sum(" + a + ") COLLATE NAXDEC)"; };
  // The expected texts are joined at run time, so the case owns them as strings; a pointer into a
  // joined temporary would dangle.
  struct Case { std::string in, out; };
  // A comparison with a rewritten side becomes nax_cmp(left, right) compared with 0 under the same
  // operator, so SUM(a) >= ? turns into nax_cmp(..., ?) >= 0; comparisons such as c = -1 stay.
  // Multiplication binds tighter, so 2 * b is one operand. Placeholders keep their number and
  // order, so parameters still bind to the same positions.
  for (const Case& c : {
           Case{"UPDATE DEUDOR SET DeudWindow = DeudWindow + ?, DeudWindMN = ? WHERE Nro_deudor = ?",
                "UPDATE DEUDOR SET DeudWindow = " + add("DeudWindow", "?") + ", DeudWindMN = ? WHERE Nro_deudor = ?"},
           Case{"UPDATE V SET M = COALESCE(M, 0) + ?, P = COALESCE(P, 0) - ? WHERE K = ?",
                "UPDATE V SET M = " + add("COALESCE(M, 0)", "?") + ", P = " + sub("COALESCE(P, 0)", "?") +
                    " WHERE K = ?"},
           Case{"SELECT a - b - c FROM T", "SELECT " + sub(sub("a", "b"), "c") + " FROM T"},
           Case{"SELECT T.a + 2 * b FROM T", "SELECT " + add("T.a", "2 * b") + " FROM T"},
           Case{"SELECT x FROM T WHERE a - b > 0 AND c = -1", "SELECT x FROM T WHERE nax_cmp(" + sub("a", "b") +
                                                                 ", 0) > 0 AND c = -1"},
           Case{"SELECT k FROM T GROUP BY k HAVING SUM(a) >= ? OR 0 <> SUM(b)",
                "SELECT k FROM T GROUP BY k HAVING nax_cmp(" + sum("a") + ", ?) >= 0 OR nax_cmp(0, " + sum("b") +
                    ") <> 0"},
           Case{"SELECT SUM(Imp), total(Imp), COUNT(*) FROM T", "SELECT " + sum("Imp") +
                                                                    ", (nax_total(Imp) COLLATE NAXDEC), COUNT(*) FROM T"},
           Case{"SELECT COALESCE(SUM(a - b), 0) FROM T", "SELECT COALESCE(" + sum(sub("a", "b")) + ", 0) FROM T"},
           Case{"SELECT (a + b) * 2 FROM T", "SELECT (" + add("a", "b") + ") * 2 FROM T"},
           Case{"SELECT 'a + b', x || '-' || y FROM T -- a - b", "SELECT 'a + b', x || '-' || y FROM T -- a - b"},
           Case{"SELECT CASE WHEN a > 0 THEN a + 1 ELSE -a END FROM T",
                "SELECT CASE WHEN a > 0 THEN " + add("a", "1") + " ELSE -a END FROM T"},
           Case{"SELECT CAST(? AS INTEGER) + 1", "SELECT " + add("CAST(? AS INTEGER)", "1")},
       }) {
    EXPECT_EQ(exactArithmetic(c.in), c.out) << c.in;
  }
  // PostgreSQL computes exactly itself.
  EXPECT_EQ(translateSql("UPDATE T SET a = a + ? WHERE k = ?", Engine::PostgreSQL).sql,
            "UPDATE T SET a = a + $1 WHERE k = $2");
  // The same input as for PostgreSQL above: here the sum is rewritten and the question marks stay,
  // as SQLite binds them directly.
  EXPECT_EQ(translateSql("UPDATE T SET a = a + ? WHERE k = ?", Engine::SQLite).sql,
            "UPDATE T SET a = " + add("a", "?") + " WHERE k = ?");
}

// SQLite's tables keep their declared sizes: decimals as exact text with
// their digits checked, char(n) lengths checked, everything else as it is.
TEST(Dialect, SqliteTablesKeepTheirDeclaredSizes) {
  // The input mixes forms on purpose: a blank inside DECIMAL(12, 2), commas inside types that do
  // not separate columns, and a closing PRIMARY KEY entry that is not a column.
  const std::string ddl = sqliteDdl(
      "CREATE TABLE IF NOT EXISTS DEUDOR (Nro INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10) NOT NULL, "
      "Cred DECIMAL(12, 2) DEFAULT 0, Fch DATE, Tasa DECIMAL(5,3), PRIMARY KEY (Nro))");
  // The result is several statements in one string, the last without a semicolon. The trigger
  // bodies contain semicolons too, so it cannot be split at every one. SQLite evaluates the CHECK
  // before an AFTER trigger runs, so nax_decimal_fits sees the value before it is rounded. IF NOT
  // EXISTS carries over to the triggers.
  EXPECT_EQ(ddl,
            "CREATE TABLE IF NOT EXISTS DEUDOR (Nro INTEGER NOT NULL PRIMARY KEY, "
            "Nom CHAR(10) CONSTRAINT \"Nom CHAR(10)\" CHECK (length(Nom) <= 10) NOT NULL, "
            "Cred TEXT COLLATE NAXDEC CONSTRAINT \"Cred DECIMAL(12,2)\" CHECK (nax_decimal_fits(Cred, 12, 2)) DEFAULT 0, "
            "Fch DATE, Tasa TEXT COLLATE NAXDEC CONSTRAINT \"Tasa DECIMAL(5,3)\" CHECK (nax_decimal_fits(Tasa, 5, 3)), "
            "PRIMARY KEY (Nro));\n"
            "CREATE TRIGGER IF NOT EXISTS \"DEUDOR_round_INSERT\" AFTER INSERT ON DEUDOR WHEN "
            "nax_decimal_excess(NEW.Cred, 2) OR nax_decimal_excess(NEW.Tasa, 3) BEGIN UPDATE DEUDOR SET "
            "Cred = nax_decimal_round(Cred, 2), Tasa = nax_decimal_round(Tasa, 3) WHERE rowid = NEW.rowid; END;\n"
            "CREATE TRIGGER IF NOT EXISTS \"DEUDOR_round_UPDATE\" AFTER UPDATE ON DEUDOR WHEN "
            "nax_decimal_excess(NEW.Cred, 2) OR nax_decimal_excess(NEW.Tasa, 3) BEGIN UPDATE DEUDOR SET "
            "Cred = nax_decimal_round(Cred, 2), Tasa = nax_decimal_round(Tasa, 3) WHERE rowid = NEW.rowid; END");
  // A column added later keeps its size the same way, with triggers of its own.
  EXPECT_EQ(sqliteDdl("ALTER TABLE DEUDOR ADD COLUMN Tasa DECIMAL(5,3) DEFAULT 0;"),
            "ALTER TABLE DEUDOR ADD COLUMN Tasa TEXT COLLATE NAXDEC CONSTRAINT \"Tasa DECIMAL(5,3)\" CHECK "
            "(nax_decimal_fits(Tasa, 5, 3)) DEFAULT 0;\n"
            "CREATE TRIGGER \"DEUDOR_round_Tasa_INSERT\" AFTER INSERT ON DEUDOR WHEN nax_decimal_excess(NEW.Tasa, 3) "
            "BEGIN UPDATE DEUDOR SET Tasa = nax_decimal_round(Tasa, 3) WHERE rowid = NEW.rowid; END;\n"
            "CREATE TRIGGER \"DEUDOR_round_Tasa_UPDATE\" AFTER UPDATE ON DEUDOR WHEN nax_decimal_excess(NEW.Tasa, 3) "
            "BEGIN UPDATE DEUDOR SET Tasa = nax_decimal_round(Tasa, 3) WHERE rowid = NEW.rowid; END");
  // ADD works without the word COLUMN. A CHAR column needs only its check, so no trigger follows:
  // five characters pass and six are refused.
  EXPECT_EQ(sqliteDdl("ALTER TABLE T ADD Nom CHAR(5)"),
            "ALTER TABLE T ADD Nom CHAR(5) CONSTRAINT \"Nom CHAR(5)\" CHECK (length(Nom) <= 5)");
  EXPECT_EQ(sqliteDdl("ALTER TABLE T RENAME TO U"), "ALTER TABLE T RENAME TO U");
  // The parentheses of an index list columns without declaring them, so nothing is added.
  EXPECT_EQ(sqliteDdl("CREATE INDEX I1 ON T (a)"), "CREATE INDEX I1 ON T (a)");
  // With no sized column there is neither a check nor a trigger, and the text comes back as it
  // was.
  EXPECT_EQ(sqliteDdl("CREATE TABLE T (a INTEGER, b TEXT)"), "CREATE TABLE T (a INTEGER, b TEXT)");
}

// A column added to a standing table keeps its declared size as a column
// of the table's creation does; without it a decimal would take SQLite's
// numeric affinity and be stored as binary floating point.
TEST(Dialect, SqliteAddedColumnsKeepTheirDeclaredSizes) {
  // The trigger names include the column because trigger names must be unique within an SQLite
  // schema: a second added decimal, or the table's own pair from its creation, would otherwise
  // collide. The scale 4 appears in the check, the WHEN condition and the rounding, and must agree
  // in all three.
  EXPECT_EQ(sqliteDdl("ALTER TABLE PRODUC ADD COLUMN Peso DECIMAL(11,4)"),
            "ALTER TABLE PRODUC ADD COLUMN Peso TEXT COLLATE NAXDEC CONSTRAINT \"Peso DECIMAL(11,4)\" CHECK "
            "(nax_decimal_fits(Peso, 11, 4));\n"
            "CREATE TRIGGER \"PRODUC_round_Peso_INSERT\" AFTER INSERT ON PRODUC WHEN nax_decimal_excess(NEW.Peso, 4) "
            "BEGIN UPDATE PRODUC SET Peso = nax_decimal_round(Peso, 4) WHERE rowid = NEW.rowid; END;\n"
            "CREATE TRIGGER \"PRODUC_round_Peso_UPDATE\" AFTER UPDATE ON PRODUC WHEN nax_decimal_excess(NEW.Peso, 4) "
            "BEGIN UPDATE PRODUC SET Peso = nax_decimal_round(Peso, 4) WHERE rowid = NEW.rowid; END");
  // The closing semicolon is dropped here. Rows already in the table hold NULL in the new column;
  // length(NULL) is NULL, which SQLite counts as a passed CHECK.
  EXPECT_EQ(sqliteDdl("ALTER TABLE PRODUC ADD Abr CHAR(10);"),
            "ALTER TABLE PRODUC ADD Abr CHAR(10) CONSTRAINT \"Abr CHAR(10)\" CHECK (length(Abr) <= 10)");
  EXPECT_EQ(sqliteDdl("ALTER TABLE PRODUC ADD COLUMN Nro INTEGER"), "ALTER TABLE PRODUC ADD COLUMN Nro INTEGER");
  EXPECT_EQ(sqliteDdl("ALTER TABLE PRODUC RENAME TO P2"), "ALTER TABLE PRODUC RENAME TO P2");
}
