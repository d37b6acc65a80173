// The side views driven as a user would on the offscreen platform: the
// addenda with its impact row and its copy through the fiscal printouts
// and the confirmation driver, the
// terminal ticket with its lines, and its payment papers with the option
// walk.
#include <QPlainTextEdit>
#include <algorithm>

#include "documents/testing/view_fields.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/testing/gui_test.h"
#include "road/rows.h"
#include "sales/sideviews/screens/addenda_screen.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/sideviews/screens/ticket_papers_screen.h"
#include "sales/sideviews/screens/ticket_screen.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/screens/document_parts.h"
#include "sales/viewer/screens/viewer_screens.h"
#include "sales/viewer/testing/viewer_fixture.h"

using namespace nax;
using namespace nax::sales::sideviews::screens;
using namespace nax::screens::testing;
using nax::sales::viewer::screens::fieldText;

namespace {

using nax::documents::testing::expectFields;
using nax::documents::testing::markRows;

class SideviewScreens : public sales::viewer::testing::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeStation(db(), nax::testing::kTestStation, 7);
    road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
    run("INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed) VALUES (1001, 1, 'PEREZ, JUAN', 1)");
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('ETKVD', 'E-TICKET DE CAJA', 101)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void document(const std::string& type, int number, int status, const std::string& afc) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
        "Nro_deudor, DocuStatus, DocuTotal, DocuPend, DocuSCli, CarpTipo, CarpNro, DocuComent, DocuEntrDi, "
        "DocuAdenda) VALUES (?, ?, ?, ?, 1, ?, 1, 1001, ?, 100, 0, 1, '', 0, 'VENTA EN CAJA', 'AV. ITALIA 2345', ?)",
        type, number, Date::ymd(2024, 3, 1), afc, Date::ymd(2024, 3, 1), status, "ENTREGAR DE 9 A 12\nTIMBRE");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void note(const std::string& type, int number) {
    run("INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto, vMemoUsua, vMemoStat) VALUES (?, ?, ?, ?, 0, 0)",
        type, number, DateTime{Date::ymd(2024, 3, 1), 10, 42, 5},
        "  1001 ETKVDA        1 G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  std::vector<std::string> exclaimed() { return messages().texts("exclaim"); }
  // The printed copies so far, as name and whether it went to the printer.
  std::vector<std::string> printed() {
    std::vector<std::string> names;
    for (const auto& d : capture_->documents())
      names.push_back(d.name + (d.output == print::Output::Printer ? " (printer)" : ""));
    return names;
  }

  print::testing::TestCapture capture_;
};

// The addenda of a document billed from a ticket, whose sale stands under
// the document's key too: its fields, the earliest note's impact, and the
// copy as the ticket in the preview (elsewhere than the 'VRK' site) or
// straight to the printer there. Confirmar closes without printing.
TEST_P(SideviewScreens, TheAddendaShowsTheDocumentAndPrintsTheTicketCopy) {
  document("ETKVDA ", 1, 0, "TICKVD ");
  note("ETKVDA ", 1);
  run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, kvenTimeSt) VALUES (?, 1, 1001, ?)", "ETKVDA ",
      DateTime{Date::ymd(2024, 3, 1), 10, 40, 0});
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "ETKVDA ";
  int number = 1;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Adenda"));
    expectFields(w, {{"companyName", "COOPERATIVA NAX DE CONSUMO"}, {"DocuAfcTip", "TICKVD"}, {"stat", "1"},
                     {"Nom_deudor", "PEREZ, MARIA"}, {"SCliNom", "PEREZ, JUAN"}, {"DocuEntrDi", "AV. ITALIA 2345"}});
    auto* adenda = w->findChild<QPlainTextEdit*>(QStringLiteral("DocuAdenda"));
    ASSERT_NE(adenda, nullptr);
    EXPECT_TRUE(adenda->isReadOnly());
    EXPECT_EQ(adenda->toPlainText(), QStringLiteral("ENTREGAR DE 9 A 12\nTIMBRE"));
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("impactLine"))->isVisible());
    EXPECT_EQ(fieldText(w, "Impacto"), "G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
    EXPECT_EQ(fieldText(w, "vMemoTS"), "01/03/24 10:42:05");
    saveScreenshot(w, "wveradenda");
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_F7);  // one document: nothing moves, nothing breaks
    clickButton(w, QStringLiteral("Confirmar"));
  });
  WVerAdenda(type, number);
  EXPECT_EQ(type, "ETKVDA ");
  EXPECT_EQ(number, 1);
  // On the 'VRK' site the copy goes straight to the printer.
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  ASSERT_EQ(db().commit(), db::kOk);
  whenModal([&](QWidget* w) {
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_Escape);
  });
  WVerAdenda(type, number);
  EXPECT_EQ(printed(), (std::vector<std::string>{"Imprime Comprobante 2015", "k Impr Ticket (printer)"}));
  EXPECT_TRUE(exclaimed().empty());
}

// A document without notes hides the impact row, and a Renovar that then
// finds one leaves it hidden.
TEST_P(SideviewScreens, TheImpactRowOnceHiddenStaysHidden) {
  document("ETKVDA ", 2, 0, "");
  std::string type = "ETKVDA ";
  int number = 2;
  whenModal([&](QWidget* w) {
    auto* impact = w->findChild<QWidget*>(QStringLiteral("impactLine"));
    EXPECT_FALSE(impact->isVisible());
    note("ETKVDA ", 2);
    key(w, Qt::Key_F5);
    EXPECT_FALSE(impact->isVisible());
    EXPECT_EQ(fieldText(w, "Impacto"), "G:     12500.00 ->     13417.28  W:      5000.00 ->      4082.72");
    key(w, Qt::Key_Escape);
  });
  WVerAdenda(type, number);
}

// A paper invoice still at -1 goes to the confirm driver, which would
// confirm it: not for a user without the confirmation right. With the
// right, the status the driver hands back is what the next copy passes.
// A key without row dispatches on the type passed.
TEST_P(SideviewScreens, ACopyNeverConfirmsWithoutTheRightAndKeepsTheReturnedStatus) {
  document("FCVD   ", 1, -1, "");
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", sales::viewer::kSalesConfirmMenu, 1, "FCVD");
  // The type prints at the branch, so that each copy the driver makes shows.
  run("INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
      "VALUES ('FCVD', 1, 'FAC', 3, 3, 0, 0)");
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "FCVD   ";
  int number = 1;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerAdendaForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(fieldText(w, "stat"), "-1");
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_TRUE(printed().empty()) << "refused: the driver is not called";
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", sales::viewer::kSalesConfirmMenu, 7, 1);
    ASSERT_EQ(db().commit(), db::kOk);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed().size(), 1u);
    EXPECT_EQ(form->keptStatus(), 0) << "confirmed by the driver";
    EXPECT_EQ(fieldText(w, "stat"), "-1") << "the status shown changes only on Renovar";
    // Confirmed, the next copy needs no right any more.
    run("DELETE FROM RIGHTS");
    ASSERT_EQ(db().commit(), db::kOk);
    clickButton(w, QStringLiteral("Imprimir Copia"));
    EXPECT_EQ(printed().size(), 2u);
    key(w, Qt::Key_Escape);
  });
  WVerAdenda(type, number);
  EXPECT_EQ(exclaimed(), std::vector<std::string>(1, "El Usuario no Tiene Permiso para Confirmar este Comprobante"));
  // No row: blank values, status 0, and the dispatch on the type passed.
  type = "PAGOVD ";
  number = 77;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(fieldText(w, "stat"), "0");
    EXPECT_EQ(fieldText(w, "Nom_deudor"), "");
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("impactLine"))->isVisible());
    clickButton(w, QStringLiteral("Imprimir Copia"));
    key(w, Qt::Key_Escape);
  });
  WVerAdenda(type, number);
  EXPECT_EQ(printed().back(), "Representación Impresa Pago");
}

// The ticket's lines in line order with their nets; a product that no
// longer exists shows a blank description; VerDocu opens the papers of the
// ticket shown.
TEST_P(SideviewScreens, TheTicketListsItsLinesAndOpensItsPapers) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'ACEITE GIRASOL')", Decimal(10003000));
  run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenobs, kvenTimeSt) VALUES (?, 1, 1001, "
      "'CAJA1-0001', 'ENTREGA EN DOMICILIO', ?)",
      "TICKVD ", DateTime{Date::ymd(2024, 3, 1), 10, 42, 0});
  for (auto [lin, prod] : {std::pair{3, 10003000LL}, {1, 10003000LL}, {2, 99999999LL}})
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvencantid, kvenprecio, kvenbonili, kvendtolin, "
        "kvenreclin, kPor_iva, kvenplazo, kvenflag, klinmoneda) VALUES (?, 1, ?, ?, 3, 100, 10, 5, 2, 22, 3, 'V', 1)",
        "TICKVD ", lin, Decimal(prod));
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "TICKVD ";
  int number = 1;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WkVerTickForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Ticket desde Nax"));
    nax::screens::Grid* g = form->grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, WkVerTickForm::kProduct), "       10 003 000");
    EXPECT_EQ(g->text(0, WkVerTickForm::kNet), "261.63");
    EXPECT_EQ(g->text(1, WkVerTickForm::kDescription), "");
    EXPECT_EQ(g->text(2, WkVerTickForm::kDescription), "ACEITE GIRASOL");
    expectFields(w, {{"Nom_deudor", "PEREZ, MARIA"}, {"kvenTimeSt", "01/03/24 10:42"}, {"ksescod", "CAJA1-0001"}});
    saveScreenshot(w, "wkvertick");
    g->setCurrentRow(2);
    whenModal([&](QWidget* p) {
      EXPECT_EQ(p->windowTitle(), QStringLiteral("Ver Papeles de Ticket"));
      EXPECT_EQ(fieldText(p, "kventip"), "TICKVD ");
      key(p, Qt::Key_Escape);
    });
    clickButton(w, QStringLiteral("VerDocu"));
    EXPECT_EQ(g->currentRow(), 2) << "back on its row, not reloaded";
    key(w, Qt::Key_Escape);
  });
  WkVerTick(type, number);
  EXPECT_EQ(type, "TICKVD ");
  EXPECT_EQ(number, 1);
}

// A ticket without lines: only its key shows, the empty-list note, and
// VerDocu still opens the papers of that ticket, not of an empty key.
TEST_P(SideviewScreens, ATicketWithoutLinesOpensThePapersOfItsOwnKey) {
  std::string type = "TICKVD ";
  int number = 5;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(dynamic_cast<WkVerTickForm*>(w)->grid()->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
    EXPECT_EQ(fieldText(w, "Nom_deudor"), "");
    whenModal([&](QWidget* p) {
      EXPECT_EQ(fieldText(p, "kventip"), "TICKVD ");
      EXPECT_EQ(fieldText(p, "kvennro"), "5");
      key(p, Qt::Key_Escape);
    });
    clickButton(w, QStringLiteral("VerDocu"));
    key(w, Qt::Key_Escape);
  });
  WkVerTick(type, number);
}

class TicketPapers : public SideviewScreens {
 protected:
  void SetUp() override {
    SideviewScreens::SetUp();
    if (IsSkipped() || HasFailure()) return;
    for (auto [tip, nro, issuer] : {std::tuple{"CHEQUE ", "TK1", 1}, {"CHEQDIF", "TK2", 2}, {"TARJETA", "TK3", 3}}) {
      run("INSERT INTO KPAGO (kventip, kvennro, OpFiTipo, kOpFiNro, kOpFiEmitN, kCod_moned, kOpFiImpor, kOpFiVencF) "
          "VALUES (?, 1, ?, ?, ?, 1, ?, ?)",
          "TICKVD ", tip, nro, issuer, Decimal("600.5"), Date::ymd(2024, 4, 1));
      run("INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiImport, Cod_moneda) VALUES (?, ?, ?, ?, 1)", tip, nro,
          issuer, Decimal("600.5"));
    }
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

// The walk: "1", "X", "1" opens two papers in the grid's order and says
// "Opción Desconocida" once; every option is blank after. Visualizar opens
// the current row's paper whatever its option; Eliminar is refused.
TEST_P(TicketPapers, TheWalkOpensEachMarkedPaperAndNothingIsDeleted) {
  std::string type = "TICKVD ";
  int number = 1;
  std::vector<std::string> opened;
  auto paper = [&](QWidget* p) {
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Ver Documento"));
    opened.push_back(fieldText(p, "OpFiTipo") + "/" + fieldText(p, "OpFiNro"));
    key(p, Qt::Key_Escape);
  };
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerKPagoForm*>(w);
    ASSERT_NE(form, nullptr);
    nax::screens::OptionGrid* g = form->grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(fieldText(w, "Puesto"), nax::testing::kTestStation);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("AppDir"))->toolTip().isEmpty());
    EXPECT_EQ(fieldText(w, "AppDir"), "") << "the working folder's absolute path stays off the screen";
    g->sortRows(WVerKPagoForm::kType, true);  // CHEQDIF, CHEQUE, TARJETA
    markRows(w, *g, {"1", "x", "1"});
    saveScreenshot(w, "wverkpago");
    whenModal([&](QWidget* p) {
      whenModal(paper);
      paper(p);
    });
    clickButton(w, QStringLiteral("Confirmar"));
    EXPECT_EQ(opened, (std::vector<std::string>{"CHEQDIF/TK2", "TARJETA/TK3"}));
    EXPECT_EQ(exclaimed(), std::vector<std::string>{"Opción Desconocida"});
    for (int r = 0; r < g->rowCount(); ++r) EXPECT_EQ(g->option(r), "") << r;
    // Visualizar ignores the options.
    g->setCurrentRow(1);
    whenModal(paper);
    clickButton(w, QStringLiteral("Visualizar"));
    EXPECT_EQ(opened.size(), 3u);
    clickButton(w, QStringLiteral("Eliminar"));
    EXPECT_EQ(exclaimed().back(), "Eliminación Denegada");
    EXPECT_EQ(g->rowCount(), 3);
    // F6 reloads and keeps the row; F3 and F4 change nothing.
    // The keys reach the panel once it is the active window again.
    w->activateWindow();
    wait(50);
    g->setCurrentRow(2);
    g->setFocus();
    typeText(w, QStringLiteral("1"));
    key(w, Qt::Key_F6);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->option(2), "") << "reloaded";
    key(w, Qt::Key_F3);
    key(w, Qt::Key_F4);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(opened.size(), 3u);
    key(w, Qt::Key_Escape);
  });
  WVerKPago(type, number);
  EXPECT_EQ(type, "TICKVD ");
  EXPECT_EQ(number, 1);
}

// The type filter, typed in small letters, loads as the cursor leaves it;
// a filter that matches nothing shows the empty-list note.
TEST_P(TicketPapers, TheTypeFilterNarrowsThePapersAsTheFieldIsLeft) {
  std::string type = "TICKVD ";
  int number = 1;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerKPagoForm*>(w);
    form->typeFilter()->setFocus();
    typeText(w, QStringLiteral("ch"));
    form->grid()->setFocus();
    EXPECT_EQ(form->grid()->rowCount(), 2);
    form->typeFilter()->setFocus();
    form->typeFilter()->setValue("CHEQUE ");
    form->grid()->setFocus();
    EXPECT_EQ(form->grid()->rowCount(), 1);
    form->typeFilter()->setFocus();
    form->typeFilter()->setValue("ZZ\\%");
    form->grid()->setFocus();
    EXPECT_EQ(form->grid()->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
    key(w, Qt::Key_Escape);
  });
  WVerKPago(type, number);
}

// A station without its LOGIN row: codes 0, whose names stay blank here,
// and the station's own name all the same.
TEST_P(TicketPapers, AStationWithoutItsRowStillShowsItsName) {
  run("DELETE FROM LOGIN");
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "TICKVD ";
  int number = 1;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(fieldText(w, "UsuaNom"), "");
    EXPECT_EQ(fieldText(w, "Puesto"), nax::testing::kTestStation);
    EXPECT_EQ(dynamic_cast<WVerKPagoForm*>(w)->grid()->rowCount(), 3);
    key(w, Qt::Key_Escape);
  });
  WVerKPago(type, number);
}

NAX_DB_TEST_SUITE(SideviewScreens);
NAX_DB_TEST_SUITE(TicketPapers);

}  // namespace
