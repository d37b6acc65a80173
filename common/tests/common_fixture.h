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
