// The fit check of windows and what the form bases do so that windows pass
// it: a form larger than its screen opens at the screen's size with its body
// scrolling and its buttons in view; a fixed size smaller than the form's
// lines grows to them; a field is as wide as its picture's longest value in
// the font it shows, and shows the start of a text too long for it; a grid
// column takes its picture's values and its whole heading.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/screens/testing/screen_fit.h"

namespace nax::screens {
namespace {

using namespace nax::screens::testing;

bool anyContains(const std::vector<std::string>& faults, const std::string& text) {
  for (const auto& f : faults)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// The faults a person would meet: a window wider than the screen with its
// button off it, a field narrower than its picture's longest value, a
// caption pressed against its field, a grid column narrower than its values.
TEST(ScreenFit, TheFaultsOfABadWindowAreFound) {
  QWidget w;
  w.setWindowTitle(QStringLiteral("Mala"));
  auto* row = new QHBoxLayout(&w);
  row->setSpacing(0);
  auto* label = caption("Proveedor", &w);
  row->addWidget(label);
  auto* name = new ValueField(Picture::text(30, true), &w);
  name->setObjectName(QStringLiteral("Nom_acreed"));
  name->setMinimumWidth(0);
  name->setFixedWidth(80);
  row->addWidget(name);
  // A number whose picture gives no width is measured by what it shows.
  auto* account = new ValueField(Picture::integer(true), &w);
  account->setObjectName(QStringLiteral("account"));
  account->setValue(1001);
  account->setFixedWidth(fieldWidthFor(account, "1,001") - 4);
  row->addWidget(account);
  auto* grid = new Grid(&w);
  grid->setObjectName(QStringLiteral("grid"));
  grid->addColumn(" Descripción ", Picture::text(30, true));
  grid->setColumnWidth(0, 60);
  row->addWidget(grid);
  auto* far = new QPushButton(QStringLiteral("Ver Líneas"), &w);
  row->addWidget(far);
  w.setFixedSize(screenSize().width() + 200, 300);
  w.show();
  wait(20);
  const auto faults = fitFaults(&w, screenSize());
  EXPECT_TRUE(anyContains(faults, "larger than the screen")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(anyContains(faults, "\"Ver Líneas\"")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(anyContains(faults, "'Nom_acreed' is 80 px wide")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(anyContains(faults, "\"Proveedor\" runs into QLineEdit 'Nom_acreed'")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(anyContains(faults, "column \" Descripción \" is 60 px wide")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(anyContains(faults, "'account' is " + std::to_string(account->width()) +
                                      " px wide; the number it shows, \"1,001\"")) << ::testing::PrintToString(faults);
}

// What the bases build passes: fields by their pictures, captions apart
// from their fields, grid columns by their values and headings.
TEST(ScreenFit, FieldsAndColumnsTakeTheirLongestValues) {
  QWidget w;
  auto* lines = new QVBoxLayout(&w);
  auto* row = new QHBoxLayout;
  lines->addLayout(row);
  row->addWidget(caption("Proveedor", &w));
  auto* name = valueField(&w, "Nom_acreed", Picture::text(30, true), 30);
  row->addWidget(name);
  auto* bold = valueField(&w, "DocuFchEmi", Picture::date(), 10);
  QFont f = bold->font();
  f.setBold(true);
  bold->setFont(f);  // a bold header field widens again
  row->addWidget(bold);
  auto* loose = valueField(&w, "situation", Picture::text(25));  // the layout's width, never less
  lines->addWidget(loose);
  auto* grid = new Grid(&w);
  grid->addColumn(" Descripción ", Picture::text(30, true));
  grid->addColumn(" Stat ", Picture::integer(false, 1));
  lines->addWidget(grid, 1);
  w.resize(screenSize().width() - 20, 400);
  w.show();
  wait(20);
  EXPECT_EQ(fitFaults(&w, screenSize()), std::vector<std::string>{});
  // A text longer than its field shows its start.
  name->setMaximumWidth(60);
  name->setValue(std::string("HABILITACION SIN CIERRE"));
  EXPECT_EQ(name->cursorPosition(), 0);
}

class Wide : public Panel {
 public:
  explicit Wide(int width, int fixedWidth = 0) : Panel("WWide", "Ancha") {
    auto* line = new QHBoxLayout;
    for (int used = 0; used < width; used += 200) {
      auto* f = valueField(body(), "", Picture::text(14, true), 14);
      line->addWidget(f);
    }
    bodyLayout()->addLayout(line);
    addButton("Ver Líneas", "Ver Líneas", [] {});
    if (fixedWidth > 0) setFixedSize(fixedWidth, 200);
  }
};

// A form wider than its screen opens within it: the body scrolls, the
// buttons stand in view, and every control can be reached.
TEST(ScreenFit, AFormLargerThanItsScreenScrollsItsBodyAndKeepsItsButtonsInView) {
  Wide form(screenSize().width() * 2);
  std::vector<std::string> faults;
  bool scrolled = false;
  whenModal([&](QWidget* w) {
    scrolled = form.bodyScroll() != nullptr;
    faults = fitFaults(w, screenSize());
    key(w, Qt::Key_Escape);
  });
  form.run();
  EXPECT_TRUE(scrolled);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// A fixed size narrower than the form's lines grows to them, so that no
// caption is pressed into its field; a form that fits is left as it is.
TEST(ScreenFit, AFixedSizeSmallerThanTheLinesGrowsToThem) {
  Wide pressed(600, 300);
  int width = 0;
  whenModal([&](QWidget* w) {
    width = w->width();
    key(w, Qt::Key_Escape);
  });
  pressed.run();
  EXPECT_GT(width, 300);
  EXPECT_EQ(pressed.bodyScroll(), nullptr);
  Wide roomy(200, 700);
  whenModal([&](QWidget* w) {
    width = w->width();
    key(w, Qt::Key_Escape);
  });
  roomy.run();
  EXPECT_EQ(width, 700);
}

class Listing : public Panel {
 public:
  Listing() : Panel("WListing", "Lista") {
    grid = new Grid(body());
    for (const char* c : {" fvto ", " tipo ", " monto ", " interes "}) grid->addColumn(c, Picture::text(14, true));
    bodyLayout()->addWidget(grid);
    setFixedSize(300, 300);
  }
  Grid* grid;
};

// A grid's last column is shown whole where the screen has the room: the
// form grows to its columns; narrower, the check finds it cut.
TEST(ScreenFit, AFormGrowsToItsGridsLastColumn) {
  Listing form;
  std::vector<std::string> faults;
  int overrun = 0;
  whenModal([&](QWidget* w) {
    faults = fitFaults(w, screenSize());
    overrun = form.grid->horizontalHeader()->length() - form.grid->viewport()->width();
    key(w, Qt::Key_Escape);
  });
  form.run();
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_LE(overrun, 0);

  QWidget narrow;
  auto* lines = new QVBoxLayout(&narrow);
  auto* grid = new Grid(&narrow);
  grid->setObjectName(QStringLiteral("grid"));
  for (const char* c : {" fvto ", " tipo ", " interes "}) grid->addColumn(c, Picture::text(14, true));
  lines->addWidget(grid);
  narrow.resize(300, 200);
  narrow.show();
  wait(20);
  EXPECT_TRUE(anyContains(fitFaults(&narrow, screenSize()), "its last column \" interes \" is cut"));
}

}  // namespace
}  // namespace nax::screens
