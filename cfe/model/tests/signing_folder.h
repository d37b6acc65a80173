// The working folder of the signing tests: each case works in its own
// scratch folder, where the certificate files are, with headless messages,
// and leaves no crypto session and no changed working folder behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "kernel/basics.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/testing/headless_session.h"

namespace nax::cfe::model::testing {

class SigningFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    useRepositoryTable();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    decpki();
  }
  void TearDown() override {
    xCrypClose();
    std::filesystem::current_path(old_);
  }
  // The company's certificate written as empresa.pem and empresa.pfx (the
  // key sealed with the scrambled `password`) and opened as the session's.
  void openCompanyCertificate(const std::string& password) {
    pki::testing::CertSpec spec;
    spec.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Firma"}, {"serialNumber", "RUC219999830019"}};
    cert_ = pki::testing::makeCertificate(spec);
    ASSERT_TRUE(pki::testing::writeCertificatePem("empresa.pem", cert_.certificate));
    ASSERT_TRUE(pki::testing::writePkcs12("empresa.pfx", cert_.key, cert_.certificate, xencripta(password)));
    ASSERT_NE(xCrypCreate("empresa.pem", password), "");
  }
  // The text of the last message shown, whatever its kind.
  std::string lastStatus() const {
    auto& e = hs_.messages.entries();
    return e.empty() ? "" : e.back().text;
  }

  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  nax::testing::HeadlessSession hs_;
  pki::testing::TestCert cert_;
};

}  // namespace nax::cfe::model::testing
