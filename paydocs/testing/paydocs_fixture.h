// Test support for the document browser: a database with the program's
// schema, the road's builders for members, papers and movements, plain SQL
// for the odd row, and the tables of neighbouring subsystems (suppliers)
// created with the columns read here while the program's schema lacks them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "road/testing/fixtures.h"

namespace nax::paydocs::testing {

class PaydocsTest : public nax::testing::DbTest {
 protected:
  // The single value a query answers (an integer), -1 without a row.
  template <class... A>
  long long count(const std::string& sql, const A&... args) {
    auto& st = db().stmt(sql, sql);
    if (st.tryExec(args...) != db::kOk) return -1;
    long long v = st.i(0);
    st.close();
    return v;
  }
  template <class... A>
  Decimal amount(const std::string& sql, const A&... args) {
    auto& st = db().stmt(sql, sql);
    if (st.tryExec(args...) != db::kOk) return Decimal(-999999);
    Decimal v = st.d(0);
    st.close();
    return v;
  }
  void ensureSuppliers();
  void supplier(int number, const std::string& name, const Decimal& ledgerAccount = Decimal(2111));
};

}  // namespace nax::paydocs::testing
