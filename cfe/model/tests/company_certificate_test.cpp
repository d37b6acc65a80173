// The company certificate: found from the company row or its name's first
// word, opened with the password of the installation's settings; the
// password column of the row is never used.
#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "kernel/basics.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/db_fixture.h"

namespace nax::cfe::model {
namespace {

const std::string kPassword = "Emp-Cert-Pw-77";

class CompanyCertificate : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    moved_ = true;
  }
  void TearDown() override {
    xCrypClose();
    if (moved_) std::filesystem::current_path(old_);
    DbTest::TearDown();
  }
  void company(const std::string& name, const std::string& file, const std::string& storedPw = "") {
    run("DELETE FROM EMPRES");
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, EmprCertif, EmprCertPw) VALUES (0, ?, ?, ?)", name, file,
        storedPw);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::string install(const std::string& base, const std::string& keyPassword) {
    auto tc = pki::testing::makeCertificate();
    pki::testing::writeCertificatePem(base + ".pem", tc.certificate);
    pki::testing::writePkcs12(base + ".pfx", tc.key, tc.certificate, keyPassword);
    return tc.certificate.derBase64();
  }

  pki::testing::ScratchDir dir_;
  std::filesystem::path old_;
  bool moved_ = false;
};

TEST_P(CompanyCertificate, OpensTheConfiguredFileWithTheSettingsPassword) {
  std::string cert = install("acme", xencripta(kPassword));
  session().settings.set(kCertificatePasswordSetting, kPassword);
  // The row's own password column is not what opens the key.
  company("ACME S.A.", "acme", "wrong-stored");
  for (const char* f : {"acme", "acme.pem"}) {
    SCOPED_TRACE(f);
    xCrypClose();
    company("ACME S.A.", f, "wrong-stored");
    std::string out;
    PGetCertEmp(out);
    EXPECT_EQ(out, cert);
    ASSERT_NE(cryptoSession(), nullptr);
  }
  for (const auto& e : messages().entries()) EXPECT_EQ(e.text.find(kPassword), std::string::npos) << e.text;
}

TEST_P(CompanyCertificate, FallsBackToTheCompanysFirstWord) {
  // "ACME.PEM" is not ".pem": it looks for ACME.PEM.pem, misses it, and
  // falls back to acme.pem with the password derived from "ACME".
  std::string cert = install("acme", xencripta(xencripta("ACME")));
  company("ACME S.A.", "ACME.PEM");
  std::string out;
  PGetCertEmp(out);
  EXPECT_EQ(out, cert);
  // Nothing found at all: the output stays as it was, no message.
  xCrypClose();
  company("OTRA S.A.", "");
  std::string untouched = " ";
  PGetCertEmp(untouched);
  EXPECT_EQ(untouched, " ");
  EXPECT_TRUE(messages().entries().empty());
  // Found but not opening: empty, with the session's message.
  install("otra", "another");
  PGetCertEmp(untouched);
  EXPECT_EQ(untouched, "");
  ASSERT_FALSE(messages().entries().empty());
  EXPECT_EQ(messages().entries().back().text, "No es válida la contraseña");
}

NAX_DB_TEST_SUITE(CompanyCertificate);

}  // namespace
}  // namespace nax::cfe::model
