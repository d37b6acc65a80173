// The demo as `nax-admin demo` builds it in a working folder, at the real
// today: its electronic documents emitted with the demo company's own
// certificate. The guide's `nax-backoffice cabezal FCCRTA 1`, "Ver XML":
// the box shows the signed envelope, which cut out of it is valid against
// the authority's schema and verifies with xmlsec1.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/tests/demo_folder.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/cfe_totals_rules.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "kernel/xml_text.h"
#include "platform/db/demo.h"
#include "platform/pki/pki.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;

class DemoCfeRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The programs look for the company's certificate in their working
    // folder, where the demo makes it.
    demo_.emplace(db(), "naxcferoad_", 200);
    dir_ = demo_->dir();
    ASSERT_EQ(db().commit(), db::kOk);
    installProgramLinks();
  }
  void TearDown() override {
    // The certificate session is the process's: the next test's demo makes
    // a certificate of its own.
    cfe::model::xCrypClose();
    demo_.reset();
    DbTest::TearDown();
  }
  std::optional<testing::DemoFolder> demo_;
  fs::path dir_;
};

TEST_P(DemoCfeRoad, TheHeaderOfAnEmittedETicketShowsItsSignedEnvelope) {
  BackofficeCommand command;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"cabezal", "FCCRTA", "1"}, command, error)) << error;
  std::string shown;
  whenModal([&](QWidget* header) {
    whenModal([&](QWidget* xml) {
      if (auto* box = xml->findChild<QPlainTextEdit*>(QStringLiteral("DocuXML")))
        shown = box->toPlainText().toStdString();
      key(xml, Qt::Key_Escape);
    });
    ASSERT_TRUE(clickButton(header, QStringLiteral("Ver XML")));
    key(header, Qt::Key_Escape);
  });
  EXPECT_EQ(runBackofficeCommand(command), 0);
  ASSERT_NE(shown.find("<CFE"), std::string::npos) << shown;
  EXPECT_EQ(cfe::model::cfeSchemaError(shown, "EnvioCFE.xsd"), "");
  std::string why;
  EXPECT_TRUE(cfe::model::xCheckSigned(shown, &why)) << why;
  auto certificate = pki::Certificate::fromFile((dir_ / "naxdemo.pem").string());
  auto verified = pki::testing::xmlsecVerify(gettoken(shown, "CFE"), certificate);
  EXPECT_EQ(verified.status, 0) << verified.output;
}

// Every CFE the demo emits, whatever its kind: valid against the
// authority's schema, signed (our check and xmlsec1 with the demo's
// certificate), keeping the format's totals rules, and stating the
// document's own amounts: MntPagar is DocuTotal and the VAT is DocuIva,
// the amounts the printed copy, its QR, the journal entry and the balance
// read.
TEST_P(DemoCfeRoad, EveryEmittedCfeIsValidSignedKeepsTheTotalsRulesAndStatesItsDocumentsAmounts) {
  auto certificate = pki::Certificate::fromFile((dir_ / "naxdemo.pem").string());
  auto& q = db().stmt("DemoCfeRoad:1",
                      "SELECT DocuTip, DocuNro, DocuXML, DocuTotal, DocuIva FROM DOCUME WHERE DocuXML LIKE ? "
                      "ORDER BY DocuTip, DocuNro");
  int seen = 0;
  for (int rc = q.exec("%<CFE%"); rc == db::kOk; rc = q.next()) {
    const std::string name = q.s(0) + " " + std::to_string(q.num(1));
    const std::string xml = q.text(2);
    const Decimal total = q.d(3), vat = q.d(4);
    SCOPED_TRACE(name);
    ++seen;
    EXPECT_EQ(cfe::model::cfeSchemaError(xml, "EnvioCFE.xsd"), "");
    std::string why;
    EXPECT_TRUE(cfe::model::xCheckSigned(xml, &why)) << why;
    auto verified = pki::testing::xmlsecVerify(gettoken(xml, "CFE"), certificate);
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_EQ(cfe::model::describe(cfe::model::cfeTotalsBreaches(xml)), "");
    const std::string totals = gettoken(xml, "Totales");
    if (auto pay = Decimal::parse(getValue(gettoken(totals, "MntPagar")))) {
      EXPECT_EQ(*pay, total);
    }
    if (totals.find("<MntIVATasa") != std::string::npos) {
      Decimal stated = Decimal::parse(getValue(gettoken(totals, "MntIVATasaMin"))).value_or(Decimal(0)) +
                       Decimal::parse(getValue(gettoken(totals, "MntIVATasaBasica"))).value_or(Decimal(0));
      EXPECT_EQ(stated, vat);
    }
  }
  q.close();
  EXPECT_GT(seen, 0);
}

NAX_DB_TEST_SUITE(DemoCfeRoad);

}  // namespace
}  // namespace nax::program
