// Test support for the shared lookups: a database with the program's
// schema, rows put in with plain SQL, and the tables of other subsystems
// that these lookups read, created with the columns read here when the
// program's schema does not hold them yet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/db/connection.h"
#include "platform/testing/db_fixture.h"

namespace nax::common::testing {

class CommonTest : public nax::testing::DbTest {
 protected:
  // Runs a statement that must succeed; the SQL text is its own id.
  template <class... A>
  void run(const std::string& sql, const A&... args) {
    auto& st = db().stmt(sql, sql);
    int rc = st.tryExec(args...);
    ASSERT_EQ(rc, db::kOk) << sql << ": " << st.lastError();
  }
  template <class... A>
  void runOn(db::Connection& c, const std::string& sql, const A&... args) {
    auto& st = c.stmt(sql, sql);
    int rc = st.tryExec(args...);
    ASSERT_EQ(rc, db::kOk) << sql << ": " << st.lastError();
  }
  // Creates a table with `ddl` when the database has none of that name.
  void ensureTable(const std::string& name, const std::string& ddl) {
    auto& probe = db().stmt("probe:" + name, "SELECT COUNT(*) FROM " + name);
    int rc = probe.tryExec();
    probe.close();
    if (rc == db::kNoTable) {
      ASSERT_EQ(db().execDirect(ddl), db::kOk) << ddl;
    }
  }

  void ensureLogin() {
    ensureTable("LOGIN",
                "CREATE TABLE LOGIN (LogiWkSt CHAR(10) NOT NULL, WkstUsua SMALLINT, SucuCod SMALLINT, "
                "PRIMARY KEY (LogiWkSt))");
  }
  // The station row: who is logged on at `station` and its branch.
  void station(const std::string& name, int user, int branch) {
    ensureLogin();
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", name);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, ?)", name, user, branch);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void user(int code, const std::string& name) {
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", code, name);
  }
};

}  // namespace nax::common::testing
