// What the programs install at start joins the road's panels: a member's
// retention review lists the instalments of the run, and the sales header
// opens its document's due dates.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "kernel/dates_files.h"
#include "kernel/mail.h"
#include "platform/print/document.h"
#include "platform/print/testing/pdf_text.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/output/testing/smtp_catcher.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paper_screen.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/screens/voucher_papers_screen.h"
#include "retention/retention_review.h"
#include "common/fixed_text.h"
#include "costing/stock_replays.h"
#include "platform/db/demo.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "sales/viewer/line_report.h"
#include "prices/price_resolution.h"
#include "products/form/screens/form_screens.h"
#include "products/statistics/screens/statistics_screens.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"
#include "sales/viewer/screens/sales_lines_screen.h"
#include "sales/viewer/screens/viewer_screens.h"

#include <QComboBox>
#include <filesystem>

namespace nax::program {
namespace {

using screens::Grid;
using namespace screens::testing;

class ProgramLinks : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The station's clock stands on the demo's reference date: the run's
    // rate is checked against the dollar of that day.
    DateTime now;
    now.date = Date::ymd(2025, 3, 10);
    now.hour = 10;
    Clock::setFixed(now);
    loadDemo(20, now.date);
    ASSERT_EQ(db().commit(), db::kOk);
    installProgramLinks();
  }
  // The member's first invoice, its type as the column holds it.
  std::pair<std::string, int> firstInvoice(int member) {
    auto& q = db().stmt("T:invoice", "SELECT DocuTip, DocuNro FROM DOCUME WHERE Nro_deudor = ? AND DocuTip LIKE ? "
                                     "ORDER BY DocuNro LIMIT 1");
    EXPECT_EQ(q.exec(member, "FC%"), db::kOk);
    auto out = std::make_pair(common::fixedWidth(q.s(0), 7), q.num(1));
    q.close();
    return out;
  }
};

// The next run has no rate yet: the review asks it first, then lists the
// member's instalments that the run would take.
TEST_P(ProgramLinks, TheRetentionReviewListsTheMembersInstalments) {
  int rows = -1;
  std::string title;
  auto view = [&](QWidget* w) {
    title = w->windowTitle().toStdString();
    if (auto* grid = w->findChild<Grid*>(QStringLiteral("grid"))) rows = grid->rowCount();
    saveScreenshot(w, "retention_review_1001");
    key(w, Qt::Key_Escape);
  };
  whenModal([&](QWidget* prompt) {
    auto* amount = prompt->findChild<QLineEdit*>(QStringLiteral("amount"));
    ASSERT_NE(amount, nullptr) << "the rate of the run is asked first";
    whenModal(view);
    amount->setFocus();
    amount->selectAll();
    typeText(prompt, QStringLiteral("41"));
    key(prompt, Qt::Key_Return);
  });
  ASSERT_TRUE(retention::reviewMemberRetention(1001, Date::ymd(2025, 3, 31)));
  EXPECT_EQ(title, "Ver Retención Prevista");
  EXPECT_GT(rows, 0);
  EXPECT_FALSE(retention::reviewMemberRetention(999999, Date()));
}

TEST_P(ProgramLinks, TheSalesHeaderOpensItsDueDates) {
  auto [type, number] = firstInvoice(1001);

  std::string opened;
  whenModal([&](QWidget* header) {
    whenModal([&](QWidget* dueDates) {
      opened = dueDates->windowTitle().toStdString();
      key(dueDates, Qt::Key_Escape);
    });
    ASSERT_TRUE(clickButton(header, QStringLiteral("Ver Vencimientos")));
    key(header, Qt::Key_Escape);
  });
  sales::viewer::screens::WvVerCab(type, number);
  EXPECT_EQ(opened, "Ver Vencimientos");
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

// "Ver XML" of the sales header opens the document's CFE screen.
TEST_P(ProgramLinks, TheSalesHeaderOpensItsXml) {
  auto [type, number] = firstInvoice(1001);

  std::string opened, shownNumber;
  whenModal([&](QWidget* header) {
    whenModal([&](QWidget* xml) {
      opened = static_cast<screens::Form*>(xml)->panelId();
      if (auto* f = xml->findChild<QLineEdit*>(QStringLiteral("DocuNro"))) shownNumber = f->text().trimmed().toStdString();
      key(xml, Qt::Key_Escape);
    });
    ASSERT_TRUE(clickButton(header, QStringLiteral("Ver XML")));
    key(header, Qt::Key_Escape);
  });
  sales::viewer::screens::WvVerCab(type, number);
  EXPECT_EQ(opened, "WVerXML");
  EXPECT_EQ(shownNumber, std::to_string(number));
  EXPECT_FALSE(messages().saw("Función no disponible"));
}

// A demo sales line's movement stores no average, as the live writer
// leaves it: its line report shows the average and last purchase replayed
// up to that movement.
TEST_P(ProgramLinks, TheSalesLineReportReplaysTheAverage) {
  auto& q = db().stmt("T:sold",
                      "SELECT StkMTipo, StkMNro, StkMLin, StkmOrden, Cod_prod FROM STKMOV "
                      "WHERE SisCod = ? AND StkMCMNPon = 0 AND StkMLogCan < 0 ORDER BY StkmOrden DESC LIMIT 1");
  ASSERT_EQ(q.exec("VEN"), db::kOk);
  const std::string type = common::fixedWidth(q.s(0), 7), key = q.text(3);
  const int number = q.num(1), line = q.num(2);
  const Decimal product = q.d(4);
  q.close();

  Decimal stock, avgN, avgD, lastN, lastD;
  int packages = 0;
  Date last;
  costing::PCalc2015(Date(), key, product, stock, packages, avgN, avgD, lastN, lastD, last);
  ASSERT_GT(avgN, 0);
  ASSERT_GT(lastN, 0);

  const sales::viewer::LineInfo info = sales::viewer::gatherLineInfo(type, number, line);
  ASSERT_TRUE(info.found);
  ASSERT_TRUE(info.stock.has_value());
  EXPECT_EQ(info.stock->costs.averageNational, avgN);
  EXPECT_EQ(info.stock->costs.averageConverted, avgD);
  EXPECT_EQ(info.stock->costs.lastNational, lastN);
  EXPECT_EQ(info.stock->costs.lastConverted, lastD);
}

// The demo product without a price opens the prompt; entered into the
// list with option 1, the price stands there and resolves the next time.
TEST_P(ProgramLinks, APriceMissingFromTheListIsAskedAndStays) {
  const Decimal unpriced(30002000);
  std::string title;
  whenModal([&](QWidget* prompt) {
    title = prompt->windowTitle().toStdString();
    auto* option = prompt->findChild<QComboBox*>(QStringLiteral("option"));
    ASSERT_NE(option, nullptr);
    option->setCurrentIndex(option->findData(QStringLiteral("1")));
    whenModal([&](QWidget* entry) {
      auto* price = entry->findChild<QLineEdit*>(QStringLiteral("price"));
      ASSERT_NE(price, nullptr);
      price->setFocus();
      typeText(entry, QStringLiteral("55"));
      key(entry, Qt::Key_Return);
    });
    key(prompt, Qt::Key_C, Qt::AltModifier);
  });
  int currency = 1;
  Decimal price = 0;
  prices::PGetPriz(1, unpriced, currency, Clock::today(), "FCRE", Date(), 0, price);
  EXPECT_EQ(title, "Prompt para altas de Precios");
  EXPECT_EQ(price, Decimal(55));
  price = 0;
  prices::PGetPriz(1, unpriced, currency, Clock::today(), "NO", Date(), 0, price);
  EXPECT_EQ(price, Decimal(55)) << "resolved from the list without the prompt";
}

// "Visualizar" on a payment paper's purchase movement opens the purchase
// header with the movement's key: the demo's cheque paid PAGO 901 of
// supplier 502.
TEST_P(ProgramLinks, APurchaseMovementOfAPaperOpensThePurchaseHeader) {
  ASSERT_TRUE(paydocs::screens::paydocsLinks().WcVerCab);
  std::string title, supplier, sentence;
  whenModal([&](QWidget* w) {
    title = w->windowTitle().toStdString();
    supplier = w->findChild<QLineEdit*>(QStringLiteral("Nom_acreed"))->text().toStdString();
    sentence = w->findChild<QLabel*>(QStringLiteral("statusSentence"))->text().toStdString();
    key(w, Qt::Key_Escape);
  });
  paydocs::screens::paydocsLinks().WcVerCab("PAGO   ", 901, 502);
  EXPECT_EQ(title, "Ver Cabezal Comprobante");
  EXPECT_EQ(supplier, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(sentence, "Comprobante Confirmado, Totalmente Cancelado");
}

// The demo world, from a member's instalments on: the papers of an invoice,
// one paper, and through its sales movement the invoice's header with its
// DGI status, its lines and the report of a line.
TEST_P(ProgramLinks, FromAnInstalmentsPapersToTheLineReport) {
  using paydocs::screens::WVerDocuForm;
  using paydocs::screens::WVerDoc2Form;
  using screens::fieldText;
  const std::string folder = getTempDir() + "links-papers-" + std::to_string(static_cast<int>(GetParam()));
  print::OutputCapture capture(folder);
  // The invoice of member 1001 that a deferred cheque guarantees.
  auto& q = db().stmt("T:voucher", "SELECT OpFiAsocTi, OpFiAsocNr FROM OFMOV WHERE OpFiTipo = ? AND OpFiNro = ? "
                                   "AND OpFiMovimi = 1");
  ASSERT_EQ(q.exec("CHEQDIF", "G0000001"), db::kOk);
  const std::string invoiceType = common::fixedWidth(q.s(0), 7);
  const int invoiceNumber = static_cast<int>(paydocs::numberValue(q.s(1)));
  q.close();

  std::vector<std::string> seen;
  whenModal([&](QWidget* papers) {
    auto* list = dynamic_cast<WVerDoc2Form*>(papers);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->text(0, WVerDoc2Form::kType), "CHEQDIF");
    list->grid()->setFocus();
    typeText(papers, QStringLiteral("1"));
    whenModal([&](QWidget* paper) {
      EXPECT_EQ(fieldText(paper, "OpFiNro"), "G0000001");
      EXPECT_EQ(fieldText(paper, "OpFiEmitNo"), "BANCO SANTANDER");
      EXPECT_EQ(fieldText(paper, "Texto"), "Recibido de " + common::fixedWidth("PEREZ, MARIA", 30));
      auto* movements = dynamic_cast<WVerDocuForm*>(paper)->grid();
      ASSERT_EQ(movements->rowCount(), 2);
      EXPECT_EQ(movements->text(1, WVerDocuForm::kStatusText), "EN GARANTIA");
      movements->setCurrentRow(0);
      whenModal([&](QWidget* header) {
        EXPECT_EQ(fieldText(header, "DocuTip"), invoiceType);
        EXPECT_EQ(fieldText(header, "Nom_deudor"), "PEREZ, MARIA");
        EXPECT_EQ(fieldText(header, "TextoDGI"), "Sin Firmar. Faltan Datos del Cliente");
        whenModal([&](QWidget* lines) {
          auto* grid = dynamic_cast<sales::viewer::screens::WvVerLinForm*>(lines)->grid();
          ASSERT_GT(grid->rowCount(), 0);
          seen.push_back(grid->text(0, sales::viewer::screens::WvVerLinForm::kDescription));
          grid->setFocus();
          grid->setCurrentRow(0);
          typeText(lines, QStringLiteral("1"));
          key(lines, Qt::Key_Return);
          key(lines, Qt::Key_Escape);
        });
        clickButton(header, QStringLiteral("Ver Líneas"));
        key(header, Qt::Key_Escape);
      });
      clickButton(paper, QStringLiteral("Visualizar"));
      key(paper, Qt::Key_Escape);
    });
    key(papers, Qt::Key_Return);
    key(papers, Qt::Key_Escape);
  });
  std::string number = paydocs::voucherNumber14(invoiceNumber);
  paydocs::screens::PverDoc2015(invoiceType, number, 1001);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], "");
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_EQ(capture.documents()[0].name, "info de una línea");
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{});
  std::filesystem::remove_all(folder);
}

// A sales movement of a product's month prints the sales viewer's report of
// its line.
TEST_P(ProgramLinks, ASalesMovementOfTheMonthPrintsItsLineReport) {
  const std::string folder = getTempDir() + "links-sale-line-" + std::to_string(static_cast<int>(GetParam()));
  print::OutputCapture capture(folder);
  auto& q = db().stmt("T:a sold line", "SELECT M.Cod_prod, M.StkMFech, M.StkMNro FROM STKMOV M JOIN DOCULI L "
                                       "ON L.DocuTip = M.StkMTipo AND L.DocuNro = M.StkMNro AND L.DocuNroLin = M.StkMLin "
                                       "WHERE M.SisCod = 'VEN' ORDER BY M.StkmOrden LIMIT 1");
  ASSERT_EQ(q.exec(), db::kOk);
  Decimal product = q.d(0);
  const Date day = q.date(1);
  const std::string number = std::to_string(q.num(2));
  q.close();
  int year = day.year(), month = day.month();
  whenModal([&](QWidget* m) {
    Grid* list = gridsIn(m).at(0);
    int sale = -1;
    for (int r = 0; r < list->rowCount(); ++r)
      if (list->text(r, 0) == "VEN" && list->text(r, 2) == number) sale = r;
    ASSERT_GE(sale, 0);
    list->setCurrentRow(sale);
    EXPECT_TRUE(clickButton(m, QStringLiteral("Visualizar")));
    key(m, Qt::Key_Escape);
  });
  products::statistics::screens::WStkMovMesProd(product, year, month);
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_EQ(capture.documents()[0].name, "info de una línea");
  std::filesystem::remove_all(folder);
}

// The purchase header's "Imprimir Copia" prints the receipt through the
// confirmation driver without confirming it, and a line's "flujo" (F10)
// opens the product's yearly flow.
TEST_P(ProgramLinks, ThePurchaseHeaderPrintsACopyAndALineOpensItsFlow) {
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string folder = getTempDir() + "links-copy-" + std::to_string(static_cast<int>(GetParam()));
  print::OutputCapture capture(folder);
  std::string flowTitle;
  whenModal([&](QWidget* w) {
    EXPECT_TRUE(clickButton(w, QStringLiteral("Imprimir Copia")));
    whenModal([&](QWidget* lines) {
      ASSERT_FALSE(gridsIn(lines).empty());
      ASSERT_GT(gridsIn(lines).front()->rowCount(), 0);
      whenModal([&](QWidget* flow) {
        flowTitle = flow->windowTitle().toStdString();
        key(flow, Qt::Key_Escape);
      });
      key(lines, Qt::Key_F10);
      key(lines, Qt::Key_Escape);
    });
    EXPECT_TRUE(clickButton(w, QStringLiteral("Ver Líneas")));
    key(w, Qt::Key_Escape);
  });
  std::string type = "REMI   ";
  int number = 7020, supplier = 502;
  purchases::viewer::screens::WcVerCab(type, number, supplier);
  std::vector<std::string> printed;
  for (const auto& d : capture.documents()) printed.push_back(d.name);
  EXPECT_EQ(printed, std::vector<std::string>{"Impresión Comprobante Compras"});
  EXPECT_EQ(flowTitle, "Flujo Anual Producto");
  auto& status = db().stmt("T:remi", "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = 7020");
  ASSERT_EQ(status.exec(type), db::kOk);
  EXPECT_GE(status.num(0), 0) << "a copy confirms nothing";
  std::filesystem::remove_all(folder);
}

// The purchase header's "Ver Vencimientos" opens the invoice's instalments
// and, on a payment, the instalments it paid.
TEST_P(ProgramLinks, ThePurchaseHeaderOpensItsDueDates) {
  for (const auto& [docType, docNumber, title, rows] :
       {std::tuple{"FC", 3301, "Ver Vencimientos", 4}, std::tuple{"PAGO", 901, "Ver Vtos. de Documentos Pago", 1}}) {
    SCOPED_TRACE(docType);
    std::string opened;
    int shown = -1;
    whenModal([&](QWidget* w) {
      whenModal([&](QWidget* d) {
        opened = d->windowTitle().toStdString();
        shown = gridsIn(d).at(0)->rowCount();
        key(d, Qt::Key_Escape);
      });
      EXPECT_TRUE(clickButton(w, QStringLiteral("Ver Vencimientos")));
      key(w, Qt::Key_Escape);
    });
    std::string type = common::fixedWidth(docType, 7);
    int number = docNumber, supplier = 502;
    purchases::viewer::screens::WcVerCab(type, number, supplier);
    EXPECT_EQ(opened, title);
    EXPECT_EQ(shown, rows);
  }
}

// A newcomer's round of the statistics on the demo: the jug's yearly flow,
// last month's movements with transfer TRAS 880, its line report in the
// preview, then the master's flow with its photo and its sizes' receipts.
TEST_P(ProgramLinks, AProductsFlowReachesItsMonthItsLineReportAndItsMaster) {
  const std::string folder = getTempDir() + "links-flow-" + std::to_string(static_cast<int>(GetParam()));
  print::OutputCapture capture(folder);
  std::vector<std::string> seen;
  int sizeRows = 0;
  whenModal([&](QWidget* w) {
    seen.push_back(w->windowTitle().toStdString());
    Grid* months = gridsIn(w).at(0);
    ASSERT_EQ(months->rowCount(), 13);
    ASSERT_EQ(months->text(11, 0), "FEB 2025");
    months->setCurrentRow(11);
    whenModal([&](QWidget* m) {
      seen.push_back(m->windowTitle().toStdString());
      Grid* list = gridsIn(m).at(0);
      int transfer = -1;
      for (int r = 0; r < list->rowCount(); ++r)
        if (list->text(r, 0) == "STK" && list->text(r, 2) == "880") transfer = r;
      ASSERT_GE(transfer, 0);
      list->setCurrentRow(transfer);
      EXPECT_TRUE(clickButton(m, QStringLiteral("Visualizar")));
      key(m, Qt::Key_Escape);
    });
    EXPECT_TRUE(clickButton(w, QStringLiteral("Visualizar")));
    whenModal([&](QWidget* master) {
      seen.push_back(master->windowTitle().toStdString());
      whenModal([&](QWidget* photo) {
        seen.push_back(photo->objectName().toStdString());
        key(photo, Qt::Key_Escape);
      });
      EXPECT_TRUE(clickButton(master, QStringLiteral("Imagen")));
      whenModal([&](QWidget* sizes) {
        seen.push_back(sizes->windowTitle().toStdString());
        sizeRows = gridsIn(sizes).at(0)->rowCount();
        key(sizes, Qt::Key_Escape);
      });
      EXPECT_TRUE(clickButton(master, QStringLiteral("Talles")));
      key(master, Qt::Key_Escape);
    });
    EXPECT_TRUE(clickButton(w, QStringLiteral("Maestro")));
    key(w, Qt::Key_Escape);
  });
  Decimal jug("6501001000");
  products::statistics::screens::WAnioProd(jug);
  EXPECT_EQ(seen, (std::vector<std::string>{"Flujo Anual Producto", "Movimientos de Stock de un Mes Producto",
                                            "Flujo Anual de Maestro", "wwprfoto", "Talles Maestro"}));
  EXPECT_GT(sizeRows, 0);
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_EQ(capture.documents()[0].name, "Mas Info de Línea de Trasiego");
  std::string pdf;  // the read-back text, each run of blanks as one
  for (char c : print::testing::pdfText(capture.documents()[0].pdf))
    if (c != ' ' || pdf.empty() || pdf.back() != ' ') pdf += c;
  EXPECT_NE(pdf.find("Reposición de la sucursal Centro"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("7891234500017"), std::string::npos) << pdf;
  std::filesystem::remove_all(folder);
}

// "compra TIPO NUMERO PROVEEDOR": a type of at most seven characters
// (counted as characters: "SEÑA" is four), numbers in range.
TEST(BackofficeCommand, APurchaseTakesItsTypeNumberAndSupplier) {
  BackofficeCommand c;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"compra", "REMI", "7020", "502"}, c, error));
  EXPECT_EQ(c.type, "REMI");
  EXPECT_EQ(c.number, 7020);
  EXPECT_EQ(c.account, 502);
  EXPECT_TRUE(parseBackofficeCommand({"compra", "SEÑAXYZ", "1", "1"}, c, error));
  const std::vector<std::vector<std::string>> refused = {
      {"compra", "SEÑAXYZW", "1", "1"}, {"compra", "", "1", "1"},           {"compra", "REMI", "-1", "502"},
      {"compra", "REMI", "10000000", "502"}, {"compra", "REMI", "1", "1000000"}, {"compra", "REMI", "1"},
      {"compra", "REMI", "1", "2", "3"},    {"compra", "REMI", "1x", "2"}};
  for (const auto& bad : refused) EXPECT_FALSE(parseBackofficeCommand(bad, c, error)) << bad[1] << " " << bad.size();
  EXPECT_NE(std::string(backofficeUsage()).find("compra TIPO NUMERO PROVEEDOR"), std::string::npos);
}

// "factura-compra TIPO NUMERO PROVEEDOR" reads as "compra" does and opens
// the invoice panel.
TEST(BackofficeCommand, APurchaseInvoiceTakesItsTypeNumberAndSupplier) {
  BackofficeCommand c;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"factura-compra", "FCRE", "4501", "502"}, c, error));
  EXPECT_EQ(c.command, "factura-compra");
  EXPECT_EQ(c.type, "FCRE");
  EXPECT_EQ(c.number, 4501);
  EXPECT_EQ(c.account, 502);
  for (const auto& bad : std::vector<std::vector<std::string>>{{"factura-compra", "FCRE", "1"},
                                                                {"factura-compra", "FCREXXXX", "1", "1"},
                                                                {"factura-compra", "FCRE", "1", "1000000"}})
    EXPECT_FALSE(parseBackofficeCommand(bad, c, error)) << bad[1] << " " << bad.size();
  EXPECT_NE(std::string(backofficeUsage()).find("factura-compra TIPO NUMERO PROVEEDOR"), std::string::npos);
}

// The short product form: the cashier, who may not edit products, gets the
// product sheet in its place; the administrator's F4 on the subfamily opens
// the subfamily list.
TEST_P(ProgramLinks, TheProductFormOpensTheSheetOrTheSubfamilyList) {
  const Decimal yerba(10005000);
  for (const auto& [user, first, second] : {std::tuple{2, "Ver Producto", ""},
                                            std::tuple{1, "Productos Abreviada", "Seleccionar SubFamilia"}}) {
    SCOPED_TRACE(user);
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, 1)", nax::testing::kTestStation, user);
    ASSERT_EQ(db().commit(), db::kOk);
    std::vector<std::string> titles;
    whenModal([&, second = std::string(second)](QWidget* w) {
      titles.push_back(w->windowTitle().toStdString());
      if (!second.empty()) {
        w->findChild<QLineEdit*>(QStringLiteral("subfamilia"))->setFocus();
        whenModal([&](QWidget* list) {
          titles.push_back(list->windowTitle().toStdString());
          key(list, Qt::Key_Escape);
        });
        key(w, Qt::Key_F4);
      }
      key(w, Qt::Key_Escape);
    });
    Decimal code = yerba;
    products::form::screens::TProdMini(code);
    std::vector<std::string> expected{first};
    if (*second) expected.push_back(second);
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(code, yerba);
  }
}

// Confirming the demo's open order reaches the purchase output: the
// printout's three named copies, the PDF mailed to the supplier with a copy
// to ADMIN, and the outcome noted for the supplier.
TEST_P(ProgramLinks, ConfirmingAnOrderPrintsItsCopiesAndMailsItsPdf) {
  purchases::output::testing::SmtpCatcher smtp;
  run("UPDATE EMPRES SET EmprWeb = ? WHERE Cod_empres = 0", "127.0.0.1:" + std::to_string(smtp.port()));
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string folder = getTempDir() + "links-capture-" + std::to_string(static_cast<int>(GetParam()));
  print::OutputCapture capture(folder);
  int code = 0, status = -1;
  purchases::driver::PcPrint(common::fixedWidth("ORDC", 7), 20, 502, code, status);
  EXPECT_EQ(status, 0);
  const print::OutputCapture::Entry* printout = nullptr;
  for (const auto& d : capture.documents())
    if (d.name == "Impresión Comprobante Compras") printout = &d;
  ASSERT_NE(printout, nullptr);
  EXPECT_EQ(printout->pages, 3);
  const auto mails = smtp.messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"RCPT TO:<ventas@mayorista.local>", "RCPT TO:<admin@coop.local>"}));
  EXPECT_EQ(parseMail(mails[0].data).attachments.at(0).name, "ordc_20_502.pdf");
  auto& note = db().stmt("T:note", "SELECT Acr_texto FROM ACRLIN WHERE Nro_acreed = 502");
  ASSERT_EQ(note.tryExec(), db::kOk);
  EXPECT_EQ(note.s(0).substr(0, 8), "Enviado ");
  // A credit note that asks for its mail goes to the second address, and
  // its confirmation raises "C-NCRE", whose notice reaches ADMIN.
  code = 0;
  status = -1;
  purchases::driver::PcPrint(common::fixedWidth("NCRE", 7), 60, 502, code, status);
  EXPECT_EQ(status, 0) << messages().entries().size();
  auto& instance = db().stmt("T:instan", "SELECT COUNT(*) FROM INSTAN WHERE EvenCod = 'C-NCRE' AND InstAsoNro = 60");
  ASSERT_EQ(instance.tryExec(), db::kOk);
  EXPECT_EQ(instance.num(0), 1);
  std::vector<std::string> to;
  for (const auto& m : smtp.messages()) to.push_back(m.rcpt.front());
  EXPECT_EQ(to, (std::vector<std::string>{"RCPT TO:<ventas@mayorista.local>", "RCPT TO:<notas@mayorista.local>",
                                          "RCPT TO:<admin@coop.local>"}));
  std::filesystem::remove_all(folder);
}

NAX_DB_TEST_SUITE(ProgramLinks);

}  // namespace
}  // namespace nax::program
