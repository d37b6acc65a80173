// Schema files apply in name order, once each, and a failing file leaves
// nothing half-made.
#include "platform/db/schema.h"

#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"

using namespace nax::db;

namespace {

// Checks statement splitting on plain text, then runs applySchema through the DbTest fixture. Its
// result lists the files newly applied by that call, so repeating the same list returns nothing
// and adding one file returns that file alone. The fixture class starts without the program's
// schema, so the cases create their own tables.
TEST(SchemaSplit, SplitsAtSemicolonsOutsideQuotesAndComments) {
  auto v = splitStatements("CREATE TABLE A (x CHAR(1) DEFAULT ';');\n-- a comment; here\nCREATE INDEX i ON A (x);\n\n");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], "CREATE TABLE A (x CHAR(1) DEFAULT ';')");
  EXPECT_EQ(v[1], "CREATE INDEX i ON A (x)");
}

class Schema_ : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
};

TEST_P(Schema_, AppliesEachFileOnceInOrder) {
  // Listed out of order on purpose: the index in 0002 needs the table from 0001, so applying in
  // list order would fail.
  std::vector<SchemaFile> files = {
      {"0002_b.sql", "CREATE INDEX ta_x ON TA (x);"},
      {"0001_a.sql", "CREATE TABLE TA (x INTEGER);"},
  };
  EXPECT_EQ(applySchema(db(), files), (std::vector<std::string>{"0001_a.sql", "0002_b.sql"}));
  EXPECT_TRUE(applySchema(db(), files).empty());
  files.push_back({"0003_c.sql", "CREATE TABLE TC (y INTEGER);"});
  EXPECT_EQ(applySchema(db(), files), (std::vector<std::string>{"0003_c.sql"}));
}

TEST_P(Schema_, AFailingFileIsUndoneAndNamed) {
  // The second CREATE repeats the name TB, so the file fails after its first statement has run.
  std::vector<SchemaFile> files = {{"0001_bad.sql", "CREATE TABLE TB (x INTEGER); CREATE TABLE TB (y INTEGER);"}};
  try {
    applySchema(db(), files);
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("0001_bad.sql"), std::string::npos);
  }
  EXPECT_EQ(db().stmt("S001", "SELECT x FROM TB").tryExec(), kNoTable);
}

// The program's own schema applies on both engines.
TEST_P(Schema_, TheProgramSchemaApplies) {
  auto done = applySchema(db(), registered_schema());
  EXPECT_EQ(done.size(), registered_schema().size());
}

NAX_DB_TEST_SUITE(Schema_);

}  // namespace
