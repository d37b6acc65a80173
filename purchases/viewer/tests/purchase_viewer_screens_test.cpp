// The purchase viewer driven as a user would on the offscreen platform:
// the header and its actions, the lines with their options, the size grid,
// the addenda, and the line report read back from its PDF.
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "common/fixed_text.h"
#include "documents/testing/view_fields.h"
#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/testing/pdf_text.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"
#include "purchases/viewer/screens/purchase_header_screen.h"
#include "purchases/viewer/screens/purchase_lines_screen.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"
#include "purchases/viewer/screens/variant_grid_screen.h"
#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer::screens {
namespace {

using nax::documents::testing::expectFields;

using namespace nax::screens::testing;
using namespace nax::print::testing;
using nax::screens::fieldText;
using viewer::testing::kSupplier;

// While it lives, every modal screen that opens over `base` is named and
// closed: an action that must open nothing shows here what it opened.
class ScreensOpened {
 public:
  explicit ScreensOpened(QWidget* base) : base_(base) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == base_.data() || !w->isVisible()) return;
      titles.push_back(w->windowTitle().toStdString());
      key(w, Qt::Key_Escape);
    });
    timer_.start(10);
  }
  std::vector<std::string> titles;

 private:
  QPointer<QWidget> base_;
  QTimer timer_;
};

class PurchaseViewerScreens : public viewer::testing::PurchaseViewerTest {
 protected:
  void SetUp() override {
    PurchaseViewerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    product(60002001, "PANTALON DE JEAN S AZUL", 60, 60002000, 1, 1);
    product(60002003, "PANTALON DE JEAN M AZUL", 60, 60002000, 2, 1);
    product(70005000, "VACUNA ANTIGRIPAL", 70);
    run("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'S', 'CHICO'), (2, 'M', 'MEDIANO')");
    run("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (1, 'AZUL', 'AZUL INDIGO')");
    doc("REMI", 7, 0, 1, Date::ymd(2024, 3, 1), Date(), "10", "5");
    line("REMI", 7, {.number = 1, .product = 60002001, .qty = "10", .net = "1000", .invoiced = "3"});
    line("REMI", 7, {.number = 2, .product = 70005000, .qty = "2", .net = "300"});
    line("REMI", 7, {.number = 3, .product = 60002001, .qty = "5", .net = "500", .flag = 1});
    text("REMI", 7, 1, 1, "Primera caja");
    text("REMI", 7, 3, 1, "Segunda caja");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::vector<std::string> exclaimed() { return messages().texts("exclaim"); }
  std::string reportText(size_t n) { return pdfText(capture_->documents().at(n).pdf); }
  // The title of the next modal screen, closed at once.
  void noteNextScreen(std::vector<std::string>& opened) {
    whenModal([&opened](QWidget* s) {
      opened.push_back(s->windowTitle().toStdString());
      key(s, Qt::Key_Escape);
    });
  }

  print::testing::TestCapture capture_;
};

// The header shows the document; its due dates go by the kind of the type
// (a delivery note's own instalments); each printed copy goes through the
// confirmation driver, which prints one copy of the type at the station's
// branch and confirms nothing, and Renovar reads the stored status again,
// with its sentence and "Pendiente".
TEST_P(PurchaseViewerScreens, TheHeaderFollowsItsActionsAndRenovarRefreshesTheSentence) {
  std::vector<std::string> opened;
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('REMI', 1, 0, 1, "
      "'CF', 1)");
  run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('REMI', 'REMITO')");
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "REMI";
  int number = 7, supplier = kSupplier;
  bool drove = false;
  whenModal([&](QWidget* w) {
    drove = true;
    auto* form = dynamic_cast<WcVerCabForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Cabezal Comprobante"));
    expectFields(w, {{"companyName", "COOPERATIVA NAX DE CONSUMO"}, {"Nom_acreed", "ALMACEN MAYORISTA DEL NORTE"},
                     {"Nro_acreed", "502"}, {"CDocuDto1", "10.00"}, {"CDocuPend", "100.00"},
                     {"statusSentence", "Comprobante Confirmado, Totalmente Pendiente"}});
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cOrdMModo"))->currentText(),
              QStringLiteral("Utilidad del Producto"));
    EXPECT_FALSE(form->panelIdShown());
    key(w, Qt::Key_F2);
    EXPECT_TRUE(form->panelIdShown());
    key(w, Qt::Key_F2);
    EXPECT_FALSE(form->panelIdShown());

    noteNextScreen(opened);
    clickButton(w, QStringLiteral("Ver Vencimientos"));
    // The keys reach the header once it is the active window again.
    w->activateWindow();
    wait(50);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    clickButton(w, QStringLiteral("Imprimir Copia"));
    // Another station settles the document meanwhile.
    run("UPDATE CDOCUM SET CDocuStatu = 2, CDocuPend = 0, cOrdMModo = 'N'");
    ASSERT_EQ(db().commit(), db::kOk);
    EXPECT_EQ(fieldText(w, "CDocuPend"), "100.00") << "a copy reads nothing again";
    key(w, Qt::Key_F5);
    EXPECT_EQ(fieldText(w, "statusSentence"), "Comprobante Confirmado, Totalmente Cancelado");
    EXPECT_EQ(fieldText(w, "CDocuPend"), "0.00");
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cOrdMModo"))->currentText(),
              QStringLiteral("No Calcular Utilidad"));
    EXPECT_EQ(form->heldStatus(), 2);
    key(w, Qt::Key_Return);
  });
  WcVerCab(type, number, supplier);
  EXPECT_TRUE(drove);
  EXPECT_EQ(opened, std::vector<std::string>{"Ver Vencimientos"});
  ASSERT_EQ(capture_->documents().size(), 2u);
  for (const auto& d : capture_->documents()) EXPECT_EQ(d.name, "Impresión Comprobante Compras");
  auto& audit = db().stmt("test:audit", "SELECT COUNT(*) FROM AUDITO");
  ASSERT_EQ(audit.exec(), db::kOk);
  EXPECT_EQ(audit.i(0), 0) << "a copy confirms nothing";
  audit.close();
  EXPECT_EQ(type, "REMI");
  EXPECT_EQ(number, 7);
}

// A document whose supplier is gone shows its key and its status sentence;
// a credit note's due dates are the instalments it paid, and without a
// printer for its type its copy prints nothing.
TEST_P(PurchaseViewerScreens, ADocumentWithoutItsSupplierShowsItsKeyAndSentence) {
  doc("NCRE", 40, -1);
  run("DELETE FROM ACREED");
  std::string type = "NCRE";
  int number = 40, supplier = kSupplier;
  std::vector<std::string> opened;
  whenModal([&](QWidget* w) {
    expectFields(w, {{"CDocuTip", "NCRE"}, {"CDocuNro", "40"}, {"Nro_acreed", "502"}, {"Nom_acreed", ""},
                     {"CDocuPend", "0.00"}, {"statusSentence", "El Comprobante No ha sido Confirmado"}});
    noteNextScreen(opened);
    clickButton(w, QStringLiteral("Ver Vencimientos"));
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_Escape);
  });
  WcVerCab(type, number, supplier);
  EXPECT_EQ(opened, std::vector<std::string>{"Ver Vtos. de Documentos Pago"});
  EXPECT_TRUE(exclaimed().empty());
  EXPECT_TRUE(capture_->documents().empty());
}

// Options "1", "X", "1": a report for the first and the third line in grid
// order, "Opción Desconocida" once, then the lines load again with every
// option blank; "Asociado" opens the lines of the order with this supplier.
TEST_P(PurchaseViewerScreens, OptionsGiveTheirReportsInGridOrderThenTheLinesLoadAgain) {
  doc("ORDC", 1);
  line("ORDC", 1, {.number = 1, .product = 60002003});
  std::string type = "REMI";
  int number = 7, supplier = kSupplier;
  std::string associated;
  whenModal([&](QWidget* header) {
    whenModal([&](QWidget* w) {
      auto* form = dynamic_cast<WcVerLinForm*>(w);
      ASSERT_NE(form, nullptr);
      auto* grid = form->grid();
      ASSERT_EQ(grid->rowCount(), 3);
      EXPECT_EQ(fieldText(w, "Nom_acreed"), "ALMACEN MAYORISTA DEL NORTE");
      EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("CDocuStatu"))->currentText(), QStringLiteral("Confirmada"));
      grid->setOption(0, "1");
      grid->setOption(1, "x");
      grid->setOption(2, "1");
      form->enterAction();
      for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(grid->option(r), "") << r;
      EXPECT_EQ(grid->currentRow(), 0);
      key(w, Qt::Key_Escape);
    });
    clickButton(header, QStringLiteral("Ver Líneas"));
    whenModal([&](QWidget* w) {
      auto* form = dynamic_cast<WcVerLinForm*>(w);
      ASSERT_NE(form, nullptr);
      associated = fieldText(w, "CDocuTip") + " " + fieldText(w, "Nro_acreed") + " " +
                   std::to_string(form->grid()->rowCount());
      key(w, Qt::Key_Escape);
    });
    clickButton(header, QStringLiteral("Asociado"));
    key(header, Qt::Key_Escape);
  });
  WcVerCab(type, number, supplier);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{nax::screens::kUnknownOptionText});
  ASSERT_EQ(capture_->documents().size(), 2u);
  EXPECT_EQ(capture_->documents()[0].name, "Info por debajo de una Línea");
  EXPECT_NE(squeezed(reportText(0)).find("Más Información sobre Línea 1 del Comprobante REMI 7"), std::string::npos);
  EXPECT_NE(squeezed(reportText(1)).find("Más Información sobre Línea 3 del Comprobante REMI 7"), std::string::npos);
  EXPECT_EQ(associated, "ORDC 502 1");
}

// The grid's colour rules, the row message in the status line, Cuadro on a
// product without master, the product's flow of the current line, and an
// empty grid on which the line actions open nothing.
TEST_P(PurchaseViewerScreens, TheLinesColourTheirRowsAndActOnlyOnALine) {
  std::string flowed;
  std::string type = "REMI";
  int number = 7, supplier = kSupplier;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WcVerLinForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(messages().lastStatus().substr(0, 12), "Primera caja");
    // Line 3 is inactive: "#" and the description maroon on silver; line 1
    // was partly invoiced on a receipt: its quantity green on white.
    auto* grid = form->grid();
    auto colour = [&](int r, int c, Qt::ItemDataRole role) {
      return grid->model()->data(grid->model()->index(r, c), role).value<QColor>();
    };
    for (int c : {WcVerLinForm::kLine, WcVerLinForm::kDescription}) {
      EXPECT_EQ(colour(2, c, Qt::ForegroundRole), QColor(128, 0, 0));
      EXPECT_EQ(colour(2, c, Qt::BackgroundRole), QColor(192, 192, 192));
      EXPECT_FALSE(grid->model()->data(grid->model()->index(0, c), Qt::ForegroundRole).isValid());
    }
    EXPECT_EQ(colour(0, WcVerLinForm::kQuantity, Qt::ForegroundRole), QColor(0, 128, 0));
    EXPECT_EQ(colour(0, WcVerLinForm::kQuantity, Qt::BackgroundRole), QColor(255, 255, 255));
    EXPECT_FALSE(grid->model()->data(grid->model()->index(1, WcVerLinForm::kQuantity), Qt::ForegroundRole).isValid());
    form->grid()->setCurrentRow(1);
    EXPECT_EQ(messages().lastStatus(), std::string(101, ' ') + "FARMACIA" +
                                           std::string(22, ' ') + " MEDICAMENTOS" + std::string(18, ' '))
        << "the text, family and subfamily at their full widths";
    key(w, Qt::Key_F11);
    whenModal([&](QWidget* flow) {
      flowed = flow->windowTitle().toStdString() + ": " +
               QString::fromStdString(fieldText(flow, "code")).trimmed().toStdString();
      key(flow, Qt::Key_Escape);
    });
    key(w, Qt::Key_F10);
    key(w, Qt::Key_Escape);
  });
  WcVerLin(type, number, supplier);
  EXPECT_EQ(flowed, "Flujo Anual Producto: 70 005 000");
  EXPECT_EQ(exclaimed(), std::vector<std::string>{kNoMasterText});

  // An empty grid: no report, no product form, no flow.
  std::vector<std::string> opened{"none"};
  type = "FC";
  number = 99;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WcVerLinForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->grid()->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("CDocuStatu"))->currentText(), QStringLiteral("Borrador"));
    ScreensOpened screens(w);
    form->moreInformation();
    form->flow();
    form->product();
    opened = screens.titles;
    key(w, Qt::Key_Escape);
  });
  WcVerLin(type, number, supplier);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(capture_->documents().empty());
}

// F11 on a variant opens its master's size grid: the variant on two lines
// sums both, and the total under the grid is the column's sum.
TEST_P(PurchaseViewerScreens, TheSizeGridOfAVariantTotalsItsColumn) {
  std::string type = "REMI";
  int number = 7, supplier = kSupplier;
  std::string total, first;
  int rows = 0;
  whenModal([&](QWidget* lines) {
    whenModal([&](QWidget* w) {
      auto* form = dynamic_cast<WVerCuadroForm*>(w);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Cuadro"));
      rows = form->grid()->rowCount();
      first = form->grid()->text(0, WVerCuadroForm::kText);
      total = fieldText(w, "totCant");
      EXPECT_EQ(fieldText(w, "ProdMastCo"), "60002000");
      EXPECT_EQ(form->grid()->text(1, WVerCuadroForm::kCant), "0.000");
      key(w, Qt::Key_Escape);
    });
    key(lines, Qt::Key_F11);
    key(lines, Qt::Key_Escape);
  });
  WcVerLin(type, number, supplier);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(first, "Primera caja Segunda caja ");
  EXPECT_EQ(total, "15.000");
}

// The addenda shows its 2500 characters whole; a document without its
// supplier reads as not found, the company line blank too.
TEST_P(PurchaseViewerScreens, TheAddendaShowsWholeOrNothing) {
  std::string full;
  while (common::charCount(full) < 2500) full += "Mercadería revisada. ";
  full = common::cutChars(full, 2500);
  run("UPDATE CDOCUM SET cDocuAdend = ?", db::Text{full});
  std::string type = "REMI";
  int number = 7, supplier = kSupplier;
  std::string shown, company;
  whenModal([&](QWidget* w) {
    shown = w->findChild<QPlainTextEdit*>(QStringLiteral("cDocuAdend"))->toPlainText().toStdString();
    company = fieldText(w, "companyName");
    key(w, Qt::Key_Escape);
  });
  WcVerAdenda(type, number, supplier);
  EXPECT_EQ(shown, full);
  EXPECT_EQ(company, "COOPERATIVA NAX DE CONSUMO");

  run("DELETE FROM ACREED");
  whenModal([&](QWidget* w) {
    shown = w->findChild<QPlainTextEdit*>(QStringLiteral("cDocuAdend"))->toPlainText().toStdString();
    company = fieldText(w, "companyName");
    EXPECT_EQ(fieldText(w, "CDocuNro"), "7");
    key(w, Qt::Key_Escape);
  });
  WcVerAdenda(type, number, supplier);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(company, "");
}

// The report of an order line: cost 85.5000 under discounts 10 and 5,
// Markon 58.60 for margin 30 at VAT 22, status 3 "DESCONOCIDO", and the
// notes of what the line lacks; its lot section only where the subfamily
// keeps lots.
TEST_P(PurchaseViewerScreens, TheLineReportPrintsItsBands) {
  doc("ORDC", 5, 3, 1, Date::ymd(2024, 3, 1), Date(), "10", "5");
  line("ORDC", 5, {.number = 1, .product = 70005000, .qty = "10", .net = "1000", .margin = "30"});
  line("ORDC", 5, {.number = 2, .product = 60002001, .qty = "1", .net = "1", .margin = "0"});
  line("ORDC", 5, {.number = 3, .product = 60002001, .qty = "1", .net = "1", .margin = "-5"});
  std::string type = "ORDC";
  int number = 5, supplier = kSupplier, l = 1;
  PCMasInf(type, number, supplier, l);
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents()[0],
                                                 "purchases/viewer/tests/golden/line_report.txt",
                                                 {nax::testing::kTestStation}));
  auto p = pages(reportText(0));
  ASSERT_EQ(p.size(), 1u);
  const auto& t = p[0];
  EXPECT_NE(squeezed(lineWith(t, "Estado")).find("Estado DESCONOCIDO"), std::string::npos);
  EXPECT_NE(squeezed(lineWith(t, "Costo ")).find("Costo $ 85.5000"), std::string::npos);
  EXPECT_NE(squeezed(lineWith(t, "Markon")).find("Utilidad 30.00 % Markon 58.60 %"), std::string::npos);
  EXPECT_FALSE(lineWith(t, "No hay Detalle de Líneas").empty());
  EXPECT_FALSE(lineWith(t, "No hay Detalle de Entregas").empty());
  EXPECT_FALSE(lineWith(t, "No hay Lotes Asociados").empty());
  EXPECT_FALSE(lineWith(t, "Fin del Reporte").empty());
  for (int n : {2, 3}) {
    l = n;
    PCMasInf(type, number, supplier, l);
    const auto q = pages(reportText(capture_->documents().size() - 1))[0];
    EXPECT_NE(squeezed(lineWith(q, "Markon")).find("Markon 0.00 %"), std::string::npos) << n;
    EXPECT_TRUE(lineWith(q, "Lote").empty()) << "a subfamily without lots prints no lot section";
  }
  // A credit note prints no margin band; a key without its line opens no
  // preview and says so.
  doc("NCRE", 6);
  line("NCRE", 6, {.number = 1, .product = 60002001, .margin = "30"});
  type = "NCRE";
  number = 6;
  l = 1;
  PCMasInf(type, number, supplier, l);
  ASSERT_EQ(capture_->documents().size(), 4u);
  EXPECT_TRUE(lineWith(pages(reportText(3))[0], "Markon").empty());
  l = 9;
  PCMasInf(type, number, supplier, l);
  EXPECT_EQ(capture_->documents().size(), 4u);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{kLineNotFoundText});
}

// A dollar line converts its cost at the issue date when its rate date is
// empty, and says "sin cotiz." without a rate; a movement storing no
// national average prints the four recomputed costs beside the two stored
// origin ones.
TEST_P(PurchaseViewerScreens, TheLineReportConvertsDollarsAndRecomputesMissingAverages) {
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, 40, 40, 40)",
      Date::ymd(2024, 3, 1));
  doc("FC", 20, 0, 2, Date::ymd(2024, 3, 1));
  doc("FC", 21, 0, 2, Date::ymd(2023, 1, 1));
  line("FC", 20, {.number = 1, .product = 70005000, .qty = "4", .net = "40", .stocked = "4"});
  line("FC", 21, {.number = 1, .product = 70005000, .qty = "4", .net = "40"});
  run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, "
      "StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr) VALUES ('COM', 'FC', 20, ?, 1, 1, ?, 70005000, 4, 0, "
      "10, 2, 400, 10, 10, 0, 10.5, 0, '', 4, ' ', 0, ' ')",
      kSupplier, Date::ymd(2024, 3, 1));
  std::string type = "FC";
  int number = 20, supplier = kSupplier, l = 1;
  PCMasInf(type, number, supplier, l);
  number = 21;
  PCMasInf(type, number, supplier, l);
  ASSERT_EQ(capture_->documents().size(), 2u);
  const auto a = pages(reportText(0))[0];
  EXPECT_NE(squeezed(lineWith(a, "Costo ")).find("Costo U$S 10.0000 MN 400.00"), std::string::npos);
  // Product costing replays the one movement: 400 in pesos, 10 in dollars.
  EXPECT_EQ(squeezed(lineWith(a, "Ponderado")), "Ponderado 400.0000 10.5000 10.0000");
  EXPECT_EQ(squeezed(lineWith(a, "Ultima Compra")), "Ultima Compra 400.0000 10.0000 10.0000");
  const auto b = pages(reportText(1))[0];
  EXPECT_NE(squeezed(lineWith(b, "Costo ")).find("Costo U$S 10.0000 MN sin cotiz."), std::string::npos);
  EXPECT_TRUE(lineWith(b, "Costos Activos").empty()) << "nothing stocked, no movement";
}

// Forty texts run over pages, each whole on one page, and the bands after
// them follow on the last.
TEST_P(PurchaseViewerScreens, ManyTextsRunOverPagesWithoutSplittingABand) {
  for (int n = 1; n <= 40; ++n) text("REMI", 7, 2, n, "Texto numero " + std::to_string(n));
  std::string type = "REMI";
  int number = 7, supplier = kSupplier, l = 2;
  PCMasInf(type, number, supplier, l);
  ASSERT_EQ(capture_->documents().size(), 1u);
  const auto p = pages(reportText(0));
  ASSERT_GE(p.size(), 2u);
  int seen = 0;
  for (const auto& page : p)
    for (const auto& line : page)
      if (line.find("Texto numero") != std::string::npos) ++seen;
  EXPECT_EQ(seen, 40);
  EXPECT_FALSE(lineWith(p.back(), "Texto numero 40").empty());
  EXPECT_FALSE(lineWith(p.back(), "Fin del Reporte").empty());
  EXPECT_FALSE(lineWith(p.back(), "No hay Lotes Asociados").empty());
}

NAX_DB_TEST_SUITE(PurchaseViewerScreens);

}  // namespace
}  // namespace nax::purchases::viewer::screens
