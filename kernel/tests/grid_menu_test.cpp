// The grid heading menu and the export panel: a grid of a panel exported to
// a workbook, a printed listing and a file chosen in the panel; the panel's
// full names, overwrite question, presets and Esc.
#include "kernel/screens/grid_menu.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>

#include <optional>

#include "kernel/desktop.h"
#include "kernel/export_cursor.h"
#include "kernel/kernel_links.h"
#include "kernel/tests/test_support.h"
#include "kernel/tests/xlsx_reader.h"
#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/scoped_links.h"

namespace {

using nax::Decimal;
using nax::screens::Grid;
using nax::screens::Picture;
using namespace nax::screens::testing;

// A panel with one grid of accounts, or with the grid inside a group box.
class AccountsPanel : public nax::screens::Panel {
 public:
  explicit AccountsPanel(bool inContainer, std::function<void(AccountsPanel&)> act)
      : Panel("WTestCuentas", "Cuentas"), act_(std::move(act)) {
    QWidget* parent = body();
    if (inContainer) {
      auto* box = new QGroupBox("Grupo", body());
      bodyLayout()->addWidget(box);
      parent = box;
    }
    grid = new Grid(parent);
    if (!inContainer) bodyLayout()->addWidget(grid);
    grid->addColumn(" Cuenta ", Picture::integer());
    grid->addColumn(" Nombre ", Picture::text(20));
    grid->addColumn("Importe", Picture::money());
    grid->addColumn("Importe", Picture::decimal(3));
    grid->addColumn("Vence", Picture::date());
    grid->setRows({{1001LL, std::string("Pérez Juan"), Decimal("1500.5"), Decimal("1.125"), nax::Date::ymd(2024, 3, 10)},
                   {1002LL, std::string("Gómez Ana"), Decimal("-20"), Decimal("0"), nax::Date()}});
  }
  Grid* grid = nullptr;

 protected:
  void onShown() override {
    act_(*this);
    closeForm(0);
  }

 private:
  std::function<void(AccountsPanel&)> act_;
};

class GridMenu : public nax::kerneltest::OpenedFilesTest {
 protected:
  void SetUp() override {
    OpenedFilesTest::SetUp();
    char cwd[4096];
    cwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
  }
  void TearDown() override {
    if (chdir(cwd_.c_str()) != 0) ADD_FAILURE();
    OpenedFilesTest::TearDown();
  }
  std::string cwd_;
};

TEST_F(GridMenu, OffersTheThreeEntries) {
  QMenu menu;
  nax::fillGridMenu(menu);
  QStringList texts;
  for (QAction* a : menu.actions()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{"Listar por impresora", "Exportar a un archivo", "Abrir en Microsoft Excel"}));
}

// "Abrir en Microsoft Excel": the caption names as headings, numbers with
// thousands separators and the column's decimals, headings frozen, filter.
TEST_F(GridMenu, OpensTheGridInTheSpreadsheet) {
  nax::screens::runForm<AccountsPanel>(false, [](AccountsPanel&) { nax::xSubfile("MSE"); });
  ASSERT_EQ(opened_.size(), 1u);
  auto book = nax::kerneltest::readXlsx(opened_[0]);
  ASSERT_EQ(book.sheets.size(), 1u);
  const auto& s = book.sheets[0];
  EXPECT_EQ(s.text("A1"), "CUENTA");
  EXPECT_EQ(s.text("B1"), "NOMBRE");
  EXPECT_EQ(s.text("C1"), "IMPORTE");
  EXPECT_EQ(s.text("D1"), "IMPORTE_2");  // the same caption twice keeps both columns
  EXPECT_EQ(s.text("E1"), "VENCE");
  EXPECT_EQ(s.text("B2"), "Pérez Juan");
  EXPECT_EQ(s.number("C2"), "1500.5");
  EXPECT_EQ(s.at("C2")->numFmt, "#,##0.00");
  EXPECT_EQ(s.at("D2")->numFmt, "#,##0.000");
  EXPECT_EQ(s.at("A2")->numFmt, "#,##0");
  EXPECT_EQ(s.text("E3"), "");  // the empty date is an empty cell
  EXPECT_EQ(s.paneTopLeft, "A2");
  EXPECT_EQ(s.autofilter, "A1:E3");
  EXPECT_FALSE(nax::cursorOpen());  // the export was closed with xuse
}

TEST_F(GridMenu, ListsTheGridOnThePrinter) {
  std::vector<std::string> lines;
  links_->printListing = [&](const std::vector<std::string>& l) {
    lines = l;
    return true;
  };
  nax::screens::runForm<AccountsPanel>(false, [](AccountsPanel&) { nax::xSubfile("PRN"); });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("CUENTA"), std::string::npos);
  EXPECT_NE(lines[1].find("Pérez Juan"), std::string::npos);
  EXPECT_NE(lines[1].find("1500.50"), std::string::npos);
}

// A grid inside a container is not the form's own: nothing happens.
TEST_F(GridMenu, LeavesAFormWithoutItsOwnGridAlone) {
  nax::screens::runForm<AccountsPanel>(true, [](AccountsPanel&) { nax::xSubfile("MSE"); });
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(headless_.messages.entries().empty());
}

// "Exportar a un archivo": the panel gives the name and the format.
TEST_F(GridMenu, ExportsToTheFileChosenInThePanel) {
  nax::screens::runForm<AccountsPanel>(false, [](AccountsPanel&) {
    whenModal([](QWidget* w) {
      auto* name = w->findChild<nax::screens::TextField*>("archivo");
      auto* format = w->findChild<QComboBox*>("formato");
      name->setValue("cuentas");
      format->setCurrentIndex(format->findData("TXT"));
      saveScreenshot(w, "kernel_wexpxls");
      static_cast<nax::screens::Form*>(w)->trigger(nax::screens::Form::Command::Confirm);
    });
    nax::xSubfile();
  });
  std::string text = nax::kerneltest::readAll(tmp_.file("CUENTAS.TXT"));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "CUENTA\tNOMBRE\tIMPORTE\tIMPORTE_2\tVENCE");
  EXPECT_NE(text.find("1001\tPérez Juan\t1500.50\t1.125\t10/03/2024"), std::string::npos);
}

TEST_F(GridMenu, PanelCompletesTheNameAndAsksBeforeOverwriting) {
  struct Case { const char* typed; const char* code; const char* back; };
  for (auto c : {Case{"lista", "XL5", "LISTA.XLS"}, Case{"lista.xls", "XLS", "LISTA.XLS"}, Case{"", "XLS", ".XLS"},
                 Case{"datos", "DAT", "DATOS.DAT"}}) {
    std::string file = "x", format;
    whenModal([&](QWidget* w) {
      w->findChild<nax::screens::TextField*>("archivo")->setValue(c.typed);
      auto* f = w->findChild<QComboBox*>("formato");
      f->setCurrentIndex(f->findData(c.code));
      static_cast<nax::screens::Form*>(w)->trigger(nax::screens::Form::Command::Confirm);
    });
    nax::WExpXLS(file, format);
    EXPECT_EQ(file, c.back) << c.typed;
    EXPECT_EQ(format, c.code);
  }
  // An existing file: No keeps the panel open with the completed name, a
  // second confirmation asks again, Yes hands it back.
  nax::kerneltest::writeAll(tmp_.file("LISTA.XLS"), "old");
  headless_.messages.queueAnswer(false);
  headless_.messages.queueAnswer(true);
  std::string file, format;
  std::string shownAfterNo;
  whenModal([&](QWidget* w) {
    auto* name = w->findChild<nax::screens::TextField*>("archivo");
    name->setValue("lista");
    auto* form = static_cast<nax::screens::Form*>(w);
    form->trigger(nax::screens::Form::Command::Confirm);
    shownAfterNo = name->value();
    EXPECT_TRUE(w->isVisible());
    form->trigger(nax::screens::Form::Command::Confirm);
  });
  nax::WExpXLS(file, format);
  EXPECT_EQ(shownAfterNo, "LISTA.XLS");
  EXPECT_EQ(file, "LISTA.XLS");
  auto asked = headless_.messages.texts("ask");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "El archivo LISTA.XLS ya existe, ¿ desea sobreescribirlo ?");
  EXPECT_EQ(headless_.messages.entries()[0].title, "NAX");
}

TEST_F(GridMenu, PanelPresetsSelectAndEsc) {
  // Esc hands back no name and the format the caller passed.
  std::string file = "x", format = "";
  whenModal([](QWidget* w) { key(w, Qt::Key_Escape); });
  nax::WExpXLS(file, format);
  EXPECT_EQ(file, "");
  EXPECT_EQ(format, "");

  // A preset RTF: its entry and filter, the list disabled; Seleccionar
  // fills the name from the file dialog.
  std::string filters;
  links_->chooseFile = [&](const std::string&, const std::string& f) {
    filters = f;
    return std::string("/tmp/pedido");
  };
  format = "rtf";
  whenModal([](QWidget* w) {
    auto* f = w->findChild<QComboBox*>("formato");
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(f->currentData().toString(), "RTF");
    w->findChild<nax::screens::TextField*>("archivo")->setFocus();
    QApplication::processEvents();
    key(w, Qt::Key_F4);
    EXPECT_EQ(w->findChild<nax::screens::TextField*>("archivo")->value(), "/tmp/pedido");
    static_cast<nax::screens::Form*>(w)->trigger(nax::screens::Form::Command::Confirm);
  });
  nax::WExpXLS(file, format);
  EXPECT_EQ(filters, "Riched Text Format:RTF");
  EXPECT_EQ(format, "RTF");
  EXPECT_EQ(file, "/TMP/PEDIDO.RTF");
}

}  // namespace
