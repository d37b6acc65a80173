// The viewer's screens offscreen on both engines: the sheet's pages, keys
// and closing; the barcode and scale-code lists with their row limit; the
// subfamily list's filters and answers; the photo screen.
#include "products/viewer/screens/viewer_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>


#include "platform/db/bulk_load.h"
#include "platform/screens/application.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"

namespace nax::products::viewer::screens {
namespace {

namespace fs = std::filesystem;
using namespace nax::screens::testing;
using nax::screens::Grid;

// Its master is 6501, the code without its last six digits; the photo test names its file after
// that.
const Decimal kProduct("6501001000");

// Reads a line edit or, failing that, a combo box by object name. "?" stands for a missing field,
// so a check for "" cannot pass on a field that is not there.
std::string text(QWidget* w, const char* name) {
  if (auto* f = w->findChild<QLineEdit*>(QString::fromLatin1(name))) return f->text().trimmed().toStdString();
  if (auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name))) return c->currentText().toStdString();
  return "?";
}
bool ticked(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); }
int page(QWidget* w) { return w->findChild<QTabWidget*>(QStringLiteral("tabs"))->currentIndex(); }
Grid* grid(QWidget* w) { return w->findChild<Grid*>(QStringLiteral("grid")); }

// Gives each test one family with one subfamily and one product in it; the tests add barcodes,
// scale codes or photos themselves.
class ViewerScreens : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A skip or failure in the base set-up does not end this function, so it has to be asked for
    // before any insert.
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'COOPERATIVA DEMO')");
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (65, 'BAZAR')");
    // CstActua is left out, which gives the sheet test a box that must stay clear beside the
    // ticked ones.
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, PiezActua) "
        "VALUES (65, 1, 'JARRAS', 'S', 'S', 'S')");
    // The small letters tell the sheet, which shows the description in capitals, from the photo
    // title, which keeps it as stored. The blank ProdReUT tests the list's first entry.
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, DSTK_TIPET, DSTK_COLEC, ProdReUT) "
        "VALUES (?, 'jarra azul', 'ALT1', 65, 1, 'P', 'I', '')",
        kProduct);
    // Committed so that a second station, on its own connection, works on the same rows.
    db().commit();
  }
  // `rows` barcodes of the product, in one load.
  void barcodes(int rows) {
    db::BulkLoad load(db());
    // The codes are the texts "1" up to `rows`, so a later 'X10001' cannot repeat one of them.
    for (int i = 1; i <= rows; ++i)
      db::loadRow(db(), "t:lot", "INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, ?)", kProduct, std::to_string(i));
    load.finish();
  }
};

// The sheet walks its pages with Sigue, Inicio, Ctrl+Tab and Enter, F2
// shows and hides its name, and each way of closing hands the code back.
TEST_P(ViewerScreens, TheSheetWalksItsPagesAndClosesEveryWay) {
  Decimal code = kProduct;
  // The handler is set before the call, because WVerProd returns only when its window is closed;
  // each handler therefore ends by closing the window it was given.
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Ver Producto");
    EXPECT_EQ(text(w, "Cod_prod"), "6501 001 000");
    EXPECT_EQ(text(w, "Des_prod"), "JARRA AZUL");
    EXPECT_EQ(text(w, "SFamDesc"), "JARRAS");
    EXPECT_EQ(text(w, "DSTK_TIPET"), "Se emite con precio contado");
    EXPECT_EQ(text(w, "DSTK_COLEC"), "Invierno");
    EXPECT_EQ(text(w, "ProdReUT"), "Si") << "a blank keeps the list's first entry";
    EXPECT_TRUE(ticked(w, "StkActua") && ticked(w, "PiezActua"));
    EXPECT_FALSE(ticked(w, "CstActua"));
    saveScreenshot(w, "wverprod");
    // The pages' Sigue buttons share one object name, so they are told apart by position: click i
    // takes button i - 1 and must land on page i.
    for (int i = 1; i <= 5; ++i) {
      w->findChildren<QPushButton*>(QStringLiteral("Sigue"))[static_cast<size_t>(i - 1)]->click();
      EXPECT_EQ(page(w), i);
    }
    w->findChild<QPushButton*>(QStringLiteral("Inicio"))->click();
    EXPECT_EQ(page(w), 0);
    // Five presses go through pages 1 to 5 and the sixth comes back to the first, as 6 % 6 is 0.
    for (int i = 1; i <= 6; ++i) {
      key(w, Qt::Key_Return);
      EXPECT_EQ(page(w), i % 6) << "Enter on the page button";
    }
    // Starts from the last page, so Ctrl+Tab has to wrap around to page 0.
    w->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(5);
    key(w, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page(w), 0);
    // Tab out of the notes passes the panel-name field, which reads the
    // product again; the page stays.
    w->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(3);
    w->findChild<QWidget*>(QStringLiteral("ProdComent"))->setFocus();
    // The reload changes nothing on the screen here, so the connection's statement count is what
    // shows that it took place.
    const long long before = db().statementCount();
    key(w, Qt::Key_Tab);
    EXPECT_GT(db().statementCount(), before);
    EXPECT_EQ(page(w), 3);
    w->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(0);
    auto* id = w->findChild<QLabel*>(QStringLiteral("panelId"));
    EXPECT_FALSE(id->isVisible());
    key(w, Qt::Key_F2);
    EXPECT_TRUE(id->isVisible());
    EXPECT_EQ(id->text().toStdString(), "WVerProd");
    key(w, Qt::Key_F2);
    EXPECT_FALSE(id->isVisible());
    key(w, Qt::Key_Escape);
  });
  WVerProd(code);
  EXPECT_EQ(code, kProduct);
  // Salir and Acciones > Cerrar.
  whenModal([&](QWidget* w) { clickButton(w, "Salir"); });
  WVerProd(code);
  whenModal([&](QWidget* w) {
    // The menu action is found by its caption; the loop stops at the first match, since triggering
    // it closes the window being searched.
    for (auto* a : w->findChildren<QAction*>())
      if (a->text() == QStringLiteral("Cerrar")) {
        a->trigger();
        break;
      }
  });
  WVerProd(code);
  EXPECT_EQ(code, kProduct);
  EXPECT_FALSE(db().inTransaction()) << "nothing was written";
}

// A code without product: the empty sheet's texts, the boxes clear; after
// a reload that finds the product's subfamily gone, the flags clear too.
TEST_P(ViewerScreens, TheEmptySheetAndAReloadAfterTheSubfamilyWentAway) {
  // No product has this code; the sheet still opens and shows it.
  Decimal code("999");
  whenModal([&](QWidget* w) {
    EXPECT_EQ(text(w, "Cod_prod"), "999");
    EXPECT_EQ(text(w, "Des_prod"), "");
    EXPECT_EQ(text(w, "DSTK_TIPET"), "No se emite etiqueta");
    EXPECT_EQ(text(w, "DSTK_DECIM"), "El Artículo es con dos Decimales");
    EXPECT_EQ(text(w, "DSTK_COLEC"), "General");
    EXPECT_EQ(text(w, "ProdReUT"), "Si");
    EXPECT_EQ(text(w, "Prod_fecha"), "");
    EXPECT_FALSE(ticked(w, "StkActua"));
    key(w, Qt::Key_Escape);
  });
  WVerProd(code);
  code = kProduct;
  whenModal([&](QWidget* w) {
    EXPECT_TRUE(ticked(w, "StkActua"));
    // The delete is made and committed on another connection while the sheet is open, so the ticks
    // can only clear once F5 reads the product again.
    auto other = openStation("CAJA02");
    ASSERT_EQ(other->conn->stmt("t:del", "DELETE FROM SUBFAM").tryExec(), db::kOk);
    ASSERT_EQ(other->conn->commit(), db::kOk);
    key(w, Qt::Key_F5);
    EXPECT_FALSE(ticked(w, "StkActua")) << "no flag of a subfamily that is gone";
    EXPECT_FALSE(ticked(w, "PiezActua"));
    EXPECT_EQ(text(w, "SFamDesc"), "");
    key(w, Qt::Key_Escape);
  });
  WVerProd(code);
}

// The barcode list from the sheet: no rows sets the note; 10000 rows come
// without a box; 10001 show the box once per load.
TEST_P(ViewerScreens, TheBarcodeListKeepsItsRowLimit) {
  Decimal code = kProduct;
  whenModal([&](QWidget* sheet) {
    // The inner handler is for the barcode window and must be set before the click on CodigoBarra,
    // which opens it. That window closes first, then Escape closes the sheet.
    whenModal([&](QWidget* w) {
      EXPECT_EQ(grid(w)->rowCount(), 0);
      EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
      key(w, Qt::Key_Escape);
    });
    clickButton(sheet, "CodigoBarra");
    key(sheet, Qt::Key_Escape);
  });
  WVerProd(code);
  // Exactly the limit: all rows must come and no message box.
  barcodes(10000);
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    EXPECT_TRUE(messages().texts("exclaim").empty());
    // The empty list opened before had set the note, so a blank status shows that a filled list
    // takes it away.
    EXPECT_EQ(messages().lastStatus(), "") << "the note cleared";
    key(w, Qt::Key_Escape);
  });
  WVerCBarra(code);
  // The 10001st row is the first one over the limit; the grid stays at 10000 rows and the box
  // tells of it.
  run("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (?, 'X10001')", kProduct);
  db().commit();
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    // The messages add up within the test: none so far, one from this opening, a second from F5.
    EXPECT_EQ(messages().texts("exclaim").size(), 1u);
    key(w, Qt::Key_F5);
    EXPECT_EQ(messages().texts("exclaim").size(), 2u) << "again after F5";
    key(w, Qt::Key_Escape);
  });
  WVerCBarra(code);
  EXPECT_EQ(code, kProduct);
}

// The scale codes sort by PLU as numbers: 9 before 10.
TEST_P(ViewerScreens, ThePluListSortsItsNumbers) {
  // The 10 goes in before the 9 and also sorts before it as text, so only a numeric sort puts 9 in
  // the first row.
  run("INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, 1, 10)", kProduct);
  run("INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, 2, 9)", kProduct);
  db().commit();
  Decimal code = kProduct;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Ver PLU (Códigos de las Balanzas)");
    Grid* g = grid(w);
    ASSERT_EQ(g->rowCount(), 2);
    g->sortRows(1, true);
    EXPECT_EQ(g->text(0, 1), "9");
    EXPECT_EQ(g->text(1, 1), "10");
    key(w, Qt::Key_Escape);
  });
  WVerPLU(code);
}

// Swaps the one subfamily for five whose codes and names give each filter case its own set of
// rows. It takes over the fixture's data and helpers, not the tests of ViewerScreens.
class SubfamilyScreen : public ViewerScreens {
 protected:
  void SetUp() override {
    ViewerScreens::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("DELETE FROM SUBFAM");
    // "AB" starts two of the names, stands inside two more and is missing from ARCO, which
    // separates "AB" from "%AB".
    struct Row {
      int code;
      const char* name;
    } rows[] = {{100, "ABRELATAS"}, {120, "CABALLETES"}, {150, "ABC ESCOLAR"}, {160, "ARCO"}, {200, "TABLAS"}};
    for (const auto& r : rows)
      run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua, StkActua, PdxActua, CstActua) "
          "VALUES (65, ?, ?, 'S', 'N', 'S', 'N', 'S')",
          r.code, r.name);
    db().commit();
  }
  // Reads the codes from column 0 in the order shown, so comparing them checks the sorting as well
  // as the filter.
  std::vector<int> codes(QWidget* w) {
    std::vector<int> out;
    for (int r = 0; r < grid(w)->rowCount(); ++r) out.push_back(nax::screens::cellInt(grid(w)->cell(r, 0)));
    return out;
  }
  // Works through key presses because the form listens to textEdited, which a plain setText() does
  // not send. For an empty value the Delete key is itself the edit. Moving the focus here also
  // takes it off the grid, so that the grid can receive it again.
  void filter(QWidget* w, const char* name, const QString& value) {
    auto* f = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    f->setFocus();
    f->selectAll();
    key(w, Qt::Key_Delete);
    typeText(w, value);
  }
};

// The filters narrow the list once the focus enters it; confirming hands
// back the current code; an empty list confirms 0; Esc keeps the code.
TEST_P(SubfamilyScreen, FiltersAndAnswers) {
  // The 7 is no code of the list, so it shows whether an answer was written: confirming the empty
  // list makes it 0, Escape leaves it.
  int family = 65, sub = 7;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(codes(w), (std::vector<int>{100, 120, 150, 160, 200}));
    // The rows hold S, N, S, N, S for Com, Ven, Stk, Pdx and Cst, hence C, S and T with blanks
    // between.
    EXPECT_EQ(grid(w)->text(0, 3), "C S T");
    saveScreenshot(w, "wselsfam");
    // With "A_C" the "_" stands for any one character, so ABC ESCOLAR (150) and ARCO (160) both
    // match. The last case is empty on purpose: the note and the answer 0 are checked on it.
    struct Case {
      const char* code;
      const char* name;
      std::vector<int> rows;
    } cases[] = {{"0", "AB", {100, 150}},   {"0", "%AB", {100, 120, 150, 200}},
                 {"0", "A_C", {150, 160}},  {"150", "", {150, 160, 200}},
                 {"150", "ZZ", {}}};
    for (const auto& c : cases) {
      filter(w, "codeFilter", QString::fromLatin1(c.code));
      filter(w, "nameFilter", QString::fromLatin1(c.name));
      // The grid still holds the rows of the case before, so two neighbouring cases must not
      // expect the same rows, or this check fails.
      EXPECT_NE(codes(w), c.rows) << "no reload before the list takes the focus (" << c.name << ")";
      // Entering the grid sends the FocusIn event on which the form reloads if a filter was
      // edited.
      grid(w)->setFocus();
      EXPECT_EQ(codes(w), c.rows) << c.code << " " << c.name;
    }
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    clickButton(w, "Confirmar");
  });
  WSelSFam(family, sub);
  EXPECT_EQ(sub, 0) << "an empty list confirms 0";
  sub = 7;
  whenModal([&](QWidget* w) { key(w, Qt::Key_Escape); });
  WSelSFam(family, sub);
  EXPECT_EQ(sub, 7);
  whenModal([&](QWidget* w) {
    // A new opening starts with fresh filters and shows all five rows, so row 2, counted from 0,
    // is code 150.
    grid(w)->setCurrentRow(2);
    key(w, Qt::Key_Return);
  });
  WSelSFam(family, sub);
  EXPECT_EQ(sub, 150);
  EXPECT_EQ(family, 65);
  // Agregar without the family transaction says so.
  whenModal([&](QWidget* w) {
    // With the TFamipa slot empty, F6 only gives the message and the list stays open, so Escape is
    // still needed to close it.
    key(w, Qt::Key_F6);
    key(w, Qt::Key_Escape);
  });
  WSelSFam(family, sub);
  EXPECT_EQ(messages().texts("exclaim").back(), "Función no disponible en esta versión");
}

// F1 in the subfamily column opens its own topic; in the other columns
// and in the filters, the list's.
TEST_P(SubfamilyScreen, F1OpensTheTopicOfTheFocusedColumn) {
  int family = 65, sub = 0;
  std::vector<int> topics;
  // The handler records topics in place of opening help. It refers to the local vector, so it has
  // to be removed before the test ends.
  nax::screens::setHelpHandler([&](const std::string&, int topic) { topics.push_back(topic); });
  whenModal([&](QWidget* w) {
    auto* g = grid(w);
    // Column 0 has a topic of its own; column 2 stands for the others, where the form's context
    // help gives 0 and the list's topic applies.
    for (int column : {0, 2}) {
      g->setFocus();
      g->setCurrentIndex(g->model()->index(0, column));
      key(w, Qt::Key_F1);
    }
    w->findChild<QLineEdit*>(QStringLiteral("nameFilter"))->setFocus();
    key(w, Qt::Key_F1);
    key(w, Qt::Key_Escape);
  });
  WSelSFam(family, sub);
  nax::screens::setHelpHandler(nullptr);
  EXPECT_EQ(topics, (std::vector<int>{327933, 263616, 263616}));
}

// 10000 subfamilies load without a box, one more brings it.
TEST_P(SubfamilyScreen, TheRowLimitHolds) {
  // Removes the five rows of the set-up, so that the count is exactly the 10001 loaded next.
  run("DELETE FROM SUBFAM");
  {
    // The inner block ends the bulk load before the list is opened.
    db::BulkLoad load(db());
    for (int i = 1; i <= 10001; ++i)
      db::loadRow(db(), "t:sf", "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (65, ?, 'X')", i);
    load.finish();
  }
  int family = 65, sub = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    // One box also means one load: giving the grid the focus on opening must not query again.
    EXPECT_EQ(messages().texts("exclaim").size(), 1u);
    key(w, Qt::Key_Escape);
  });
  WSelSFam(family, sub);
  // Takes away the one row over the limit, leaving exactly 10000.
  run("DELETE FROM SUBFAM WHERE SFamCod = 10001");
  db().commit();
  // Drops the box of the first opening, so the check below sees only what the second one brings.
  messages().clear();
  whenModal([&](QWidget* w) {
    EXPECT_EQ(grid(w)->rowCount(), 10000);
    EXPECT_TRUE(messages().texts("exclaim").empty());
    key(w, Qt::Key_Escape);
  });
  WSelSFam(family, sub);
}

// The photo screen: a master's gif fills the square under the product's
// description; without a photo the notice shows.
TEST_P(ViewerScreens, ThePhotoScreenShowsTheMastersPictureOrTheNotice) {
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("naxfoto_" + std::to_string(::getpid()));
  fs::create_directories(root / "FOTOPRO");
  // The row gives this station its photo folder; the files themselves go into FOTOPRO below it.
  // The session setting has to name the same station for the row to be found.
  run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkStFProPa) VALUES (?, 0, ?)", nax::testing::kTestStation,
      root.string());
  session().settings.set("station", nax::testing::kTestStation);
  // A picture of one white pixel, as a GIF (Qt reads GIF but does not write it).
  const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                     "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  // The picture holds zero bytes, so its length comes from sizeof, less the literal's closing NUL.
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the screen opens.
  std::ofstream(root / "FOTOPRO" / "6501.gif", std::ios::binary).write(gif, sizeof gif - 1);
  Decimal code = kProduct;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "jarra azul");
    auto* picture = w->findChild<QLabel*>(QStringLiteral("picture"));
    EXPECT_TRUE(picture->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("notice"))->isVisibleTo(w));
    // The picture is one pixel, so the full size together with scaled contents shows that it is
    // stretched to the square.
    EXPECT_EQ(picture->size(), QSize(305, 305));
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_FALSE(picture->pixmap().isNull());
    saveScreenshot(w, "wwprfoto");
    key(w, Qt::Key_Escape);
  });
  wwprfoto(code);
  // This code's master is 7, and the folder holds only 6501.gif, so neither an own nor a master's
  // photo is found.
  code = Decimal("7001000");
  whenModal([&](QWidget* w) {
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("picture"))->isVisibleTo(w));
    auto* notice = w->findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_TRUE(notice->isVisibleTo(w));
    EXPECT_EQ(notice->text().toStdString(), "No se encuentra disponible");
    key(w, Qt::Key_Escape);
  });
  wwprfoto(code);
  fs::remove_all(root);
}

// The tests run once per database engine, and each fixture class needs its own line here, a
// derived one included; without it its TEST_P cases are not run.
NAX_DB_TEST_SUITE(ViewerScreens);
NAX_DB_TEST_SUITE(SubfamilyScreen);

}  // namespace
}  // namespace nax::products::viewer::screens
