// The assembly's panels driven offscreen: the chooser hands its rows back
// to their list rows whatever the grid's order, a reload drops what was
// typed, leaving hands back "N", and the number prompt confirms only on F8.
#include "purchases/assembly/screens/assembly_screens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/screens/fields.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/line_chooser.h"
#include "purchases/assembly/tests/assembly_fixture.h"

namespace nax::purchases::assembly::screens {
namespace {

using namespace nax::screens;
using namespace nax::screens::testing;
using assembly::testing::AssemblyTest;
using assembly::testing::kSupplier;

void press(QWidget* w, const QString& tip) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->toolTip() == tip) return b->click();
  ADD_FAILURE() << "no button " << tip.toStdString();
}

Grid* gridOf(QWidget* w) { return gridsIn(w).at(0); }

class AssemblyScreens : public AssemblyTest {
 protected:
  // Two notes' rows: Z, A from REMI 10 and M from REMI 11.
  void SetUp() override {
    AssemblyTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    add("ZAPATOS", "4", 1, 10);
    add("ARROZ", "3", 2, 10);
    add("MANTECA", "0", 1, 11);
    db().commit();
  }
  void add(const char* description, const char* pending, int line, int note) {
    ++rows;
    xassign(list, rows, Decimal(1000 + rows), description, Decimal(pending), Decimal(5), Decimal(0), line, 1, 2,
            Decimal(22), Decimal(0), Decimal(0), "REMI", note);
  }
  array list = xarray(900, kListColumns);
  int rows = 0;
  std::string type = "REMI";
  int number = 10, supplier = kSupplier;
  std::string processed = "?";
};

// Sorted by "Descripción", typed quantities go back beside their own
// note's columns; "Aplicar Cantidad a Pedida" fills only empty rows.
TEST_P(AssemblyScreens, ASortedGridHandsEachRowBackToItsSlot) {
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    EXPECT_EQ(g->rowCount(), 3);
    g->sortRows(1, true);  // ARROZ, MANTECA, ZAPATOS
    EXPECT_EQ(g->text(0, 1), "ARROZ");
    g->setCell(0, 3, Decimal("2.5"));
    press(w, QStringLiteral("Aplicar Cantidad a Pedida"));
    EXPECT_EQ(cellDecimal(g->cell(2, 3)), Decimal(4));
    EXPECT_EQ(cellDecimal(g->cell(1, 3)), Decimal(0));
    press(w, QStringLiteral("Generar la Factura"));
  });
  WArmaFCRE(type, number, supplier, list, rows, processed);
  EXPECT_EQ(processed, "S");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(list.getDecimal(1, 5), Decimal(4));
  EXPECT_EQ(list.getDecimal(2, 5), Decimal("2.5"));
  EXPECT_EQ(list.getInt(2, 6), 2);
  EXPECT_EQ(list.getInt(2, 13), 10);
  EXPECT_EQ(list.getDecimal(3, 5), Decimal(0));
  EXPECT_EQ(list.getInt(3, 13), 11);
}

// The foot line "Directorio de la Aplicación" is bound to a value the
// chooser never fills: blank, not the working folder's absolute path.
TEST_P(AssemblyScreens, TheFootLineShowsNoFolderPath) {
  whenModal([&](QWidget* w) {
    auto* folder = w->findChild<QLabel*>(QStringLiteral("directorio"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->toolTip(), QStringLiteral("Directorio de la Aplicación"));
    EXPECT_EQ(folder->text(), QString());
    key(w, Qt::Key_Escape);
  });
  WArmaFCRE(type, number, supplier, list, rows, processed);
}

TEST_P(AssemblyScreens, RenovarDropsTypedValuesAndEscLeavesN) {
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    g->setCell(0, 3, Decimal(3));
    key(w, Qt::Key_F5);
    EXPECT_EQ(cellDecimal(gridOf(w)->cell(0, 3)), Decimal(0));
    key(w, Qt::Key_Escape);
  });
  WArmaFCRE(type, number, supplier, list, rows, processed);
  EXPECT_EQ(processed, "N");
  EXPECT_EQ(rows, 3);
}

TEST_P(AssemblyScreens, AMissingSupplierShowsNothingAndHandsBackNoRow) {
  supplier = 4444;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(gridOf(w)->rowCount(), 0);
    press(w, QStringLiteral("Generar la Factura"));
  });
  WArmaFCRE(type, number, supplier, list, rows, processed);
  EXPECT_EQ(processed, "S");
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(messages().saw("No hay registros que cumplan la condición"));
}

TEST_P(AssemblyScreens, AListAboveTheLimitShowsOneMessage) {
  for (int i = rows + 1; i <= kChooserRowLimit + 1; ++i) xset(list, i, 3, Decimal(1));
  rows = kChooserRowLimit + 1;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(gridOf(w)->rowCount(), kChooserRowLimit);
    press(w, QStringLiteral("Generar la Factura"));
  });
  WArmaFCRE(type, number, supplier, list, rows, processed);
  EXPECT_EQ(rows, kChooserRowLimit);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{Grid::kLimitText});
}

// Enter in the number field never confirms; F8 does.
TEST_P(AssemblyScreens, ThePromptConfirmsOnlyOnF8) {
  int ok = 7, accepted = 0;
  whenModal([&](QWidget* w) {
    auto* field = w->findChild<DecimalField*>(QStringLiteral("VNro"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->setText(QStringLiteral("452"));
    key(w, Qt::Key_Return);
    wait(50);
    EXPECT_TRUE(w->isVisible());
    key(w, Qt::Key_F8);
  });
  WpideNroFCRE(supplier, ok, accepted);
  EXPECT_EQ(accepted, 452);
  EXPECT_EQ(ok, 1);
}

// Closed without a number: what the caller passed stays.
TEST_P(AssemblyScreens, ThePromptClosedKeepsTheNumberPassed) {
  int ok = 7, accepted = 0;
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F8);  // 0: refused with its box
    key(w, Qt::Key_Escape);
  });
  WpideNroFCRE(supplier, ok, accepted);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Debe Indicarse un Número de Factura"});
}

TEST_P(AssemblyScreens, TheNoteChooserHandsBackThePickedNumber) {
  header("REMI", 31, kSupplier, 0, today.addDays(-3));
  header("REMI", 32, kSupplier, 0, today.addDays(-1));
  db().commit();
  int chosen = 0;
  Date from = today.addMonths(-12);
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    ASSERT_EQ(g->rowCount(), 2);
    g->setFocus();
    g->setCurrentRow(1);
    key(w, Qt::Key_Return);
  });
  wcseldacr("REMI", chosen, from, supplier, "");
  EXPECT_EQ(chosen, 31);
  EXPECT_EQ(supplier, kSupplier);
}

NAX_DB_TEST_SUITE(AssemblyScreens);

}  // namespace
}  // namespace nax::purchases::assembly::screens
