// Whole tables read for the browse window and the template editor, on both
// engines: names in table order, rows in the order asked, and names that
// are not plain never reach the database.
#include "kernel/table_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/testing/db_fixture.h"

namespace {

class TableReader : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST_P(TableReader, ReadsEveryRowWithItsColumnNames) {
  ASSERT_EQ(db().execDirect("CREATE TABLE FMTDIC (codigo INTEGER, Descrip CHAR(20), Tipo CHAR(1), Largo INTEGER)"),
            nax::db::kOk);
  auto& ins = db().stmt("test:ins", "INSERT INTO FMTDIC (codigo, Descrip, Tipo, Largo) VALUES (?, ?, ?, ?)");
  ASSERT_EQ(ins.exec(20, "Nombre del cliente", "C", 30), nax::db::kOk);
  ASSERT_EQ(ins.exec(7, "Total", "N", 3), nax::db::kOk);
  ASSERT_EQ(ins.exec(11, "Fecha", "D", 10), nax::db::kOk);
  db().commit();

  nax::TableRows t;
  ASSERT_TRUE(nax::readTable("FMTDIC", "codigo", t));
  ASSERT_EQ(t.columns.size(), 4u);
  EXPECT_EQ(lower(t.columns[0]), "codigo");
  EXPECT_EQ(lower(t.columns[3]), "largo");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0][0], "7");
  EXPECT_EQ(t.rows[1][1], "Fecha");
  EXPECT_EQ(t.rows[2][3], "30");

  EXPECT_FALSE(nax::readTable("NOEXISTE", "", t));
  for (const char* bad : {"FMTDIC; DROP TABLE FMTDIC", "FMTDIC--", "", "1T", "a b"})
    EXPECT_FALSE(nax::readTable(bad, "", t)) << bad;
  EXPECT_FALSE(nax::readTable("FMTDIC", "codigo desc; --", t));
  ASSERT_TRUE(nax::readTable("FMTDIC", "", t));  // still there
  EXPECT_EQ(t.rows.size(), 3u);
}

NAX_DB_TEST_SUITE(TableReader);

}  // namespace
