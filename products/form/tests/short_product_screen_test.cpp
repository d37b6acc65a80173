// The short product form offscreen: a new product saved on the way into
// the grid and shown stored on the way back, a protected field that keeps
// the cursor, F4's subfamily list and F2, the grid's Eliminar and the
// Archivar button, the sheet for a user without the form's right, and a
// product another station holds.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "platform/screens/form.h"
#include "platform/screens/main_window.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "products/form/screens/form_screens.h"

namespace nax::products::form::screens {
namespace {

using namespace nax::screens::testing;

const Decimal kMilk(10101000);
const Decimal kNew(10199000);

class ShortProductScreen : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    main_ = std::make_unique<nax::screens::MainWindow>();
    Clock::setFixed(DateTime{Date::ymd(2024, 5, 20), 10, 30, 0});
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (10, 'ALMACEN')");
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (20, 'BEBIDAS')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (10, 2, 'LACTEOS')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (20, 2, 'VINOS')");
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_TIPET, Cod_famili, SFamCod) "
        "VALUES (?, 'LECHE ENTERA 1 L', '7790001', 'P', 10, 2)",
        kMilk);
    for (const char* code : {"7790011", "7790012", "7790013"})
      run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, ?)", kMilk, code);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    main_.reset();
    Clock::reset();
    DbTest::TearDown();
  }
  std::unique_ptr<nax::screens::MainWindow> main_;
  static QLineEdit* field(QWidget* w, const char* name) {
    auto* f = w->findChild<QLineEdit*>(QString::fromUtf8(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static std::string text(QWidget* w, const char* name) { return field(w, name)->text().toStdString(); }
  // The status line's mode panel.
  static std::string mode(QWidget*) { return nax::screens::MainWindow::instance()->mode(); }
  static QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>(QStringLiteral("codigos")); }
  std::string column(const char* name, const Decimal& code) {
    auto& q = db().stmt(std::string("test:") + name, std::string("SELECT ") + name + " FROM PRODUC WHERE Cod_prod = ?");
    std::string out = q.exec(code) == db::kOk ? q.s(0) : "(none)";
    q.close();
    return out;
  }
};

// Opening a code without a product: insert mode at the alternate code;
// Alt+C saves and puts the cursor in the grid, nothing pending; Esc writes
// and commits and shows the product stored, in update mode; Esc again
// closes, the code handed back.
TEST_P(ShortProductScreen, ANewProductThroughTheForm) {
  Decimal code = kNew;
  bool seen = false;
  whenModal([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle().toStdString(), "Productos Abreviada");
    EXPECT_EQ(mode(w), "Insertar");
    EXPECT_EQ(text(w, "producto"), "       10 199 000");
    EXPECT_TRUE(field(w, "alternativo")->hasFocus());
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("etiqueta"))->currentText().toStdString(),
              "No se emite etiqueta");
    field(w, "descripcion")->setFocus();
    typeText(w, QStringLiteral("yogur natural"));
    EXPECT_EQ(text(w, "descripcion"), "YOGUR NATURAL");
    key(w, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(grid(w)->hasFocus());
    EXPECT_EQ(grid(w)->rowCount(), 1);
    EXPECT_FALSE(db().holdsPendingWork());
    saveScreenshot(w, "tprodmini");
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(field(w, "alternativo")->hasFocus());
    EXPECT_EQ(mode(w), "Modificar");
    EXPECT_EQ(text(w, "descripcion"), "YOGUR NATURAL");
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);
  EXPECT_TRUE(seen);
  EXPECT_EQ(code, kNew);
  db().rollback();
  EXPECT_EQ(column("Des_prod", kNew), "YOGUR NATURAL") << "committed";
}

// Without the protected-field right a changed description keeps the cursor
// when Tab would leave it, and nothing is written.
TEST_P(ShortProductScreen, AProtectedFieldKeepsTheCursor) {
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (2150, 15, 'TProdMini')");
  db().commit();
  Decimal code = kMilk;
  whenModal([&](QWidget* w) {
    field(w, "descripcion")->setFocus();
    typeText(w, QStringLiteral("X"));
    key(w, Qt::Key_Tab);
    EXPECT_TRUE(field(w, "descripcion")->hasFocus());
    EXPECT_TRUE(messages().saw("No tiene permiso para cambiar el Nombre"));
    grid(w)->setFocus();
    EXPECT_TRUE(field(w, "descripcion")->hasFocus()) << "the grid is reached only through the save";
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);
  EXPECT_EQ(column("Des_prod", kMilk), "LECHE ENTERA 1 L");
}

// F4 on the subfamily opens the list with the form's codes and takes both
// back; elsewhere it does nothing. F2 shows the panel's name and hides it.
TEST_P(ShortProductScreen, TheSubfamilyListAndThePanelId) {
  nax::testing::ScopedLinks links(productFormLinks());
  std::vector<std::pair<int, int>> asked;
  links->WSelSFam = [&](int& family, int& subfamily) {
    asked.push_back({family, subfamily});
    family = 20;
  };
  Decimal code = kMilk;
  whenModal([&](QWidget* w) {
    field(w, "descripcion")->setFocus();
    key(w, Qt::Key_F4);
    EXPECT_TRUE(asked.empty());
    field(w, "subfamilia")->setFocus();
    key(w, Qt::Key_F4);
    EXPECT_EQ(text(w, "familia"), "20");
    EXPECT_EQ(text(w, "subfamiliaNombre"), "VINOS");
    auto* panelId = w->findChild<QLabel*>(QStringLiteral("panelId"));
    EXPECT_TRUE(panelId->isHidden());
    key(w, Qt::Key_F2);
    EXPECT_FALSE(panelId->isHidden());
    EXPECT_EQ(panelId->text().toStdString(), "TProdMini");
    key(w, Qt::Key_F2);
    EXPECT_TRUE(panelId->isHidden());
    std::vector<std::string> entries;
    for (QAction* a : static_cast<nax::screens::Form*>(w)->menu(nax::screens::Form::Menu::Acciones)->actions())
      if (a->isVisible()) entries.push_back(a->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off", "Archivar"}));
    key(w, Qt::Key_C, Qt::AltModifier);
    key(w, Qt::Key_Escape);
    key(w, Qt::Key_Escape);
  });
  TProdMini(code);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{10, 2}}));
  EXPECT_EQ(column("Cod_famili", kMilk), "20");
}

// The grid: Eliminar deletes the current barcode after Yes, Archivar files
// the stored alternate code, and Salir commits both.
TEST_P(ShortProductScreen, EliminarAndArchivarInTheGrid) {
  messages().setDefaultAnswer(true);
  Decimal code = kMilk;
  whenModal([&](QWidget* w) {
    grid(w)->setFocus();
    ASSERT_TRUE(grid(w)->hasFocus());
    EXPECT_EQ(grid(w)->rowCount(), 4);
    grid(w)->setCurrentCell(1, 0);
    w->findChild<QPushButton*>(QStringLiteral("eliminar"))->click();
    EXPECT_EQ(grid(w)->rowCount(), 3);
    EXPECT_EQ(grid(w)->item(1, 0)->text().toStdString(), "7790013");
    EXPECT_TRUE(clickButton(w, QStringLiteral("Archivar")));
    EXPECT_EQ(grid(w)->rowCount(), 4);
    EXPECT_EQ(grid(w)->item(0, 0)->text().toStdString(), "7790001");
    EXPECT_EQ(text(w, "alternativo"), "");
    w->close();  // the close box, at the barcode level
  });
  TProdMini(code);
  db().rollback();
  auto& q = db().stmt("test:lots", "SELECT COUNT(*) FROM LOTES WHERE Cod_prod = ?");
  ASSERT_EQ(q.exec(kMilk), db::kOk);
  EXPECT_EQ(q.num(0), 3);
  q.close();
  EXPECT_EQ(column("ProdCodAlt", kMilk), "");
}

// A user without the product-form right gets the product sheet; the form is
// never shown and the code comes back as passed.
TEST_P(ShortProductScreen, WithoutTheRightTheSheetOpens) {
  run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (2150, 20, 'TProdMini')");
  db().commit();
  nax::testing::ScopedLinks links(productFormLinks());
  std::vector<Decimal> sheets;
  links->WVerProd = [&](Decimal& product) { sheets.push_back(product); };
  Decimal code = kMilk;
  TProdMini(code);
  EXPECT_EQ(sheets, std::vector<Decimal>{kMilk});
  EXPECT_EQ(code, kMilk);
  links->WVerProd = nullptr;
  TProdMini(code);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Función no disponible en esta versión"});
}

// A product another station holds: told once, and the form closes unseen.
TEST_P(ShortProductScreen, AProductHeldElsewhereClosesTheForm) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "row locks of two stations";
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    auto& q = db::Default().stmt("test:hold", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
    ASSERT_EQ(q.tryExec(kMilk), db::kOk);
    q.close();
  }
  Decimal code = kMilk;
  TProdMini(code);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Registro reservado por otro"});
  EXPECT_EQ(code, kMilk);
  {
    nax::ScopedSession s(other->session);
    db::Default().rollback();
  }
}

NAX_DB_TEST_SUITE(ShortProductScreen);

}  // namespace
}  // namespace nax::products::form::screens
