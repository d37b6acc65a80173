// What the emission tests stand on: a scratch working folder holding the
// company's certificate and the gateway's client certificate, the schemas
// pinned, a short network time-out; the certificate session is closed and
// the working folder and clock given back at the end.
#pragma once

#include <filesystem>
#include <string>

#include "cfe/emission/testing/cfe_documents.h"
#include "cfe/emission/testing/emission_world.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "platform/money/date.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/db_fixture.h"

namespace nax::cfe::emission::testing {

class EmissionTest : public nax::testing::DbTest {
 protected:
  explicit EmissionTest(std::string clientPassword) : clientPassword_(std::move(clientPassword)) {}

  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    model::testing::useRepositoryTable();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    model::decpki();
    company_ = installCompanyCertificate();
    installGatewayCertificate(clientPassword_);
    auto& s = session().settings;
    s.set("cfe.ucfe.certificate_password", clientPassword_);
    s.set(model::kSchemaDirSetting, model::testing::pinnedXsdDir());
    s.set("net.total_timeout_s", "2");
  }
  void TearDown() override {
    if (!old_.empty()) {
      Clock::reset();
      model::xCrypClose();
      std::filesystem::current_path(old_);
    }
    DbTest::TearDown();
  }

  std::string clientPassword_;
  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  pki::testing::TestCert company_;
};

}  // namespace nax::cfe::emission::testing
