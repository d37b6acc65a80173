// A company on the database with its certificate folder: the company row
// names the certificate "empresa", the folder holds it, the network gives
// up after ten seconds, and the folder goes at the end of each case.
#pragma once

#include <optional>

#include "cfe/model/testing/fake_dgi.h"
#include "platform/testing/db_fixture.h"

namespace nax::cfe::model::testing {

class CompanyDbTest : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_.emplace(session().settings);
    session().settings.set("net.total_timeout_s", "10");
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, EmprCertif) VALUES (0, 'COOPERATIVA DE PRUEBA', 'empresa')");
  }
  void TearDown() override {
    folder_.reset();
    DbTest::TearDown();
  }

  std::optional<CompanyFolder> folder_;
};

}  // namespace nax::cfe::model::testing
