// The database fixture of the retention tests: the whole schema on both
// engines, the station's clock fixed on a weekday of June 2024, the
// retention's links put back after each case, one member on a fresh
// habilitation for the cases that want it, and small writers and readers
// of VENCIM rows and of the instalment list.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "retention/instalment_list.h"
#include "retention/retention_links.h"
#include "road/testing/fixtures.h"

namespace nax::retention::testing {

inline const Date kToday = Date::ymd(2024, 6, 14);

inline Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

class RetentionTest : public nax::testing::DbTest {
 protected:
  // The retention's links as each case sets them, empty otherwise.
  nax::testing::ScopedLinks<RetentionLinks> links_{retentionLinks()};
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

// The same with one member on a fresh habilitation, for the cases about
// one account's debts.
class RetentionMemberTest : public RetentionTest {
 protected:
  void SetUp() override {
    RetentionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    habi_ = road::makeHabilitation(db());
    account_ = road::makeMember(db(), {.habilitation = habi_});
  }
  int habi_ = 0, account_ = 0;
};

// A VENCIM row written as it stands; `aso` empty: the row's own document.
inline void vencim(db::Connection& db, const road::DocKey& doc, const Date& due, const std::string& type,
                   const Decimal& amount, const Decimal& paid, const road::DocKey& aso = {}) {
  road::Vencim v{.DocuTip = doc.type, .DocuNro = doc.number, .DocuFchVto = due,
                 .DocuAsoTip = aso.type.empty() ? doc.type : aso.type,
                 .DocuAsoNro = aso.type.empty() ? doc.number : aso.number, .VencTipo = type, .DocuMonto = amount,
                 .DocuPagado = paid, .VencPlazCo = 3};
  road::insert(db, v);
}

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
