// The two bare tables the data layer's own cases work on: TPARENT, and
// TCHILD whose rows refer to a parent, with the column types the layer
// converts (an amount, a rate, a whole code, a date and long text).
#pragma once

#include "platform/testing/db_fixture.h"

namespace nax::db::testing {

class ParentChildTest : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // ddl() asks again while tests beside this one hold the catalogue.
    ddl("CREATE TABLE TPARENT (Cod INTEGER NOT NULL PRIMARY KEY, Nom CHAR(10))");
    ddl("CREATE TABLE TCHILD (Cod INTEGER NOT NULL PRIMARY KEY, Par INTEGER REFERENCES TPARENT (Cod), "
        "Imp DECIMAL(12,2), Tasa DECIMAL(13,4), Prod DECIMAL(15,0), Fch DATE, Xml TEXT)");
  }
};

}  // namespace nax::db::testing
