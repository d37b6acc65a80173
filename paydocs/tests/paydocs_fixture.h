// Test support for the document browser: a database with the program's
// schema, the road's builders for members, papers and movements, plain SQL
// for the odd row, and the tables of neighbouring subsystems (suppliers)
// created with the columns read here while the program's schema lacks them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"
#include "terminal/testing/road_fixtures.h"

namespace nax::paydocs::testing {

class PaydocsTest : public nax::testing::DbTest {
 protected:
  // Runs a statement that must succeed; the SQL text is its own id.
  template <class... A>
  void run(const std::string& sql, const A&... args) {
    auto& st = db().stmt(sql, sql);
    int rc = st.tryExec(args...);
    ASSERT_EQ(rc, db::kOk) << sql << ": " << st.lastError();
  }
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
  // Schema changes of a test: the engine may find its catalogue busy for a
  // moment while other tests run beside this one, and is asked again.
  void ddl(const std::string& sql) {
    int rc = db::kLocked;
    for (int tries = 0; rc == db::kLocked && tries < 500; ++tries) {
      rc = db().execDirect(sql);
      if (rc == db::kLocked) std::this_thread::sleep_for(db::kLockRetryPause);
    }
    ASSERT_EQ(rc, db::kOk) << sql;
  }
  void ensureTable(const std::string& name, const std::string& ddlText) {
    auto& probe = db().stmt("probe:" + name, "SELECT COUNT(*) FROM " + name);
    int rc = probe.tryExec();
    probe.close();
    if (rc == db::kNoTable) ddl(ddlText);
  }
  void ensureSuppliers() {
    ensureTable("ACREED",
                "CREATE TABLE ACREED (Nro_acreed INTEGER NOT NULL, Nom_acreed CHAR(30), Cod_imputa DECIMAL(8,3), "
                "PRIMARY KEY (Nro_acreed))");
  }
  void supplier(int number, const std::string& name, const Decimal& ledgerAccount = Decimal(2111)) {
    ensureSuppliers();
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa) VALUES (?, ?, ?)", number, name, ledgerAccount);
  }
};

}  // namespace nax::paydocs::testing
