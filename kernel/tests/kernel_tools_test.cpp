// The template editor with its field picker and the browse window, over a
// dictionary table on both engines.
#include "kernel/screens/tools.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>

#include "kernel/tests/test_support.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"

namespace {

using namespace nax::screens::testing;

// Each test starts with a committed dictionary of three rows and with a temporary folder as its
// working directory, so the bare template name that the editor test passes is looked up there.
class KernelTools : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
  void SetUp() override {
    DbTest::SetUp();
    // After a skip or a failure the rest is left out; cwd_ then stays empty, which tells TearDown
    // that the directory was never changed.
    if (IsSkipped() || HasFailure()) return;
    ASSERT_EQ(db().execDirect("CREATE TABLE FMTDIC (codigo INTEGER, Descrip CHAR(20), Tipo CHAR(1), Largo INTEGER)"),
              nax::db::kOk);
    auto& ins = db().stmt("test:ins", "INSERT INTO FMTDIC (codigo, Descrip, Tipo, Largo) VALUES (?, ?, ?, ?)");
    // The codes go in as 20, 7, 11, out of order, so the row numbers used by pick hold only if the
    // picker sorts by codigo.
    ins.exec(20, "Nombre", "C", 30);
    ins.exec(7, "Total", "N", 3);
    ins.exec(11, "Fecha", "D", 6);
    db().commit();
    char cwd[4096];
    cwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
  }
  void TearDown() override {
    if (!cwd_.empty() && chdir(cwd_.c_str()) != 0) ADD_FAILURE();
    DbTest::TearDown();
  }
  // Picks dictionary row `row` (0 code 7, 1 code 11, 2 code 20 by codigo)
  // and answers the prompt with `answer`.
  void pick(int row, Qt::Key answer) {
    // This only arms the handler, so pick has to run before the F4 that opens the picker. The
    // prompt's handler is likewise armed before Return is pressed.
    whenModal([row, answer](QWidget* browse) {
      auto* grid = browse->findChild<nax::screens::Grid*>();
      ASSERT_NE(grid, nullptr);
      grid->setCurrentRow(row);
      whenModal([answer](QWidget* prompt) { key(prompt, answer); });
      key(grid, Qt::Key_Return);
    });
  }
  nax::kerneltest::TempFolder tmp_;
  std::string cwd_;
};

// F4 types "[", the code blank-padded to the field's width less 2, "]" for
// "S"; round brackets otherwise; a width under 4 puts the bare code inside.
TEST_P(KernelTools, TemplateEditorTypesFieldReferences) {
  nax::kerneltest::writeAll(tmp_.file("factura.fmt"), "");
  std::string typed;
  whenModal([&](QWidget* editor) {
    auto* text = editor->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    auto f4 = [&] {
      // The picker took the focus, so it is brought back and the events are processed before the
      // key is sent.
      editor->activateWindow();
      text->setFocus();
      QApplication::processEvents();
      key(text, Qt::Key_F4);
    };
    // Width 6 less 2 leaves 4 places: "11" and two blanks.
    pick(1, Qt::Key_S);  // code 11, width 6
    f4();
    pick(0, Qt::Key_B);  // code 7, width 3
    f4();
    // Width 30 leaves 28 places: "20" and 26 blanks.
    pick(2, Qt::Key_S);  // code 20, width 30
    f4();
    typed = text->toPlainText().toStdString();
    saveScreenshot(editor, "kernel_xeditfmt");
    // With the modified mark off, Esc meets no unsaved text.
    text->document()->setModified(false);
    key(editor, Qt::Key_Escape);
  });
  nax::xEditFmt("factura ", "FMTDIC");
  EXPECT_EQ(typed, "[11  ](7)[20" + std::string(26, ' ') + "]");
}

TEST_P(KernelTools, DictionaryThatCannotBeReadStopsTheEditor) {
  nax::xEditFmt("factura", "NOEXISTE");
  ASSERT_EQ(messages().texts("error").size(), 1u);
  EXPECT_EQ(messages().texts("error")[0], "No se pudo traer la información");
  EXPECT_EQ(messages().entries().back().title, "xEditFmt");
}

TEST_P(KernelTools, BrowseShowsEveryRowOfATable) {
  // If the handler never ran, -1 would remain and fail the row check.
  int rows = -1;
  std::string firstHeading;
  whenModal([&](QWidget* w) {
    auto* grid = w->findChild<nax::screens::Grid*>();
    rows = grid->rowCount();
    firstHeading = grid->column(0).caption;
    EXPECT_EQ(w->windowTitle(), "FMTDIC");
    key(w, Qt::Key_Escape);
  });
  nax::xbrowse(" FMTDIC ");
  EXPECT_EQ(rows, 3);
  // The letter case of the column name is left out of the comparison.
  for (char& c : firstHeading) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(firstHeading, "codigo");
}

NAX_DB_TEST_SUITE(KernelTools);

}  // namespace
