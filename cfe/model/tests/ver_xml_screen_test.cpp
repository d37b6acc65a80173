// "Ver XML" offscreen against the fake authority, on both engines: the
// stored CFE shown as plain text, the status query correcting the state and
// the stamp with their audit lines and telling it in the "Consulta de
// Estado" box, and the query button off on a station without the services.
#include "cfe/model/screens/cfe_screens.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/dgi_services.h"
#include "cfe/model/signature.h"
#include "cfe/model/testing/cfe_fixtures.h"
#include "cfe/model/testing/fake_dgi.h"
#include "cfe/model/ver_xml.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/testing/gui_test.h"
#include "cfe/model/tests/company_db_test.h"
#include "platform/testing/db_fixture.h"

namespace nax::cfe::model {
namespace {

using namespace nax::screens::testing;
using testing::AckLine;

const std::string kStamp = "2026-12-01T10:15:30-03:00";

class VerXmlScreen : public testing::CompanyDbTest {
 protected:
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dgi_.pointSettings(session().settings);
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRT', 'FACTURA CREDITO', 111)");
    run("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (1001, 'PEREZ, MARIA')");
    ASSERT_TRUE(folder_->openSession());
    xml_ = testing::signedEnvelope(testing::allKinds()[1], 2);
    ASSERT_FALSE(xml_.empty());
    xCrypClose();
  }
  void document(int nro, int statDg, const std::string& stamp) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuStatus, DocuStatDG, DocuFirmaT, DocuFchEmi, "
        "DocuIdResp, DocuXML) VALUES ('FCCRTA', ?, 1001, 0, ?, ?, ?, ?, ?)",
        nro, statDg, stamp, Date::ymd(2026, 12, 1), Decimal(1110000000 + nro), db::Text{xml_});
    ASSERT_EQ(db().commit(), db::kOk);
  }
  static std::string field(QWidget* w, const char* name) {
    auto* f = w->findChild<nax::screens::ValueField*>(QString::fromLatin1(name));
    return f ? f->text().trimmed().toStdString() : "<none>";
  }
  static QPushButton* consulta(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("consulta")); }
  std::vector<std::string> boxes() { return messages().texts("info"); }
  // FCCRTA `number`'s panel queried once: its DGI status and signing stamp
  // after the answer, as "<status>|<stamp>".
  std::string queried(int number) {
    std::string after;
    whenModal([&](QWidget* w) {
      consulta(w)->click();
      after = field(w, "DocuStatDG") + "|" + field(w, "DocuFirmaT");
      key(w, Qt::Key_Escape);
    });
    screens::WVerXML("FCCRTA ", number);
    return after;
  }
  long long auditLines() {
    auto& q = db().stmt("t:audit", "SELECT COUNT(*) FROM AUDITO");
    const long long n = q.exec() == db::kOk ? q.i(0) : -1;
    q.close();
    return n;
  }

  testing::FakeDgi dgi_;
  std::string xml_;
};

// The stored envelope shows as it is, in a fixed-pitch read-only plain
// text box; "AE" on a signed document sets it accepted.
TEST_P(VerXmlScreen, AnAcceptedAnswerSetsASignedDocumentAccepted) {
  document(60, 1, kStamp);
  dgi_.queue("statcfe", testing::answer(testing::estadoCfe("AE")));
  std::string shownBefore, shownAfter, xmlShown;
  bool readOnly = false, fixed = false, enabled = false;
  whenModal([&](QWidget* w) {
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("DocuXML"));
    ASSERT_NE(box, nullptr);
    xmlShown = box->toPlainText().toStdString();
    readOnly = box->isReadOnly();
    // What the person sees: every character as wide as any other.
    const QFontMetricsF m(box->font());
    fixed = m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M'));
    shownBefore = field(w, "DocuStatDG") + "|" + field(w, "Nom_deudor") + "|" + field(w, "DocuFirmaT") + "|" +
                  field(w, "DocuIdResp") + "|" + field(w, "DocuFchEmi");
    enabled = consulta(w)->isEnabled();
    saveScreenshot(w, "wverxml_fccrta_60");
    consulta(w)->click();
    shownAfter = field(w, "DocuStatDG");
    key(w, Qt::Key_Escape);
  });
  screens::WVerXML("FCCRTA ", 60);
  EXPECT_EQ(xmlShown, xml_);
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(shownBefore, "1|PEREZ, MARIA|" + kStamp + "|1110000060|01/12/2026");
  EXPECT_EQ(shownAfter, "2");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], " Se ha recibido esta respuesta de la DGI\rAE\r\nAceptado\r"
                        "DGI: Ajuste de Estado DGI de FCCRTA       60  1 -> 2\r");
  EXPECT_EQ(messages().entries().back().title, "Consulta de Estado");
  EXPECT_TRUE(dgi_.failures().empty()) << dgi_.failures().front();
}

// An accepted document the authority now reports rejected falls back to
// -1, and the stamp of the rejecting line replaces the stored one; a
// document at -1 keeps its state on "BE".
TEST_P(VerXmlScreen, ARejectedAnswerSetsMinusOneAndFixesTheStamp) {
  document(61, 2, kStamp);
  document(62, -1, kStamp);
  const std::string newStamp = "2026-12-01T10:17:45-03:00";
  for (int i = 0; i < 2; ++i) {
    dgi_.queue("statcfe", testing::answer(testing::estadoCfe("BE")));
    dgi_.queue("envios", testing::answer(testing::enviosCfe({{"4711", "dG9r"}})));
  }
  dgi_.queue("estado", testing::answer(testing::ackCfe({AckLine{111, "A", "61", "BE", newStamp, "E02"}})));
  dgi_.queue("estado", testing::answer(testing::ackCfe({AckLine{111, "A", "62", "BE", "2026-12-01T10:15:59-03:00",
                                                                "E02"}})));
  EXPECT_EQ(queried(61), "-1|" + newStamp);
  const std::string reply = "BE\r\nRechazado\r\n<Motivo>E02</Motivo><Glosa>Tipo y Nº de CFE ya existe en los "
                            "registros</Glosa>\r\n<TS>" + newStamp + "</TS>\r\nCantidad de Envíos:   1";
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], " Se ha recibido esta respuesta de la DGI\r" + reply +
                            "\rDGI: Ajuste de Estado DGI de FCCRTA       61  2 -> -1\r"
                            "DGI: Ajuste de TimeStamp de Firma de FCCRTA       61 " + kStamp + " -> " + newStamp);
  // Stamps equal to the minute are not corrected.
  EXPECT_EQ(queried(62), "-1|" + kStamp);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1].substr(boxes()[1].size() - 2), "\r\r");
  EXPECT_EQ(auditLines(), 3);  // the state, and the stamp's 107 characters in two lines
  EXPECT_TRUE(dgi_.failures().empty()) << dgi_.failures().front();
}

// Without the services' addresses the button is off from the start; the
// menu entry still runs the query, which ends in the no-answer reply. A
// type that is not electronic is told so.
TEST_P(VerXmlScreen, WithoutTheServicesTheButtonIsOff) {
  document(63, 1, kStamp);
  session().settings.set(kDgiQuerySetting, "");
  bool enabled = true;
  std::string status;
  whenModal([&](QWidget* w) {
    enabled = consulta(w)->isEnabled();
    status = messages().lastStatus();
    auto* form = static_cast<nax::screens::Form*>(w);
    for (QAction* a : form->menu(nax::screens::Form::Menu::Acciones)->actions())
      if (a->text() == QStringLiteral("consulta")) a->trigger();
    key(w, Qt::Key_Escape);
  });
  screens::WVerXML("FCCRTA ", 63);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(status, "En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
  ASSERT_EQ(boxes().size(), 1u);
  // Nothing was received, and the box says no more (it once opened with
  // "Se ha recibido esta respuesta de la DGI").
  EXPECT_EQ(boxes()[0], "No hubo respuesta de DGI");
  EXPECT_TRUE(dgi_.requests().empty());

  consultaVerXml("REMITA ", 1, 0, "");
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Este Comprobante No es Electrónico"});
}

// A key without a document opens with blank fields, the company name
// too; the query works from the key alone and changes nothing.
TEST_P(VerXmlScreen, AMissingDocumentShowsBlankAndIsOnlyAsked) {
  dgi_.queue("statcfe", testing::answer(testing::estadoCfe("AE")));
  std::string shown, company;
  whenModal([&](QWidget* w) {
    shown = field(w, "DocuTip") + "|" + field(w, "DocuNro") + "|" + field(w, "Nom_deudor") + "|" +
            field(w, "DocuStatDG") + "|" + field(w, "DocuFirmaT");
    company = static_cast<nax::screens::Form*>(w)->companyName();
    consulta(w)->click();
    key(w, Qt::Key_Escape);
  });
  screens::WVerXML("FCCRTA ", 99);
  EXPECT_EQ(shown, "FCCRTA|99|||");
  EXPECT_EQ(company, "");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], " Se ha recibido esta respuesta de la DGI\rAE\r\nAceptado\r\r");
  EXPECT_EQ(auditLines(), 0);
}

NAX_DB_TEST_SUITE(VerXmlScreen);

}  // namespace
}  // namespace nax::cfe::model
