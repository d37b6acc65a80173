// The invoice panel driven as a user would on the offscreen platform: the
// buttons of a confirmed document and the keys that still answer, an
// unknown key, the dispatch by name, and an FCRE confirmed through its
// due dates and seen confirmed after Renovar, its printout captured.
#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QPushButton>

#include "platform/print/testing/test_capture.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoice_panel_screen.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens::testing;
using nax::screens::fieldText;
using invoicepanel::testing::kSupplier;

// Drives the real windows from inside their modal loops. Each case writes and commits its rows,
// hands whenModal a callback, and then calls WvrkCFactur or tvrkcvenci, which returns once the
// callback has closed the window. A window opened from within another needs its own whenModal, set
// before the key that opens it. Since expectations inside a callback count just if it ran, several
// cases set a flag or value there and check it after the call. Messages, printouts and stored rows
// are also checked after the window has closed.
class InvoicePanelScreens : public invoicepanel::testing::InvoicePanelTest {
 protected:
  void SetUp() override {
    InvoicePanelTest::SetUp();
    // The base's early return ends just the base's SetUp, so the skip has to be tested again
    // before more rows are written.
    if (IsSkipped() || HasFailure()) return;
    // These four rows form one chain: the test station is logged in as user 1 at branch 1, and
    // user 1 holds the right to option 1 of menu 9010, which is FCRE. Branch 1 is also the branch
    // that doc writes.
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'ADMIN')");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 1, 'FCRE')");
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 1, 1)");
    // 60000 is the master of 60001, while 70001 has none, so both kinds of product are at hand.
    product(60000, "CAMISA MAESTRO");
    product(60001, "CAMISA S", 60000);
    product(70001, "TOALLA");
    // Committed so that a rollback in a window under test cannot take the setup with it.
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // Reads the text the user sees, not the stored code; the window must hold a combo box named
  // CDocuStatu.
  std::string status(QWidget* w) {
    return w->findChild<QComboBox*>(QStringLiteral("CDocuStatu"))->currentText().toStdString();
  }
};

TEST_P(InvoicePanelScreens, AConfirmedDocumentDisablesSevenButtonsAndItsKeysStillAnswer) {
  // Status 0 makes the document confirmed from the start, so the panel opens with its buttons
  // already disabled.
  doc("FCRE", 1, 0);
  line("FCRE", 1, {.number = 1, .product = 70001, .seq = "1"});
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "FCRE";
  int number = 1, supplier = kSupplier;
  bool drove = false;
  std::string flow;
  whenModal([&](QWidget* w) {
    drove = true;
    auto* form = dynamic_cast<WvrkCFacturForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Facturas y Notas de Crédito"));
    EXPECT_EQ(status(w), "Confirmada");
    EXPECT_EQ(fieldText(w, "Nom_acreed"), "TEXTILES DEL SUR");
    EXPECT_EQ(fieldText(w, "CDocuDes"), "FACTURA REMITOS");
    EXPECT_EQ(form->grid()->rowCount(), 1);
    for (const char* b : {"Agregar", "Confirmar", "Cuadro", "Eliminar", "Editar", "Modificar", "Bonificar"})
      EXPECT_FALSE(form->actionButton(b)->isEnabled()) << b;
    for (const char* b : {"Asociado", "Detalles de Línea", "flujo"})
      EXPECT_TRUE(form->actionButton(b)->isEnabled()) << b;
    saveScreenshot(w, "invoice_panel_confirmed");
    // A disabled button does not silence its key: these keys still reach their actions, and the
    // refusals they raise are compared after the window closes.
    key(w, Qt::Key_F3);
    key(w, Qt::Key_F6);
    key(w, Qt::Key_F11);
    // True means the name was found, not that the action was carried out. The button is called
    // "Bonificar", so case does not matter here.
    EXPECT_TRUE(form->runByName("bonificar"));
    // "Subtotal" alone takes typing; a typed value stays until Renovar.
    auto* grid = form->grid();
    // A null editor is how a delegate keeps a cell from being typed in.
    EXPECT_EQ(grid->itemDelegateForColumn(WvrkCFacturForm::kProduct)
                  ->createEditor(grid, QStyleOptionViewItem(), grid->model()->index(0, WvrkCFacturForm::kProduct)),
              nullptr);
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, WvrkCFacturForm::kSubtotal), QStringLiteral("7.5")));
    // Set before F10 because the flow window opens inside that key press; the callback notes what
    // it shows and closes it, or F10 would not return.
    whenModal([&](QWidget* f) {
      flow = f->windowTitle().toStdString() + ": " + fieldText(f, "description");
      key(f, Qt::Key_Escape);
    });
    key(w, Qt::Key_F10);
    EXPECT_EQ(grid->text(0, WvrkCFacturForm::kSubtotal), "7.50");
    EXPECT_TRUE(form->runByName("renovar"));
    // Renovar drops the typed 7.50 and shows the line's own amount again: net 100 plus 22% VAT is
    // 122.00.
    EXPECT_EQ(grid->text(0, WvrkCFacturForm::kSubtotal), "122.00");
    // The leading space makes this an unknown name: names are matched without trimming.
    EXPECT_FALSE(form->runByName(" Confirmar"));
    key(w, Qt::Key_Escape);
  });
  WvrkCFactur(type, number, supplier);
  EXPECT_TRUE(drove);
  EXPECT_EQ(flow, "Flujo Anual Producto: TOALLA") << "F10 on a confirmed document still opens the flow";
  // The list is exact and in order, so a refusal that goes missing, repeats or moves fails here.
  // The one about the master arises because 70001 was built with master 0.
  EXPECT_EQ(messages().texts("exclaim"),
            (std::vector<std::string>{kNoDeleteText, kConfirmedText, kNoMasterText, kConfirmedText}));
  // The key is passed in variables, and the panel must leave them as they were.
  EXPECT_EQ(type, "FCRE");
  EXPECT_EQ(number, 1);
}

TEST_P(InvoicePanelScreens, AnUnknownKeyOpensEmptyWithTheNote) {
  std::string type = "FCRE";
  // No header is written under number 404, so the panel has nothing to load.
  int number = 404, supplier = kSupplier;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WvrkCFacturForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->grid()->rowCount(), 0);
    EXPECT_EQ(status(w), "Borrador");
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    // The same seven buttons that a confirmed document disables are live here, as the status falls
    // back to "Borrador".
    for (const char* b : {"Agregar", "Confirmar", "Cuadro", "Eliminar", "Editar", "Modificar", "Bonificar"})
      EXPECT_TRUE(form->actionButton(b)->isEnabled()) << b;
    key(w, Qt::Key_Escape);
  });
  WvrkCFactur(type, number, supplier);
}

// F8 on an unconfirmed FCRE opens its due dates; their sum must match the
// total; once stored the driver confirms and prints, and the panel shows
// "Confirmada" with Confirmar disabled at once (it once said "Borrador"
// with Confirmar live until Renovar), and refuses Agregar.
TEST_P(InvoicePanelScreens, AnInvoiceConfirmedThroughItsDueDatesShowsConfirmedAtOnce) {
  doc("FCRE", 2);
  // The net is passed to agree with 2 x 50 = 100, because the builder does not compute it. With
  // 22% VAT the document comes to 122.00, the amount looked for in the due date and in CVENCI.
  line("FCRE", 2, {.number = 1, .product = 60001, .qty = "2", .price = "50", .net = "100", .seq = "1"});
  // VAT code 2 is the line builder's default, and the rate dates from before the document's issue
  // in December 2026.
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (2, ?, 22)", Date::ymd(2020, 1, 1));
  // The type prints at branch 1: control code 0's one named copy.
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('FCRE', 1, 0, 1, "
      "'CF', 1)");
  run("INSERT INTO CVIAS (CPrefCod, CViaNro, CViaDesc) VALUES (0, 1, 'ORIGINAL')");
  ASSERT_EQ(db().commit(), db::kOk);
  // Must exist before the panel opens, since the printing happens while WvrkCFactur is still
  // running.
  print::testing::TestCapture capture;
  std::string type = "FCRE";
  int number = 2, supplier = kSupplier;
  int dueRows = 0;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WvrkCFacturForm*>(w);
    ASSERT_NE(form, nullptr);
    // Waits for the due dates window that F8 opens further down. Its Confirmar button accepts the
    // proposed single row unchanged.
    whenModal([&](QWidget* v) {
      EXPECT_EQ(v->windowTitle(), QStringLiteral("Vencimientos de la Factura"));
      auto grids = gridsIn(v);
      ASSERT_EQ(grids.size(), 1u);
      dueRows = grids[0]->rowCount();
      EXPECT_EQ(grids[0]->text(0, 1), "122.00");
      saveScreenshot(v, "invoice_panel_due_dates");
      clickButton(v, QStringLiteral("Confirmar"));
    });
    EXPECT_EQ(status(w), "Borrador");
    key(w, Qt::Key_F8);
    // Read before any Renovar, which would reload the document and hide a panel that had not
    // refreshed itself.
    EXPECT_EQ(status(w), "Confirmada");
    EXPECT_FALSE(form->actionButton("Confirmar")->isEnabled());
    EXPECT_FALSE(form->actionButton("Agregar")->isEnabled());
    EXPECT_TRUE(form->runByName("Renovar"));
    EXPECT_EQ(status(w), "Confirmada");
    // Called by name because the button is disabled; it is found, then refused, which gives the
    // single message expected at the end.
    EXPECT_TRUE(form->runByName("Agregar"));
    saveScreenshot(w, "invoice_panel_after_confirmation");
    key(w, Qt::Key_Escape);
  });
  WvrkCFactur(type, number, supplier);
  EXPECT_EQ(dueRows, 1);
  // Fatal on a mismatch, because the next line indexes the first document.
  ASSERT_EQ(capture->documents().size(), 1u);
  EXPECT_EQ(capture->documents()[0].name, "Impresión Comprobante Compras");
  EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE ?", std::string("Confirma: FCRE%")), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI WHERE CDocuNro = 2 AND CDocuMonto = ?", Decimal(122)), 1);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kConfirmedText});
}

// The invoice's due dates write every amount one way: the total and the
// sum of the due dates as the rows (they showed "3,050.00" beside the
// rows' "3050.00").
TEST_P(InvoicePanelScreens, TheDueDatesWriteTheTotalAsTheirRows) {
  doc("FCRE", 3);
  // doc writes a total of 0 and this case has no lines, so the amount is put straight into the
  // header.
  run("UPDATE CDOCUM SET CDocuTotal = ? WHERE CDocuNro = 3", Decimal("3050"));
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "FCRE";
  int number = 3, supplier = kSupplier, code = 0;
  bool opened = false;
  whenModal([&](QWidget* v) {
    opened = true;
    auto grids = gridsIn(v);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->text(0, 1), "3050.00");
    // Total, sum and the single row must be the same text, not just the same number, so a
    // thousands separator in one of them fails.
    EXPECT_EQ(fieldText(v, "CDocuTotal"), "3050.00");
    EXPECT_EQ(fieldText(v, "sum"), "3050.00");
    key(v, Qt::Key_Escape);
  });
  // Opens the due dates directly, without the panel, so the first modal window is already the one
  // under test.
  tvrkcvenci(type, number, supplier, code);
  EXPECT_TRUE(opened);
}

// TEST_P cases run just through an instantiation of their suite, so this name must follow the
// class's.
NAX_DB_TEST_SUITE(InvoicePanelScreens);

}  // namespace
}  // namespace nax::purchases::invoicepanel::screens
