// The size a DECIMAL(p,s) column is declared with, as the engine holds it:
// the entry fields take their limits from it, so a size read wrong lets a
// value through that the write then refuses and the program ends on.
#include "platform/db/column_size.h"

#include <gtest/gtest.h>

#include "platform/db/tests/parent_child_tables.h"

namespace nax::db {
namespace {

using namespace nax::db::testing;

class ColumnSize : public ParentChildTest {};

TEST_P(ColumnSize, ReadsTheDeclaredSizeOfEveryAmountColumn) {
  // A column added later keeps its size as well.
  ddl("ALTER TABLE TCHILD ADD COLUMN Canti DECIMAL(11,3)");
  struct Case {
    const char *table, *column;
    int precision, scale;  // 0, 0: none
  } cases[] = {
      {"TCHILD", "Imp", 12, 2},   {"TCHILD", "Tasa", 13, 4}, {"TCHILD", "Prod", 15, 0},
      {"TCHILD", "Canti", 11, 3}, {"tchild", "CANTI", 11, 3},
      // An integer, a text, a column or table that is not there.
      {"TCHILD", "Cod", 0, 0},    {"TPARENT", "Nom", 0, 0},  {"TCHILD", "Impo", 0, 0},
      {"TCHILD", "Im", 0, 0},     {"TNADA", "Imp", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    const std::optional<DecimalSize> size = decimalSizeOf(db(), c.table, c.column);
    if (c.precision == 0) {
      EXPECT_FALSE(size.has_value());
      continue;
    }
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->precision, c.precision);
    EXPECT_EQ(size->scale, c.scale);
    EXPECT_EQ(size->integerDigits(), c.precision - c.scale);
  }
}

NAX_DB_TEST_SUITE(ColumnSize);

}  // namespace
}  // namespace nax::db
