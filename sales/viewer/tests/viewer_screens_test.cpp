// The sales header, its actions, the lines screen and the printed line
// report, driven as a user would on the offscreen platform; the report is
// read back from its PDF.
#include <QLabel>
#include <QProcess>
#include <algorithm>
#include <iterator>
#include <sstream>

#include "common/rights.h"
#include "documents/testing/view_fields.h"
#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/testing/pdf_text.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/form.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/scoped_links.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/line_report.h"
#include "sales/viewer/screens/sales_header_screen.h"
#include "sales/viewer/screens/sales_lines_screen.h"
#include "sales/viewer/screens/viewer_screens.h"
#include "sales/viewer/testing/viewer_fixture.h"

using namespace nax;
using namespace nax::sales::viewer;
using namespace nax::sales::viewer::screens;
using namespace nax::screens::testing;
using namespace nax::print::testing;

namespace {

using nax::documents::testing::expectFields;

class ViewerScreens : public sales::viewer::testing::ViewerTest {
 protected:
  // The links each case sets, empty otherwise.
  nax::testing::ScopedLinks<ViewerLinks> links_{viewerLinks()};
  void SetUp() override {
    ViewerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeStation(db(), nax::testing::kTestStation, 7);
    road::insert(db(), road::Corred{3, "BENITEZ, OSCAR"});
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
    fullLine();
    run("UPDATE DOCUME SET DocuStatDG = ?, DocuXML = ?, DocuCorr = ?, DocuNeto = ?, DocuIva = ? WHERE DocuNro = ?",
        -1, db::Text{"<ACK><Glosa>RUT <b>no</b> válido</Glosa></ACK>"}, 3, Decimal("21"), Decimal("2.1"), 60);
    road::Doculi second{.DocuTip = "FCCRTA ", .DocuNro = 60, .DocuNroLin = 2, .Cod_prod = Decimal(10002000),
                        .DocuCantid = Decimal(1), .Precio = Decimal("1.1")};
    road::insert(db(), second);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::vector<std::string> exclaimed() { return messages().texts("exclaim"); }
  // The line's stock movement stores no national average: the report
  // prints what costing replays from the inventory of 2024-02-29, whose
  // product was last bought at 5.00 and has no averages.
  // The line report of FCCRTA 60's line 1 beside the moved product's
  // inventory: the one document it printed, null when it printed none or
  // more.
  const print::OutputCapture::Entry* fullLineReport() {
    inventoryOfTheMovedProduct();
    std::string type = "FCCRTA ";
    int number = 60, line = 1;
    PvMasInf(type, number, line);
    return capture_->documents().size() == 1 ? &capture_->documents()[0] : nullptr;
  }
  void inventoryOfTheMovedProduct() {
    const Date day = Date::ymd(2024, 2, 29);
    run("INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)", day);
    run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
        "InvFUComMC, InvFUComFc) VALUES (?, 0, ?, 10, 0, 0, 0, 5, 0, ?)",
        day, Decimal(10002000), Date::ymd(2024, 2, 20));
    ASSERT_EQ(db().commit(), db::kOk);
  }

  print::testing::TestCapture capture_;
};

// The header shows the document, its account and both salesmen, the
// amounts and the DGI status sentence with the authority's text as plain
// text; the folder's fields follow its type.
TEST_P(ViewerScreens, TheHeaderShowsTheDocumentAndItsDgiStatus) {
  std::string type = "FCCRTA ";
  int number = 60;
  bool drove = false;
  whenModal([&](QWidget* w) {
    drove = true;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Cabezal Comprobante"));
    expectFields(w, {{"companyName", "COOPERATIVA NAX DE CONSUMO"}, {"DocuTip", "FCCRTA "}, {"DocuNro", "60"},
                     {"DocuFchEmi", "01/03/2024"}, {"DocuSimbMo", "$"}, {"Nro_deudor", "1,001"},
                     {"Nom_deudor", "PEREZ, MARIA"}, {"DocuCorNombre", "BENITEZ, OSCAR"}, {"DocuTotal", "23.10"},
                     {"DocuIva", "2.10"}, {"stat", "0"}, {"DocuStatDG", "-1"},
                     {"TextoDGI", "Comprobante RECHAZADO por DGI. RUT no válido"}});
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("dgiBlock"))->isVisible());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("DocuDUA"))->isVisible()) << "an export folder";
    EXPECT_EQ(fieldText(w, "brouCaption"), "País");
    saveScreenshot(w, "wvvercab");
    key(w, Qt::Key_Escape);
  });
  WvVerCab(type, number);
  EXPECT_TRUE(drove);
  EXPECT_EQ(type, "FCCRTA ");
  EXPECT_EQ(number, 60);
}

// Ver Líneas opens the lines under the header's summary; "1" on a row and
// Enter print that line's report; a lower-case letter is unknown; the
// letters are gone after the reload.
TEST_P(ViewerScreens, TheLinesListAndTheMarkedLinesPrintTheirReport) {
  std::string type = "FCCRTA ";
  int number = 60;
  whenModal([&](QWidget* header) {
    whenModal([&](QWidget* w) {
      auto* form = dynamic_cast<WvVerLinForm*>(w);
      ASSERT_NE(form, nullptr);
      nax::screens::OptionGrid* g = form->grid();
      ASSERT_EQ(g->rowCount(), 2);
      EXPECT_EQ(g->text(0, WvVerLinForm::kDescription), "IBUPROFENO 400 MG");
      EXPECT_EQ(g->text(0, WvVerLinForm::kProduct), "       10 001 000");
      EXPECT_EQ(g->text(0, WvVerLinForm::kPrice), "10.50000");
      EXPECT_EQ(g->text(0, WvVerLinForm::kQuantity), "2.0000");
      EXPECT_EQ(g->column(WvVerLinForm::kPrice).caption, " Precio FOB") << "an export folder";
      EXPECT_EQ(fieldText(w, "Nom_deudor"), "PEREZ, MARIA");
      EXPECT_EQ(fieldText(w, "DocuTotal"), "23.10");
      g->setFocus();
      g->setCurrentRow(0);
      typeText(w, QStringLiteral("1"));
      g->setCurrentRow(1);
      typeText(w, QStringLiteral("x"));
      EXPECT_EQ(g->option(1), "X");
      saveScreenshot(w, "wvverlin");
      g->setCurrentRow(0);
      key(w, Qt::Key_Return);
      EXPECT_EQ(g->option(0), "");
      EXPECT_EQ(g->option(1), "") << "the reload blanks every letter";
      key(w, Qt::Key_Escape);
    });
    clickButton(header, QStringLiteral("Ver Líneas"));
    key(header, Qt::Key_Escape);
  });
  WvVerCab(type, number);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Opción Desconocida"});
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "info de una línea");
}

// The line report as a whole against its golden file: each block's texts
// in their places, on both engines alike.
TEST_P(ViewerScreens, TheLineReportMatchesItsGoldenFile) {
  const auto* report = fullLineReport();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(*report, "sales/viewer/tests/golden/line_report.txt",
                                                 {nax::testing::kTestStation}));
}

// The report of a full line: every block in its place, read back from the
// PDF.
TEST_P(ViewerScreens, TheLineReportPrintsEveryBlock) {
  const auto* report = fullLineReport();
  ASSERT_NE(report, nullptr);
  const std::string text = pdfText(report->pdf);
  auto p = pages(text);
  ASSERT_EQ(p.size(), 1u) << text;
  const auto& l = p[0];
  SCOPED_TRACE(text);
  EXPECT_EQ(squeezed(l[0]), "Más Información sobre Línea 1 del Comprobante FCCRTA 60");
  EXPECT_NE(lineWith(l, "Fecha de Emisión").find("01/03/2024"), std::string::npos);
  EXPECT_NE(lineWith(l, "Cliente").find("1,001"), std::string::npos);
  EXPECT_NE(lineWith(l, "Cliente").find("PEREZ, MARIA"), std::string::npos);
  EXPECT_NE(lineWith(l, "Producto").find("10 001 000"), std::string::npos);
  EXPECT_NE(lineWith(l, "Producto").find("IBUPROFENO 400 MG"), std::string::npos);
  EXPECT_NE(lineWith(l, "Cantidad ").find("2.0000"), std::string::npos);
  EXPECT_NE(lineWith(l, "Medida").find("CAJA"), std::string::npos);
  EXPECT_NE(lineWith(l, "Precio Unitario").find("10.50000"), std::string::npos);
  EXPECT_NE(lineWith(l, "Paciente").find("GOMEZ, ANA"), std::string::npos);
  EXPECT_NE(lineWith(l, "Médico").find("DR. LUIS FERREIRA"), std::string::npos);
  EXPECT_NE(lineWith(l, "Precio FOB").find("11.25000"), std::string::npos) << "the CIF price beside the FOB";
  EXPECT_NE(lineWith(l, "Impuestos de la línea").find("NO FACTURABLE"), std::string::npos);
  EXPECT_NE(lineWith(l, "IBUPROFENO GENERICO").find("10 002 000"), std::string::npos) << "the product moved in stock";
  // The caption wraps inside its box, where the face's widths put the break.
  EXPECT_TRUE(lineWith(l, "para stock") != "" || lineWith(l, "Producto para") != "");
  EXPECT_NE(lineWith(l, "Ponderados").find("7.0000"), std::string::npos) << "the stored origin cost";
  EXPECT_NE(lineWith(l, "Ultima Compra").find("5.0000"), std::string::npos) << "the replayed last purchase";
  EXPECT_NE(lineWith(l, "[INDICACIONES"), "");
  EXPECT_NE(lineWith(l, "TOMAR CADA 8 HORAS"), "");
  EXPECT_NE(lineWith(l, "Detalle de Entregas"), "");
  EXPECT_NE(lineWith(l, "REMI").find("02/03/2024"), std::string::npos);
  // The sums of the two deliveries stand on the line after the last one.
  auto last = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("502") != std::string::npos; });
  ASSERT_NE(last, l.end());
  ASSERT_NE(last + 1, l.end());
  std::istringstream sums(*(last + 1));
  std::vector<std::string> words{std::istream_iterator<std::string>(sums), {}};
  EXPECT_EQ(words, (std::vector<std::string>{"2.000", "1.000", "2.000"}));
  EXPECT_NE(lineWith(l, "L2024-03"), "");
  EXPECT_EQ(lineWith(l, "L2024-04"), "") << "a lot marked -8";
  EXPECT_NE(lineWith(l, "Cantidad a Devolver").find("1.0000"), std::string::npos);
  EXPECT_EQ(l.back().find("Fin del Reporte . . ."), l.back().find_first_not_of(' '));
  EXPECT_EQ(messages().lastStatus(), "") << "the status line is cleared when the document ends";
}

// A document that came from a terminal ticket prints the line's financing
// surcharge from the ticket with three decimals and "%", under the line's
// header block; a surcharge of 0 prints no such block.
TEST_P(ViewerScreens, TheLineReportPrintsTheSurchargeOfTheTicketLine) {
  ticket("TICKET1", 9,
         {{.line = 1, .product = Decimal(10001000), .profile = 3, .surcharge = Decimal("12.5")},
          {.line = 2, .product = Decimal(10001000), .profile = 3, .surcharge = Decimal("99")}});
  ticket("TICKET1", 10, {{.line = 1, .product = Decimal(10001000), .profile = 3, .financing = Decimal("7.25")}});
  ticket("TICKET1", 11, {{.line = 1, .product = Decimal(10001000), .profile = 3}});
  struct Case {
    int ticket;
    const char* printed;  // the block's line, blanks squeezed; "" for none
  };
  std::string type = "FCCRTA ";
  int number = 60, line = 1;
  size_t shown = 0;
  for (const Case& c : {Case{9, "Recargo Financiero 12.500 %"}, Case{10, "Recargo Financiero 7.250 %"}, Case{11, ""}}) {
    SCOPED_TRACE(c.ticket);
    run("UPDATE DOCUME SET DocuAfcTip = ?, DocuAfcNro = ? WHERE DocuNro = ?", "TICKET1", c.ticket, 60);
    ASSERT_EQ(db().commit(), db::kOk);
    PvMasInf(type, number, line);
    ASSERT_EQ(capture_->documents().size(), ++shown);
    const std::string text = pdfText(capture_->documents().back().pdf);
    auto p = pages(text);
    ASSERT_EQ(p.size(), 1u) << text;
    const std::string block = squeezed(lineWith(p[0], "Recargo Financiero"));
    EXPECT_EQ(block, c.printed) << text;
    if (!block.empty()) {
      // Between the line's prices and the patient.
      auto at = [&](const char* what) {
        return std::find_if(p[0].begin(), p[0].end(),
                            [&](const std::string& l) { return l.find(what) != std::string::npos; });
      };
      EXPECT_LT(at("Precio Unitario"), at("Recargo Financiero"));
      EXPECT_LT(at("Recargo Financiero"), at("Paciente"));
    }
  }
}

// Many texts run onto a second page without splitting a unit; a line that
// does not exist shows nothing; a cancel at an Esc check ends the report
// after what was drawn.
TEST_P(ViewerScreens, TheLineReportBreaksPagesAndStopsWhenCancelled) {
  for (int t = 3; t <= 60; ++t)
    road::insert(db(), road::Lint{"FCCRTA ", 60, 1, t, "TEXTO NUMERO " + std::to_string(t)});
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "FCCRTA ";
  int number = 60, line = 1;
  PvMasInf(type, number, line);
  ASSERT_EQ(capture_->documents().size(), 1u);
  auto p = pages(pdfText(capture_->documents()[0].pdf));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(lineWith(p[1], "Fin del Reporte"), "");
  EXPECT_EQ(lineWith(p[0], "Fin del Reporte"), "");
  int texts = 0;
  for (const auto& pg : p)
    for (const auto& l : pg) texts += l.find("TEXTO NUMERO") != std::string::npos;
  EXPECT_EQ(texts, 58) << "every text once, none split";

  line = 9;
  PvMasInf(type, number, line);
  EXPECT_EQ(capture_->documents().size(), 1u) << "no line: no document is shown";

  // Esc checks: after the reference, after the costs, then one per text.
  line = 1;
  messages().cancelAfter(4);
  PvMasInf(type, number, line);
  ASSERT_EQ(capture_->documents().size(), 2u);
  auto cut = pages(pdfText(capture_->documents()[1].pdf));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_NE(lineWith(cut[0], "TOMAR CADA 8 HORAS"), "");
  EXPECT_NE(lineWith(cut[0], "TEXTO NUMERO 3"), "");
  EXPECT_EQ(lineWith(cut[0], "TEXTO NUMERO 4"), "");
  EXPECT_EQ(lineWith(cut[0], "Fin del Reporte"), "");
}

// The due dates and the addenda, which stand above the viewer, say so
// without their subsystem and with a link installed open with the
// document; Ver XML opens the CFE's screen and the header reloads after
// it; the copy of a national CFE is its printed representation.
TEST_P(ViewerScreens, ActionsReachTheirScreensOrSayTheyAreNotAvailable) {
  std::string type = "FCCRTA ";
  int number = 60;
  std::vector<std::string> calls;
  std::string xml;
  whenModal([&](QWidget* w) {
    clickButton(w, QStringLiteral("Ver Vencimientos"));
    clickButton(w, QStringLiteral("Ver Adenda"));
    clickButton(w, QStringLiteral("Ver Asociado"));
    links_->WVerVenc = [&](const std::string& t, int n) { calls.push_back("WVerVenc " + t + std::to_string(n)); };
    clickButton(w, QStringLiteral("Ver Vencimientos"));
    whenModal([&](QWidget* x) {
      xml = static_cast<nax::screens::Form*>(x)->panelId() + " " + fieldText(x, "DocuNro");
      // The authority's answer arrives while the screen is open.
      run("UPDATE DOCUME SET DocuStatDG = ? WHERE DocuNro = ?", 2, number);
      ASSERT_EQ(db().commit(), db::kOk);
      key(x, Qt::Key_Escape);
    });
    clickButton(w, QStringLiteral("Ver XML"));
    EXPECT_EQ(fieldText(w, "TextoDGI"), "Comprobante Aceptado por DGI") << "reloaded after Ver XML";
    road::insert(db(), road::Vdtipo{"FCCRT", "E-TICKET CREDITO", 111});
    ASSERT_EQ(db().commit(), db::kOk);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_F8);  // no list: nothing moves, nothing breaks
    key(w, Qt::Key_Escape);
  });
  WvVerCab(type, number);
  EXPECT_EQ(exclaimed(), (std::vector<std::string>{kNotAvailableText, kNotAvailableText, kNoAssociatedText}));
  EXPECT_EQ(calls, (std::vector<std::string>{"WVerVenc FCCRTA 60"}));
  EXPECT_EQ(xml, "WVerXML 60");
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "Rep. Impresa de CFE");
}

// A copy of a document that is not electronic goes through the
// confirmation driver, which prints it (the type has a printer at the
// branch) and confirms it when it is still at -1: not without the
// confirmation right of its type, and the header shows the stored status
// after it.
TEST_P(ViewerScreens, APrintedCopyNeverConfirmsWithoutTheRight) {
  road::Docume d{.DocuTip = "FCCR   ", .DocuNro = 70, .Nro_deudor = 1001, .DocuStatus = -1, .DocuPend = Decimal(50),
                 .DocuTotal = Decimal(50)};
  road::insert(db(), d);
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", kSalesConfirmMenu, 1, "FCCR");
  run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
      "VALUES ('FCCR', 1, 'FAC', 3, 3, 0, 0)");
  ASSERT_EQ(db().commit(), db::kOk);
  auto printed = [&] { return capture_->documents().size(); };
  std::string type = "FCCR   ";
  int number = 70;
  whenModal([&](QWidget* w) {
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("dgiBlock"))->isVisible()) << "not an electronic type";
    EXPECT_EQ(fieldText(w, "stat"), "-1");
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed(), 0u) << "refused: the driver is not called";
    EXPECT_EQ(fieldText(w, "stat"), "-1");
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", kSalesConfirmMenu, 7, 1);
    ASSERT_EQ(db().commit(), db::kOk);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed(), 1u);
    EXPECT_EQ(fieldText(w, "stat"), "0") << "confirmed, and the header is read again after printing";
    // Now confirmed, a copy needs no right any more.
    run("DELETE FROM RIGHTS");
    ASSERT_EQ(db().commit(), db::kOk);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed(), 2u);
    // An invoice on an export folder goes with code 4, which only prints
    // and so asks for no right, also on a document still at -1.
    run("UPDATE DOCUME SET CarpTipo = ?, DocuStatus = ? WHERE DocuNro = ?", "CEXP", -1, 70);
    ASSERT_EQ(db().commit(), db::kOk);
    key(w, Qt::Key_F5);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed(), 3u) << "code 4 needs no right";
    EXPECT_EQ(fieldText(w, "stat"), "-1") << "code 4 only prints";
    key(w, Qt::Key_Escape);
  });
  WvVerCab(type, number);
  EXPECT_EQ(exclaimed(), std::vector<std::string>(1, "El Usuario no Tiene Permiso para Confirmar este Comprobante"));
  for (const auto& doc : capture_->documents()) EXPECT_EQ(doc.name, "Rep. Impresa de CFE");
}

NAX_DB_TEST_SUITE(ViewerScreens);

}  // namespace
