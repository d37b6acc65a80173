// The product road of today's demo as a newcomer takes it. On DEMO01 (ADMIN)
// the yerba's short form: a change saved on the way into the grid, the
// barcodes that refuse their delete and the one that goes, Archivar; the
// flour's alternate code, which is the yerba's barcode, refused; SUPERVISOR
// refused a protected field; F4 on the jug's subfamily picks one of BAZAR's.
// On DEMO02 (CAJERA) the same command opens the jug's sheet: its six tabs,
// its barcodes and its scale codes; and the jug's photo shows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kernel/text.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "products/form/screens/form_screens.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::form::screens {
namespace {

using namespace nax::screens::testing;

// All three numbers must exist in the demo data, since each test opens its form or sheet on one of
// them by this code.
const Decimal kYerba(10005000);
const Decimal kFlour(10006000);
const Decimal kJug(6501001000);

// Drives the real windows over a loaded demo database. A test picks its station, registers what to
// do with whenModal, calls TProdMini, and then compares what the window showed with what the
// tables hold.
class ProductDemo : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The base set-up may have skipped or failed the test; loading the demo would then have
    // nothing sound to work on. links_ stays empty in that case, and resetting it in TearDown is
    // harmless.
    if (IsSkipped() || HasFailure()) return;
    loadDemo(20, Clock::today());
    // The demo has to be committed first: the tests roll back before they read the tables, and
    // that must drop only what a form left uncommitted.
    ASSERT_EQ(db().commit(), db::kOk);
    // Starts from the form's own links and then points two of them at the viewer's windows, the
    // sheet and the subfamily list.
    links_.emplace(productFormLinks());
    (*links_)->WVerProd = viewer::screens::WVerProd;
    (*links_)->WSelSFam = viewer::screens::WSelSFam;
    // Messages raised during the loading must not count, because the yerba test compares the whole
    // list of exclamations.
    messages().clear();
  }
  void TearDown() override {
    // The links go before the base fixture is torn down, the reverse of the order they were set up
    // in.
    links_.reset();
    DbTest::TearDown();
  }
  void asStation(const char* name) { session().settings.set("station", name); }

  // Uses EXPECT_NE because the fatal ASSERT_NE needs a function that returns void; the name in the
  // message tells which field was not found.
  static QLineEdit* field(QWidget* w, const char* name) {
    auto* f = w->findChild<QLineEdit*>(QString::fromUtf8(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static std::string text(QWidget* w, const char* name) { return field(w, name)->text().toStdString(); }
  // Keys are sent to the window, not to the field, so the field takes the focus first. Selecting
  // all before Delete empties the old value; otherwise the new text would be added to it.
  static void retype(QWidget* w, const char* name, const QString& value) {
    field(w, name)->setFocus();
    field(w, name)->selectAll();
    key(w, Qt::Key_Delete);
    typeText(w, value);
  }
  static QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>(QStringLiteral("codigos")); }
  // A row without an item gives "" just as an empty cell does, so the blank row at the end of the
  // grid shows up as a last "" in the expected lists.
  static std::vector<std::string> barcodesShown(QWidget* w) {
    std::vector<std::string> out;
    for (int r = 0; r < grid(w)->rowCount(); ++r)
      out.push_back(grid(w)->item(r, 0) ? grid(w)->item(r, 0)->text().toStdString() : "");
    return out;
  }
  // The button is clicked without a row number, so the current cell must be set beforehand to say
  // which row is meant.
  static void removeRow(QWidget* w, int row) {
    grid(w)->setCurrentCell(row, 0);
    w->findChild<QPushButton*>(QStringLiteral("eliminar"))->click();
  }
  // Ordered by code so that the result compares with a fixed list whatever the order of insertion;
  // blanks are trimmed so that padding makes no difference.
  std::vector<std::string> stored(const Decimal& product) {
    std::vector<std::string> out;
    auto& q = db().stmt("test:lots", "SELECT LoteCod FROM LOTES WHERE Cod_prod = ? ORDER BY LoteCod");
    for (int rc = q.exec(product); rc == db::kOk; rc = q.next()) out.push_back(trimBlanks(q.s(0)));
    q.close();
    return out;
  }
  // The column name is joined into the SQL and into the statement's key, so each column has its
  // own statement. "(none)" tells a missing product from an empty column, which gives "".
  std::string column(const char* name, const Decimal& product) {
    auto& q = db().stmt(std::string("test:") + name, std::string("SELECT ") + name + " FROM PRODUC WHERE Cod_prod = ?");
    std::string out = q.exec(product) == db::kOk ? trimBlanks(q.s(0)) : "(none)";
    q.close();
    return out;
  }

  std::optional<nax::testing::ScopedLinks<ProductFormLinks>> links_;
};

TEST_P(ProductDemo, TheYerbaChangedSavedArchivedAndABarcodeDeleted) {
  asStation("DEMO01");
  messages().setDefaultAnswer(true);
  Decimal code = kYerba;
  bool seen = false;
  // Registered before TProdMini, because that call returns only when the window has closed; the
  // checks run while it is open.
  whenModal([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle().toStdString(), "Productos Abreviada");
    EXPECT_EQ(text(w, "descripcion"), "YERBA MATE 1 KG");
    EXPECT_EQ(text(w, "alternativo"), "7731005000042");
    retype(w, "descripcion", QStringLiteral("yerba mate especial 1 kg"));
    // Alt+C heads for the grid and passes the save on its way. A refusal would keep the focus out,
    // so the focus check also proves the save went through, and prints the messages if not.
    key(w, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(grid(w)->hasFocus()) << ::testing::PrintToString(messages().texts("exclaim"));
    EXPECT_FALSE(db().holdsPendingWork()) << "the save is kept for the transaction end";
    EXPECT_EQ(barcodesShown(w), (std::vector<std::string>{"7731005000011", "7731005000028", "7731005000035", ""}));
    // Both deletes are refused and leave their rows in place, so index 2 below still means the
    // third barcode, 7731005000035.
    removeRow(w, 0);
    removeRow(w, 1);
    EXPECT_EQ(messages().texts("exclaim"),
              (std::vector<std::string>{"Eliminación no válida, hay información en Pieza",
                                        "Eliminación no válida, hay información en Lote en Depósito"}));
    removeRow(w, 2);
    EXPECT_EQ(barcodesShown(w), (std::vector<std::string>{"7731005000011", "7731005000028", ""}));
    // The alternate code seen at the start, 7731005000042, moves into the grid as a barcode and
    // its own field is left empty.
    EXPECT_TRUE(clickButton(w, QStringLiteral("Archivar")));
    saveScreenshot(w, "product_demo_yerba_archived");
    EXPECT_EQ(barcodesShown(w),
              (std::vector<std::string>{"7731005000011", "7731005000028", "7731005000042", ""}));
    EXPECT_EQ(text(w, "alternativo"), "");
    key(w, Qt::Key_Escape);
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);
  // Without this check the test could pass over a window that never opened, as the expectations
  // inside would not have run.
  ASSERT_TRUE(seen);
  // Drops anything still uncommitted, so the three reads below prove that the form committed its
  // work itself.
  db().rollback();
  EXPECT_EQ(stored(kYerba), (std::vector<std::string>{"7731005000011", "7731005000028", "7731005000042"}));
  EXPECT_EQ(column("ProdCodAlt", kYerba), "");
  // Typed in lower case, stored in capitals.
  EXPECT_EQ(column("Des_prod", kYerba), "YERBA MATE ESPECIAL 1 KG");
}

// The flour's alternate code is the yerba's barcode: the save refuses, the
// cursor stays out of the grid. SUPERVISOR may edit products but not their
// name.
TEST_P(ProductDemo, TheRefusalsOfTheFlourAndOfSupervisor) {
  asStation("DEMO01");
  messages().setDefaultAnswer(true);
  Decimal code = kFlour;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(text(w, "alternativo"), "7731005000011");
    // Nothing was typed: the stored code alone is enough to be refused on the way to the grid.
    key(w, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(grid(w)->hasFocus());
    EXPECT_TRUE(messages().saw("Este Código Alternativo Pertenece a otro Producto"));
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);

  // Ties the test station to user 3, and is committed before the session changes to that station.
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 3, 1)", nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  asStation(nax::testing::kTestStation);
  // Forgets the flour's messages, so the check below can match only what the second form says.
  messages().clear();
  code = kYerba;
  whenModal([&](QWidget* w) {
    retype(w, "descripcion", QStringLiteral("otra"));
    // Tab tries to leave the field; the refusal shows in the focus staying where it was.
    key(w, Qt::Key_Tab);
    EXPECT_TRUE(field(w, "descripcion")->hasFocus());
    EXPECT_TRUE(messages().saw("No tiene permiso para cambiar el Nombre"));
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);
  db().rollback();
  EXPECT_EQ(column("Des_prod", kYerba), "YERBA MATE 1 KG");
}

// F4 on the jug's subfamily opens BAZAR's twenty subfamilies; the one
// picked comes back into the form.
TEST_P(ProductDemo, FourOnTheSubfamilyPicksOneOfTheFamilys) {
  asStation("DEMO01");
  messages().setDefaultAnswer(true);
  Decimal code = kJug;
  int listed = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(text(w, "familia"), "65");
    EXPECT_EQ(text(w, "subfamilia"), "1");
    field(w, "subfamilia")->setFocus();
    // Registered while the form is already open, so it takes the next modal window, the list that
    // F4 brings up.
    whenModal([&](QWidget* list) {
      EXPECT_EQ(list->windowTitle().toStdString(), "Seleccionar SubFamilia");
      auto grids = gridsIn(list);
      ASSERT_EQ(grids.size(), 1u);
      listed = grids[0]->rowCount();
      saveScreenshot(list, "product_demo_f4_bazar");
      // Rows count from 0, so row 3 is the fourth, and subfamily 4 is expected back in the form.
      grids[0]->setCurrentRow(3);
      key(list, Qt::Key_Return);
    });
    key(w, Qt::Key_F4);
    EXPECT_EQ(text(w, "familia"), "65");
    EXPECT_EQ(text(w, "subfamilia"), "4");
    EXPECT_FALSE(text(w, "subfamiliaNombre").empty());
    key(w, Qt::Key_Escape);  // the change is dropped
  });
  TProdMini(code);
  EXPECT_EQ(listed, 20);
  // The form showed 4, but Escape left without saving, so the table still has 1.
  EXPECT_EQ(column("SFamCod", kJug), "1");
}

// On DEMO02 CAJERA may not edit products: the command opens the jug's
// sheet, whose six tabs walk with Sigue and Inicio, and whose barcodes and
// scale codes open from it. The photo the demo drew shows.
TEST_P(ProductDemo, OnTheCashiersStationTheSheetPhotoBarcodesAndPlus) {
  asStation("DEMO02");
  Decimal code = kJug;
  std::vector<std::string> tabs;
  int barcodes = 0, plus = 0;
  whenModal([&](QWidget* sheet) {
    EXPECT_EQ(sheet->windowTitle().toStdString(), "Ver Producto");
    saveScreenshot(sheet, "product_demo_sheet_demo02");
    auto* pages = sheet->findChild<QTabWidget*>(QStringLiteral("tabs"));
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
      tabs.push_back(pages->tabText(i).toStdString());
      // The buttons share one name, so the i-th found is taken as that of page i. With six tabs, i
      // = 0 moves to 1 and i = 4 to 5; at i = 5 nothing is clicked and the index stays 5.
      if (i + 1 < pages->count()) sheet->findChildren<QPushButton*>(QStringLiteral("Sigue"))[static_cast<size_t>(i)]->click();
      EXPECT_EQ(pages->currentIndex(), std::min(i + 1, pages->count() - 1));
    }
    sheet->findChild<QPushButton*>(QStringLiteral("Inicio"))->click();
    EXPECT_EQ(pages->currentIndex(), 0);
    whenModal([&](QWidget* w) {
      // Takes the longest grid of the window, so the count does not depend on which grid is found
      // first.
      for (auto* g : gridsIn(w)) barcodes = std::max(barcodes, g->rowCount());
      key(w, Qt::Key_Escape);
    });
    clickButton(sheet, QStringLiteral("CodigoBarra"));
    whenModal([&](QWidget* w) {
      for (auto* g : gridsIn(w)) plus = std::max(plus, g->rowCount());
      key(w, Qt::Key_Escape);
    });
    clickButton(sheet, QStringLiteral("PLU"));
    key(sheet, Qt::Key_Escape);
  });
  TProdMini(code);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Definición", "Atributos", "Stock", "Observaciones",
                                            "Herencia SubFamilia", "Parámetros"}));
  EXPECT_EQ(barcodes, 3);
  EXPECT_EQ(plus, 2);

  bool picture = false;
  whenModal([&](QWidget* w) {
    auto* p = w->findChild<QLabel*>(QStringLiteral("picture"));
    // The label must exist, be shown within its window and hold an image; a label with an empty
    // pixmap would not count as a photo.
    picture = p && p->isVisibleTo(w) && !p->pixmap().isNull();
    saveScreenshot(w, "product_demo_photo");
    key(w, Qt::Key_Escape);
  });
  viewer::screens::wwprfoto(code);
  EXPECT_TRUE(picture) << "the jug drawn under its master code";
  // The code is passed as a variable, and showing the photo must leave it as it was.
  EXPECT_EQ(code, kJug);
}

NAX_DB_TEST_SUITE(ProductDemo);

}  // namespace
}  // namespace nax::products::form::screens
