// The emission driver on both engines: what it leaves alone, the resend of
// a stored CFE byte for byte, and the refusals that post nothing.
#include "cfe/emission/emission_driver.h"
#include "cfe/emission/cfe_builder.h"
#include "cfe/emission/testing/emission_world.h"
#include "cfe/emission/tests/emission_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/gateway_fixtures.h"
#include "kernel/basics.h"
#include "kernel/xml_text.h"
#include "platform/pki/testing/test_certs.h"
#include "platform/pki/testing/xmlsec_tool.h"

namespace nax::cfe::emission {
namespace {

namespace m = nax::cfe::model;
namespace w = nax::cfe::emission::testing;
using net::testing::Reply;
using net::testing::Request;
using net::testing::TestHttpsServer;

const std::string kClientPassword = "Cl-4$pasarela";

class EmissionDriver : public w::EmissionTest {
 protected:
  EmissionDriver() : EmissionTest(kClientPassword) {}
  void SetUp() override {
    EmissionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres, Ruc_empres, EmprCertif) VALUES (0, ?, ?, ?)",
        "Cooperativa de Prueba", "219999830019", "empresa");
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", "FCCRT", "E-TICKET", 101);
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", "FCCR ", "FACTURA", 0);
  }
  // A signed envelope as an earlier emission stored it.
  std::string signedEnvelope() {
    EXPECT_NE(m::xCrypCreate("empresa.pem", session().settings.get(m::kCertificatePasswordSetting)), "");
    auto env = m::testing::makeEnvelope(m::testing::makeCfe(m::testing::allKinds()[0], 2),
                                        m::cryptoSession()->x509certificate);
    return m::xCryptoSign(1, env->toXml(), "CFE", 0);
  }
  void document(const std::string& type, int number, int status, const std::string& xml) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatDG, DocuXML, DocuFirmaT, DocuIdResp, DocuDigest) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        type, number, status, db::Text{xml}, "2026-12-26T10:15:00-03:00", Decimal(1010001234LL),
        m::xGetDigest(xml));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  struct Columns {
    std::string xml, stamp, digest;
    int status = 0;
    Date day;
    Decimal id;
    bool operator==(const Columns&) const = default;
  };
  Columns columns(const std::string& type, int number) {
    auto& q = db().stmt("EmissionDriverTest:1",
                        "SELECT DocuXML, DocuStatDG, DocuFirmaT, DocuFirmaF, DocuIdResp, DocuDigest FROM DOCUME "
                        "WHERE DocuTip = ? AND DocuNro = ?");
    Columns c;
    if (q.exec(type, number) == db::kOk) c = {q.text(0), q.s(2), q.s(5), q.num(1), q.date(3), q.d(4)};
    q.close();
    return c;
  }

};

// A type that is not electronic leaves the code and the row alone. A
// certificate that is missing or does not open with the password set is
// said once and comes back as the builder's code for it, 8, never as the
// 0 passed in, which the caller would count as emitted; nothing is stored.
TEST_P(EmissionDriver, NothingHappensWithoutAnElectronicTypeOrACertificate) {
  document("FCCR   ", 7, 0, "");
  Decimal error(5);
  PnaxEnviaCFE2("FCCR   ", 7, error);
  EXPECT_EQ(error, Decimal(5));
  EXPECT_TRUE(messages().entries().empty());

  document("FCCRTA ", 8, 0, "");
  document("FCCRTA ", 9, 0, "");
  const Columns before = columns("FCCRTA ", 9);
  m::xCrypClose();
  session().settings.set(m::kCertificatePasswordSetting, "not-the-password");
  error = Decimal(0);
  PnaxEnviaCFE2("FCCRTA ", 9, error);
  EXPECT_EQ(error, Decimal(kCfeNoCertificate));
  EXPECT_TRUE(columns("FCCRTA ", 9) == before);
  std::filesystem::remove("empresa.pem");
  error = Decimal(0);
  PnaxEnviaCFE2("FCCRTA ", 8, error);
  EXPECT_EQ(error, Decimal(kCfeNoCertificate));
  EXPECT_EQ(columns("FCCRTA ", 8).status, 0);
  EXPECT_EQ(messages().texts("exclaim"),
            (std::vector<std::string>{"No es válida la contraseña", "No se encontró Certificado Digital",
                                      "No se encontró Certificado Digital"}));
}

// A document at 1 whose post timed out goes again with the very bytes it
// stored; nothing of it is built, numbered or written again.
TEST_P(EmissionDriver, AStoredCfeIsPostedAgainByteForByte) {
  std::string stored = signedEnvelope();
  ASSERT_FALSE(stored.empty());
  document("FCCRTA ", 1234, 1, stored);
  Columns before = columns("FCCRTA ", 1234);
  int calls = 0;
  TestHttpsServer server([&](const Request&) {
    return ++calls == 1 ? Reply{"", 0, true} : m::testing::gatewayAnswer("00");
  });
  m::testing::pointGatewayAt(session().settings, server);
  session().settings.set("net.total_timeout_s", "2");
  Decimal error;
  PnaxEnviaCFE2("FCCRTA ", 1234, error);
  EXPECT_EQ(error, Decimal(-1)) << "no answer is no verdict";
  PnaxEnviaCFE2("FCCRTA ", 1234, error);
  EXPECT_EQ(error, Decimal(0));
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  std::string cfe = gettoken(stored, "CFE");
  EXPECT_EQ(m::gatewayRequestCfe(reqs[0].body), cfe);
  EXPECT_EQ(m::gatewayRequestCfe(reqs[1].body), cfe);
  EXPECT_TRUE(columns("FCCRTA ", 1234) == before);
}

// A signed CFE at status 0 (rejected, then reset by the confirmation) is
// neither built again nor posted; a settled status posts nothing; a site
// that does not post keeps the code.
TEST_P(EmissionDriver, SignedOrSettledDocumentsAreNotBuiltAgain) {
  std::string stored = signedEnvelope();
  document("FCCRTA ", 1, 0, stored);
  document("FCCRTA ", 2, 2, stored);
  document("FCCRTA ", 3, 1, stored);
  TestHttpsServer server([&](const Request&) { return m::testing::gatewayAnswer("00"); });
  m::testing::pointGatewayAt(session().settings, server);
  Decimal error(5);
  PnaxEnviaCFE2("FCCRTA ", 1, error);
  EXPECT_EQ(error, Decimal(kEmitSignedAtZero));
  error = Decimal(5);
  PnaxEnviaCFE2("FCCRTA ", 2, error);
  EXPECT_EQ(error, Decimal(5));
  session().settings.set(kGatewayPostSetting, "0");
  PnaxEnviaCFE2("FCCRTA ", 3, error);
  EXPECT_EQ(error, Decimal(5));
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
  session().settings.set(kGatewayPostSetting, "1");
  PnaxEnviaCFE2("FCCRTA ", 3, error);
  EXPECT_EQ(error, Decimal(5));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(columns("FCCRTA ", 1).xml, stored);
  EXPECT_EQ(columns("FCCRTA ", 1).status, 0);
}

NAX_DB_TEST_SUITE(EmissionDriver);

// Nothing is signed outside an active range: the range's last number and
// one past it, its expiry day and the day after, a range without CAE, a CFE
// of another series or with other CAE data, and a signing stamp after the
// expiry day.
class ActiveRange : public nax::testing::DbTest {};

TEST_P(ActiveRange, OnlyACfeInsideItsActiveRangeIsSigned) {
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", "FCCRT", "E-TICKET", 101);
  run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      "FCCRT", Date::ymd(2026, 1, 1), Date::ymd(2026, 6, 30), "A", 1, 100, Decimal(90120000194LL));
  run("INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      "FCCRT", Date::ymd(2026, 7, 1), Date::ymd(2026, 12, 31), "A", 500, 600, Decimal(0));
  struct Case {
    int number;
    Date issued;
    const char* stamp;
    const char* serie;
    const char* cae;
    const char* expiry;
    bool inside;
    const char* what;
  } cases[] = {
      {100, Date::ymd(2026, 5, 1), "2026-05-01T10:00:00-03:00", "A", "90120000194", "2026-06-30", true, "last number"},
      {101, Date::ymd(2026, 5, 1), "2026-05-01T10:00:00-03:00", "A", "90120000194", "2026-06-30", false, "one past"},
      {7, Date::ymd(2026, 6, 30), "2026-06-30T23:59:59-03:00", "A", "90120000194", "2026-06-30", true, "expiry day"},
      {8, Date::ymd(2026, 7, 1), "2026-07-01T08:00:00-03:00", "A", "90120000194", "2026-06-30", false, "day after"},
      {550, Date::ymd(2026, 8, 1), "2026-08-01T08:00:00-03:00", "A", "0", "2026-12-31", false, "CAE 0"},
      {9, Date::ymd(2026, 5, 1), "2026-05-01T10:00:00-03:00", "B", "90120000194", "2026-06-30", false, "other series"},
      {10, Date::ymd(2026, 5, 1), "2026-05-01T10:00:00-03:00", "A", "90120000195", "2026-06-30", false, "other CAE"},
      {11, Date::ymd(2026, 6, 30), "2026-07-01T00:00:01-03:00", "A", "90120000194", "2026-06-30", false, "late stamp"},
  };
  for (const Case& c : cases) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod, DocuStatDG) VALUES (?, ?, ?, ?, ?)", "FCCRTA ",
        c.number, c.issued, 1, 0);
    std::string cfe = std::string("<CFE version=\"1.0\"><eTck><TmstFirma>") + c.stamp +
                      "</TmstFirma><Encabezado><IdDoc><TipoCFE>101</TipoCFE><Serie>" + c.serie + "</Serie><Nro>" +
                      std::to_string(c.number) + "</Nro></IdDoc></Encabezado><CAEData><CAE_ID>" + c.cae +
                      "</CAE_ID><DNro>" + (c.number >= 500 ? "500" : "1") + "</DNro><HNro>" +
                      (c.number >= 500 ? "600" : "100") + "</HNro><FecVenc>" + c.expiry +
                      "</FecVenc></CAEData></eTck></CFE>";
    EXPECT_EQ(cfeInsideActiveRange("FCCRTA ", c.number, cfe, c.stamp), c.inside) << c.what;
  }
}

NAX_DB_TEST_SUITE(ActiveRange);

}  // namespace
}  // namespace nax::cfe::emission
