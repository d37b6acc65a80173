// The statistics panels driven as a user would on the offscreen platform,
// and the stock-document line report read back from its PDF.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/application.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/scoped_links.h"
#include "products/statistics/screens/statistics_screens.h"
#include "stock/testing/stock_fixture.h"

using namespace nax;
using namespace nax::products::statistics::screens;
using namespace nax::screens::testing;
using nax::screens::Grid;

namespace {


Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

std::string pdfText(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

std::string text(QWidget* w, const char* name) {
  auto* f = w->findChild<QLineEdit*>(QString::fromUtf8(name));
  EXPECT_NE(f, nullptr) << name;
  return f ? f->text().toStdString() : "";
}

class StatisticsScreens : public stock::testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({d(2025, 6, 15), 10, 0, 0});
    subfamily(10, 1, {.lots = "S"});
    product({.code = kRice, .master = kMaster, .size = 38});
    product({.code = kOther, .master = kMaster, .size = 40});
    run("INSERT INTO MASTER (MastCod, MastDes, MastDes1, Cod_famili) VALUES (?, 'M', 'jarra de vidrio', 10)", kMaster);
    buy(kRice, d(2025, 3, 4), "10", "5");
    buy(kRice, d(2025, 3, 9), "30", "7");
    buy(kOther, d(2024, 9, 2), "6", "8");
    movement({.system = "VEN", .type = "FCRE   ", .number = ++number_, .date = d(2025, 4, 2), .product = kRice,
              .quantity = Decimal(-4)});
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    Clock::reset();
    StockTest::TearDown();
  }
  // The rows of the grid of the panel `open` shows, and the text of its
  // field `name`.
  std::pair<int, std::string> shownBy(const std::function<void()>& open, const char* name) {
    std::pair<int, std::string> shown{-1, ""};
    whenModal([&](QWidget* w) {
      shown = {w->findChild<Grid*>()->rowCount(), text(w, name)};
      key(w, Qt::Key_Escape);
    });
    open();
    return shown;
  }
  void buy(const Decimal& p, const Date& day, const char* qty, const char* cost) {
    movement({.number = ++number_, .date = day, .product = p, .quantity = Decimal(qty), .national = Decimal(cost),
              .dollars = Decimal(1)});
  }

  const Decimal kRice{10001000}, kOther{10002000}, kMaster{6000100};
  int number_ = 0;
  print::testing::TestCapture capture_;
};

// Thirteen months, oldest first, with the totals of the figures; a zero
// shows as a grey block; F5 rebuilds from the figures of the opening.
TEST_P(StatisticsScreens, TheYearlyFlowOfAProduct) {
  Decimal code = kRice;
  bool seen = false;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Flujo Anual Producto");
    EXPECT_EQ(text(w, "code"), "    10 001 000");
    EXPECT_EQ(text(w, "description"), "PRODUCTO 10001000");
    auto* grid = w->findChild<Grid*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(grid->text(0, 0), "JUN 2024");
    EXPECT_EQ(grid->text(9, 0), "MAR 2025");
    EXPECT_EQ(grid->text(9, 1), "40.000");
    EXPECT_EQ(grid->text(9, 3), "6.5000");
    EXPECT_EQ(grid->text(12, 0), "JUN 2025");
    EXPECT_EQ(text(w, "totalPurchases"), "40.000");
    EXPECT_EQ(text(w, "totalSales"), "-4.000");
    EXPECT_EQ(text(w, "lastDate"), "09/03/2025");
    EXPECT_EQ(text(w, "salesSince"), "-4.000");
    const QModelIndex zero = grid->model()->index(0, 1), figure = grid->model()->index(9, 1);
    EXPECT_EQ(grid->model()->data(zero, Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    EXPECT_EQ(grid->model()->data(zero, Qt::ForegroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    EXPECT_NE(grid->model()->data(figure, Qt::ForegroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    EXPECT_TRUE(messages().lastStatus().empty());
    saveScreenshot(w, "wanioprod");

    // Later movements show only when the panel opens again.
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
        "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
        "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
        "SELECT SisCod, StkMTipo, 999, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, StkMBltCan, "
        "StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkmOrden, "
        "StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P FROM STKMOV WHERE StkMNro = 1");
    key(w, Qt::Key_F5);
    EXPECT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(text(w, "totalPurchases"), "40.000");

    // Visualizar on the month of March lists its purchases.
    grid->setCurrentRow(9);
    whenModal([&](QWidget* m) {
      EXPECT_EQ(m->windowTitle().toStdString(), "Movimientos de Stock de un Mes Producto");
      auto* list = m->findChild<Grid*>();
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->rowCount(), 3);  // the two purchases and the one posted meanwhile
      EXPECT_EQ(QString::fromStdString(text(m, "month")).trimmed(), QStringLiteral("3"));
      saveScreenshot(m, "wstkmovmesprod");
      key(m, Qt::Key_Escape);
    });
    clickButton(w, QStringLiteral("Visualizar"));
    EXPECT_EQ(grid->currentRow(), 9);
    seen = true;
    key(w, Qt::Key_Escape);
  });
  WAnioProd(code);
  EXPECT_TRUE(seen);
  EXPECT_EQ(code, kRice);
}

TEST_P(StatisticsScreens, AnUnknownProductOpensEmpty) {
  Decimal code(777);
  EXPECT_EQ(shownBy([&] { WAnioProd(code); }, "description"), std::make_pair(0, std::string()));
  EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
}

// The master's twelve months over its variants; its sizes, one row per
// receipt.
TEST_P(StatisticsScreens, TheMasterFlowAndItsSizes) {
  Decimal code = kRice;
  bool sized = false;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Flujo Anual de Maestro");
    EXPECT_EQ(text(w, "masterDescription"), "JARRA DE VIDRIO");
    auto* grid = w->findChild<Grid*>();
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->text(0, 0), "");       // JUN 2024: nothing moved
    EXPECT_EQ(grid->text(3, 0), "SET 2024");  // the other size's purchase
    EXPECT_EQ(text(w, "totalPurchases"), "46.000");
    EXPECT_EQ(text(w, "totalSales"), "-4.000");
    saveScreenshot(w, "wanomast");
    whenModal([&](QWidget* s) {
      EXPECT_EQ(s->windowTitle().toStdString(), "Talles Maestro");
      auto* sizes = s->findChild<Grid*>();
      ASSERT_EQ(sizes->rowCount(), 3);
      sized = true;
      key(s, Qt::Key_Escape);
    });
    clickButton(w, QStringLiteral("Talles"));
    key(w, Qt::Key_Escape);
  });
  WAnioMast(code);
  EXPECT_TRUE(sized);

  // A product without a master: the master 0 has no row, the grid stays
  // empty.
  product({.code = Decimal(10003000)});
  Decimal lone(10003000);
  EXPECT_EQ(shownBy([&] { WAnioMast(lone); }, "master"), std::make_pair(0, std::string("0")));
}

// The line report in the preview: its status, its costs, its texts over
// two pages with no block split, and the lots of a subfamily that keeps
// them.
TEST_P(StatisticsScreens, TheStockDocumentLineReport) {
  run("INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiDepoOr, RasiDepoDe) VALUES (?, 5, ?, 1, 2)", "TRAS   ",
      d(2025, 3, 10));
  run("INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid, RasiPrecio, RLogCrit, RLogCosMN, "
      "RLogCosMO, RLogCosUS, RLinDoc, RasiORDP) VALUES (?, 5, 1, ?, 4, ?, 'PPP', 10, 10, 1, 'U', 42)",
      "TRAS   ", kRice, Decimal("12.5"));
  for (int n = 1; n <= 50; ++n)
    run("INSERT INTO RLINTX (RasiTip, RasiNro, RasiNroLin, rLinNro, rLinTexto) VALUES (?, 5, 1, ?, ?)", "TRAS   ", n,
        "TEXTO " + std::to_string(n));
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "TRAS   ";
  int number = 5, line = 1;
  PrMasInf(type, number, line);
  ASSERT_EQ(capture_->documents().size(), 1u);
  const std::string pdf = pdfText(capture_->documents()[0].pdf);
  // The status text's own blanks are the table's (tested alone); the PDF
  // read back spaces words by their place.
  EXPECT_NE(pdf.find("Incluido en Orden de Producción Nº"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("10 001 000"), std::string::npos);
  EXPECT_NE(pdf.find("12.5000"), std::string::npos);
  EXPECT_NE(pdf.find("10/03/2025"), std::string::npos);
  EXPECT_NE(pdf.find("No hay Lotes Asociados"), std::string::npos);
  EXPECT_NE(pdf.find("Fin del Reporte . . ."), std::string::npos);
  // Two pages: the text that no longer fits opens the second.
  EXPECT_EQ(std::count(pdf.begin(), pdf.end(), '\f'), 2) << pdf;
  const std::string second = pdf.substr(pdf.find('\f'));
  EXPECT_NE(second.find("TEXTO 50"), std::string::npos);
  EXPECT_EQ(second.find("TEXTO 1\n"), std::string::npos);
  EXPECT_EQ(type, "TRAS   ");

  // Esc answered yes stops at the first text line: no end.
  messages().cancelAfter(0);
  PrMasInf(type, number, line);
  ASSERT_EQ(capture_->documents().size(), 2u);
  const std::string cut = pdfText(capture_->documents()[1].pdf);
  EXPECT_EQ(cut.find("Fin del Reporte"), std::string::npos);
  EXPECT_NE(cut.find("TEXTO 1"), std::string::npos);
  EXPECT_EQ(cut.find("TEXTO 2"), std::string::npos);
}

// A requisition line that moved another product: its stock product
// block, the replayed costs of a movement without weighted cost, the
// satisfaction entries and the lots, as the golden dump holds them.
TEST_P(StatisticsScreens, TheLineReportOfARequisitionMatchesItsGoldenDump) {
  run("INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiDepoOr, RasiDepoDe) VALUES (?, 6, ?, 1, 2)", "PINT01 ",
      d(2025, 3, 11));
  run("INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid, RasiPrecio, RLogCrit, RLogCosMN, "
      "RLogCosMO, RLogCosUS, RLinDoc, RasiORDP) VALUES (?, 6, 2, ?, 4, ?, 'PPP', 10, 10, 1, 'Q', 0)",
      "PINT01 ", kRice, Decimal("12.5"));
  movement({.system = "STK", .type = "PINT01 ", .number = 6, .line = 2, .date = d(2025, 3, 11), .product = kOther,
            .quantity = Decimal(-4), .national = Decimal(8), .dollars = Decimal(1), .origin = Decimal(8)});
  run("INSERT INTO PIENTR (RasiTip, RasiNro, RasiNroLin, RasiEFch, RasiEADMI, RasiENro, RasiEAcr, RasiELin, "
      "RasiEPrev, RasiEDone) VALUES (?, 6, 2, ?, 12, 345, 502, 1, 4, 3)",
      "PINT01 ", d(2025, 3, 12));
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "StkLCant, StkLBlts, StkLStat) VALUES ('STK', ?, 6, 77, 2, 1, 'L-2025-03', 5, ?, 4, 1, 0)",
      "PINT01 ", kOther);
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "PINT01 ";
  int number = 6, line = 2;
  PrMasInf(type, number, line);
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(capture_->documents()[0],
                                                 "products/statistics/tests/golden/prmasinf.txt"));
  const std::string pdf = pdfText(capture_->documents()[0].pdf);
  EXPECT_NE(pdf.find("PRODUCTO 10002000"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("L-2025-03"), std::string::npos);
  EXPECT_NE(pdf.find("No hay Detalle de Líneas"), std::string::npos);
  EXPECT_NE(pdf.find("Línea de Requisitoria Parcialmente Satisfecha"), std::string::npos);
}

// The month's list: the filter, a sort that stays across F5, and
// Visualizar handing the purchase line to its report with the supplier and
// printing the sales line's report of the sales viewer.
TEST_P(StatisticsScreens, TheMonthsMovementsSortAndShowTheirLine) {
  nax::testing::ScopedLinks<StatisticsLinks> links(statisticsLinks());
  std::vector<std::string> reported;
  links->PCMasInf = [&](std::string& type, int& number, int& supplier, int& line) {
    reported.push_back(type + " " + std::to_string(number) + " " + std::to_string(supplier) + " " +
                       std::to_string(line));
  };
  movement({.system = "VEN", .type = "FCRE   ", .number = ++number_, .date = d(2025, 3, 20), .product = kRice,
            .quantity = Decimal(-6)});
  run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor) VALUES ('FCRE', ?, ?, 1001)", number_,
      d(2025, 3, 20));
  run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid) VALUES ('FCRE', ?, 1, ?, 6)", number_,
      kRice);
  movement({.system = "TRA", .type = "TRA    ", .number = ++number_, .date = d(2025, 3, 21), .product = kRice,
            .quantity = Decimal(-1), .key = "-"});
  ASSERT_EQ(db().commit(), db::kOk);
  Decimal code = kRice;
  int year = 2025, month = 3;
  whenModal([&](QWidget* w) {
    auto* grid = w->findChild<Grid*>();
    ASSERT_EQ(grid->rowCount(), 3);  // the transfer's blank key is in no month
    EXPECT_EQ(grid->text(0, 0), "COM");
    emit grid->horizontalHeader()->sectionClicked(6);  // Fecha: ascending
    emit grid->horizontalHeader()->sectionClicked(7);  // Cantidad: descending
    EXPECT_EQ(grid->text(0, 7), "30.000");
    EXPECT_EQ(grid->text(2, 7), "-6.000");
    key(w, Qt::Key_F5);
    EXPECT_EQ(grid->text(0, 7), "30.000");
    grid->setCurrentRow(1);
    clickButton(w, QStringLiteral("Visualizar"));
    EXPECT_EQ(grid->currentRow(), 1);
    grid->setCurrentRow(2);  // the sale: its report is the sales viewer's
    clickButton(w, QStringLiteral("Visualizar"));
    auto* filter = w->findChild<QComboBox*>(QStringLiteral("Sistema"));
    filter->setCurrentIndex(0);  // Compras, reloaded at F5
    key(w, Qt::Key_F5);
    EXPECT_EQ(grid->rowCount(), 2);
    key(w, Qt::Key_Escape);
  });
  WStkMovMesProd(code, year, month);
  EXPECT_EQ(reported, (std::vector<std::string>{"FCOM 1 77 1"}));
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "info de una línea");
  EXPECT_NE(pdfText(capture_->documents()[0].pdf).find("FCRE"), std::string::npos);
  EXPECT_EQ(year, 2025);

  // Month 0 lists nothing and says so.
  month = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->findChild<Grid*>()->rowCount(), 0);
    key(w, Qt::Key_Escape);
  });
  WStkMovMesProd(code, year, month);
  EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
}

// The list's own keys: text typed into "Lote y Ubicación" stays in its
// row (no other column takes any), F1 opens the column's topic, a filter
// changed and left reloads at F2, and Ctrl+End on an empty list looks again.
TEST_P(StatisticsScreens, TheMonthsListTakesALotTextAndReloadsWhenAsked) {
  Decimal code = kRice;
  int year = 2025, month = 3;
  whenModal([&](QWidget* w) {
    auto* grid = w->findChild<Grid*>();
    ASSERT_EQ(grid->rowCount(), 2);
    auto* m = grid->model();
    EXPECT_FALSE(m->flags(m->index(0, 7)) & Qt::ItemIsEditable);
    grid->setFocus();
    grid->setCurrentIndex(m->index(1, 13));
    typeText(w, QStringLiteral("E"));  // opens the cell's editor, which takes the rest
    typeText(w, QStringLiteral("stante 4"));
    key(w, Qt::Key_Return);
    wait(20);  // the editor hands its text over once the key is through
    EXPECT_EQ(grid->text(1, 13), "Estante 4");
    EXPECT_EQ(grid->text(0, 13), std::string(70, ' '));
    EXPECT_EQ(grid->currentRow(), 1);

    // Enter walks the row and stops in the last column.
    grid->setCurrentIndex(m->index(0, 12));
    key(w, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 13);
    key(w, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), m->index(0, 13));

    // F1 in a cell: the screen's topic, the system's and the depot's.
    std::vector<int> topics;
    nax::screens::setHelpHandler([&](const std::string&, int topic) { topics.push_back(topic); });
    for (int column : {7, 0, 5}) {
      grid->setFocus();
      grid->setCurrentIndex(m->index(0, column));
      key(w, Qt::Key_F1);
    }
    nax::screens::setHelpHandler(nullptr);
    EXPECT_EQ(topics, (std::vector<int>{263671, 328416, 328196}));

    auto* filter = w->findChild<QComboBox*>(QStringLiteral("Sistema"));
    filter->setCurrentIndex(1);  // Ventas: none in March
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(filter, &out);
    EXPECT_EQ(grid->rowCount(), 2);  // marked, not yet run
    key(w, Qt::Key_F2);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");

    // A sale of March posted meanwhile shows at Ctrl+End on the empty list.
    movement({.system = "VEN", .type = "FCRE   ", .number = ++number_, .date = d(2025, 3, 28), .product = kRice,
              .quantity = Decimal(-2)});
    ASSERT_EQ(db().commit(), db::kOk);
    key(w, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->text(0, 0), "VEN");
    key(w, Qt::Key_Escape);
  });
  WStkMovMesProd(code, year, month);
}

NAX_DB_TEST_SUITE(StatisticsScreens);

}  // namespace
