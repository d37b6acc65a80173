// The selection lists on today's demo as a newcomer meets them: the
// packagings narrowed by code and by name, one added through Agregar and
// its code handed back; the elaborations without the one that has no
// section; an account picked through the chart's browser.
#include <QLineEdit>

#include "kernel/text.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "products/selection/screens/selection_screens.h"

namespace nax::products::selection::screens {
namespace {

using namespace nax::screens::testing;
using nax::screens::Grid;

Grid* grid(QWidget* w) { return w->findChild<Grid*>(QStringLiteral("grid")); }
std::vector<int> codes(QWidget* w) {
  std::vector<int> out;
  for (int r = 0; r < grid(w)->rowCount(); ++r) out.push_back(nax::screens::cellInt(grid(w)->cell(r, 0)));
  return out;
}
void typeInto(QWidget* w, const char* name, const QString& text) {
  auto* f = w->findChild<QLineEdit*>(QString::fromLatin1(name));
  ASSERT_NE(f, nullptr) << name;
  f->setFocus();
  f->selectAll();
  key(f, Qt::Key_Delete);
  typeText(f, text);
}

class SelectionDemo : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    loadDemo(20, Clock::today());
    ASSERT_EQ(db().commit(), db::kOk);
    messages().clear();
  }
};

TEST_P(SelectionDemo, PackagingsNarrowedOneAddedAndItsCodeHandedBack) {
  int code = 2;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Seleccionar Empaque");
    EXPECT_EQ(codes(w), (std::vector<int>{1, 2, 3, 4}));
    typeInto(w, "codeFilter", "2");
    grid(w)->setFocus();
    EXPECT_EQ(codes(w), (std::vector<int>{2, 3, 4}));
    typeInto(w, "nameFilter", "B");
    grid(w)->setFocus();
    EXPECT_EQ(codes(w), (std::vector<int>{2, 3, 4})) << "BLISTER, BOLSA PLASTICA, BANDEJA DE ESPUMAPLAST";
    typeInto(w, "nameFilter", "BO");
    grid(w)->setFocus();
    EXPECT_EQ(codes(w), (std::vector<int>{3}));
    typeInto(w, "nameFilter", "");
    whenModal([&](QWidget* entry) {
      EXPECT_EQ(entry->objectName().toStdString(), "tempaqu");
      typeInto(entry, "code", "9");
      typeInto(entry, "name", "PALLET");
      clickButton(entry, "Confirmar");
    });
    clickButton(w, "Agregar");
    EXPECT_EQ(codes(w), (std::vector<int>{2, 3, 4, 9}));
    grid(w)->setFocus();
    grid(w)->setCurrentRow(3);
    clickButton(w, "Confirmar");
  });
  WSelEmpa(code);
  EXPECT_EQ(code, 9);
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

TEST_P(SelectionDemo, ElaborationsByTheirSectionsAndAnAccountThroughTheBrowser) {
  int elaboration = 0;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(codes(w), (std::vector<int>{1, 2, 3})) << "9 has no section";
    grid(w)->setCurrentRow(1);
    key(grid(w), Qt::Key_Return);
  });
  WSelElab(elaboration);
  EXPECT_EQ(elaboration, 2);

  // By account: the browser lists the chart from the account typed; Enter
  // on a row hands that account back.
  Decimal account("4111.010");
  int listed = 0;
  Decimal picked;
  whenModal([&](QWidget* w) {
    typeInto(w, "Cod_imputa", "4111.010");
    whenModal([&](QWidget* browser) {
      Grid* g = grid(browser);
      ASSERT_NE(g, nullptr);
      listed = g->rowCount();
      ASSERT_GT(listed, 1);
      g->setCurrentRow(1);
      picked = Decimal(trimBlanks(g->text(1, 0)));
      key(g, Qt::Key_Return);
    });
    clickButton(w, "Confirmar");
  });
  WSelImpu(account);
  EXPECT_GT(listed, 1);
  EXPECT_EQ(account, picked);
  EXPECT_NE(account, Decimal("4111.010"));
}

NAX_DB_TEST_SUITE(SelectionDemo);

}  // namespace
}  // namespace nax::products::selection::screens
