// The status query of one CFE against the fake authority, on both engines:
// the reply texts to the character for each outcome, the envelope report
// built from the lines of this CFE only (type, series and number), and the
// authority's checks passed by every request made.
#include "cfe/model/cfe_status_query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "cfe/model/crypto_session.h"
#include "cfe/model/testing/fake_dgi.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "cfe/model/tests/company_db_test.h"
#include "platform/testing/db_fixture.h"

namespace nax::cfe::model {
namespace {

using testing::AckLine;
using testing::DgiReply;
using testing::FakeDgi;

class CfeStatusQuery : public testing::CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    for (auto [tip, code] : {std::pair<const char*, int>{"FCCRT", 111}, {"REMIT", 99}, {"CIENT", 100}, {"NOCFE", 0}})
      run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, 'T', ?)", tip, code);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::string query(const std::string& tip, int nro) {
    std::string reply = "left over";
    PConsultaCFE(tip, nro, reply);
    return reply;
  }

};

// The outcomes of the status operation itself.
TEST_P(CfeStatusQuery, TheStatusOperationsOwnOutcomes) {
  FakeDgi dgi;
  dgi.pointSettings(session().settings);
  struct Case {
    const char* what;
    DgiReply reply;
    const char* expected;
  } cases[] = {
      {"accepted", testing::answer(testing::estadoCfe("AE")), "AE\r\nAceptado"},
      {"not received", testing::answer(testing::notReceived()), "??\r\nNo Recibido"},
      {"a Fault", DgiReply{DgiReply::Kind::Fault, "", 0}, "  \r\nNo hubo respuesta de DGI"},
      {"no status element", testing::answer("<Otro/>"), "  \r\nNo hubo respuesta de DGI"},
      {"another state", testing::answer(testing::estadoCfe("XX")), ""},
      {"no state, a reception time", testing::answer(testing::estadoCfe("")), ""},
  };
  for (const auto& c : cases) {
    dgi.queue("statcfe", c.reply);
    EXPECT_EQ(query("FCCRTA ", 12), c.expected) << c.what;
  }
  EXPECT_EQ(dgi.codes(), std::vector<std::string>(6, "statcfe"));
  EXPECT_TRUE(dgi.failures().empty()) << dgi.failures().front();
  auto body = dgi.requests().front().body;
  EXPECT_NE(body.find("<dgi:TipoCFE>111</dgi:TipoCFE><dgi:Serie>A</dgi:Serie><dgi:Nro>12</dgi:Nro>"),
            std::string::npos);
  EXPECT_EQ(messages().lastStatus(), " ");
}

// Codes 0 and 99 and a missing certificate ask nothing; 100 is asked; a
// type without a series asks with an empty one.
TEST_P(CfeStatusQuery, OnlyACfeKindWithACertificateIsAsked) {
  FakeDgi dgi;
  dgi.pointSettings(session().settings);
  EXPECT_EQ(query("NOCFEA ", 1), "");
  EXPECT_EQ(query("REMITA ", 1), "");
  EXPECT_TRUE(dgi.requests().empty());
  EXPECT_EQ(query("CIENT  ", 1), "AE\r\nAceptado");
  EXPECT_EQ(messages().lastStatus(), "Consultando Estado de Comprobante CIENT         1");
  auto reqs = dgi.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_NE(reqs[0].body.find("<dgi:TipoCFE>100</dgi:TipoCFE><dgi:Serie></dgi:Serie>"), std::string::npos);
  xCrypClose();
  std::filesystem::remove("empresa.pem");
  EXPECT_EQ(query("FCCRTA ", 1), "");
  EXPECT_EQ(dgi.requests().size(), 1u);
}

// A rejected CFE: the lines of this CFE from every envelope that carried
// it, an accepted line put first while the first stamp stays the first
// line's; lines of other CFEs (another type, another series) skipped; an
// acknowledgement without CantenSobre counts as an envelope only.
TEST_P(CfeStatusQuery, ARejectedCfeIsReportedFromItsEnvelopesLines) {
  FakeDgi dgi;
  dgi.pointSettings(session().settings);
  const std::string t1 = "2026-12-01T10:15:30-03:00", t2 = "2026-12-02T09:00:00-03:00";
  AckLine rejected{111, "A", "0000012", "BE", t1, "E02"};
  AckLine otherType{112, "A", "12", "AE", "2026-12-01T11:00:00-03:00"};
  AckLine otherSeries{111, "B", "12", "AE", "2026-12-01T12:00:00-03:00"};
  AckLine accepted{111, "A", "12", "AE", t2};
  AckLine observed{111, "A", "12", "CE", "2026-12-03T08:00:00-03:00"};
  dgi.queue("statcfe", testing::answer(testing::estadoCfe("BE")));
  dgi.queue("envios", testing::answer(testing::enviosCfe({{" 4711 ", " dG9r "}, {"4712", "dG9s"}, {"4713", "dG9t"},
                                                           {"4714", "dG9u"}})));
  dgi.queue("estado", testing::answer(testing::ackCfe({otherType, rejected, otherSeries})));
  dgi.queue("estado", testing::answer(testing::ackCfe({accepted})));
  dgi.queue("estado", testing::answer(testing::ackCfe({accepted}, false)));
  dgi.queue("estado", testing::answer(testing::ackCfe({observed})));
  EXPECT_EQ(query("FCCRTA ", 12),
            "AE\r\nAceptado\r\nBE\r\nRechazado\r\n<Motivo>E02</Motivo><Glosa>Tipo y Nº de CFE ya existe en los "
            "registros</Glosa>\r\n<TS>" + t1 + "</TS>\r\n<TS>" + t2 + "</TS>\r\n<TS>2026-12-03T08:00:00-03:00</TS>\r\n"
            "Cantidad de Envíos:   4");
  EXPECT_EQ(dgi.codes(), (std::vector<std::string>{"statcfe", "envios", "estado", "estado", "estado", "estado"}));
  EXPECT_TRUE(dgi.failures().empty()) << dgi.failures().front();
  // The envelope's key goes trimmed, in the services' namespace.
  std::string estado = dgi.requests()[2].body;
  EXPECT_NE(estado.find("&lt;ConsultaCFE xmlns=\"http://dgi.gub.uy\"&gt;&lt;IdReceptor&gt;4711&lt;/IdReceptor&gt;"
                        "&lt;Token&gt;dG9r&lt;/Token&gt;&lt;/ConsultaCFE&gt;"),
            std::string::npos)
      << estado;
}

// No matching line gives just the count; no envelope a count of zero; a
// first matching line of another state starts the reply with its stamp.
TEST_P(CfeStatusQuery, ARejectedCfeWithoutItsLines) {
  FakeDgi dgi;
  dgi.pointSettings(session().settings);
  dgi.queue("statcfe", testing::answer(testing::estadoCfe("BE")));
  dgi.queue("envios", testing::answer(testing::enviosCfe({{"4711", "dG9r"}})));
  dgi.queue("estado", testing::answer(testing::ackCfe({AckLine{111, "A", "13", "BE", "2026-12-01T10:00:00-03:00",
                                                               "E04"}})));
  EXPECT_EQ(query("FCCRTA ", 12), "Cantidad de Envíos:   1");
  dgi.queue("statcfe", testing::answer(testing::estadoCfe("BE")));
  dgi.queue("envios", testing::answer(testing::enviosCfe({})));
  EXPECT_EQ(query("FCCRTA ", 12), "Cantidad de Envíos:   0");
  dgi.queue("statcfe", testing::answer(testing::estadoCfe("BE")));
  dgi.queue("envios", testing::answer(testing::enviosCfe({{"4711", "dG9r"}})));
  dgi.queue("estado", testing::answer(testing::ackCfe({AckLine{111, "A", "12", "CE", "2026-12-01T10:00:00-03:00"}})));
  EXPECT_EQ(query("FCCRTA ", 12), "<TS>2026-12-01T10:00:00-03:00</TS>\r\nCantidad de Envíos:   1");
  EXPECT_TRUE(dgi.failures().empty()) << dgi.failures().front();
}

NAX_DB_TEST_SUITE(CfeStatusQuery);

}  // namespace
}  // namespace nax::cfe::model
