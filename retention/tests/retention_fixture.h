// The database fixture of the retention tests: the whole schema on both
// engines, the station's clock fixed on a weekday of June 2024, and small
// readers of the instalment list.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "retention/instalment_list.h"
#include "road/testing/fixtures.h"

namespace nax::retention::testing {

inline const Date kToday = Date::ymd(2024, 6, 14);

class RetentionTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Clock::setFixed(DateTime{kToday, 10, 30, 0, 0, -180});
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  void commit() { ASSERT_EQ(db().commit(), db::kOk); }
};

// One row of a list as the tests compare it.
struct ListRow {
  std::string docType;
  int docNumber;
  std::string type;
  Date due;
  Decimal amount, paid;
};
inline ListRow listRow(const array& list, int i) {
  return {list.getText(i, col::DocType), static_cast<int>(list.getInt(i, col::DocNumber)),
          list.getText(i, col::InstType), list.getDate(i, col::DueDate), list.getDecimal(i, col::Amount),
          list.getDecimal(i, col::Paid)};
}

}  // namespace nax::retention::testing
