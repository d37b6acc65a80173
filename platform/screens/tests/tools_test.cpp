// The small windows of the kernel's tools: browse, one-key prompt, typed
// keys, the template editor and the file dialog.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>

#include "platform/screens/form.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/screens/tools.h"
#include "platform/testing/headless_session.h"

namespace nax::screens {
namespace {

using namespace nax::screens::testing;
namespace fs = std::filesystem;

TEST(Tools, BrowsePicksARowWithEnterOrLeavesWithEsc) {
  std::vector<Grid::Column> cols = {{"Codigo", Picture::integer()}, {"Descripcion", Picture::text(20)}};
  std::vector<Grid::Row> rows = {{1LL, std::string("Uno")}, {2LL, std::string("Dos")}};
  BrowseOptions pick;
  pick.enterAccepts = true;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte"));
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Return);
  });
  EXPECT_EQ(browse(cols, rows, pick), 1);
  whenModal([&](QWidget* w) { key(w, Qt::Key_Escape); });
  EXPECT_EQ(browse(cols, rows, pick), -1);
}

TEST(Tools, PromptKeyAnswersTheKeyTyped) {
  whenModal([&](QWidget* w) { typeText(w, QStringLiteral("b")); });
  EXPECT_EQ(promptKey("Siempre o sólo papel Blanco (S|B) -> "), U'b');
  whenModal([&](QWidget* w) { key(w, Qt::Key_Escape); });
  EXPECT_EQ(promptKey("Siempre o sólo papel Blanco (S|B) -> "), U'\0');
}

// Keys typed by the program reach the form as the user's keys would: F5
// runs the form's refresh.
TEST(Tools, TypedKeysReachTheFormsShortcuts) {
  Panel p("WTeclas", "Teclas");
  int refreshes = 0;
  p.bindKey(QKeySequence(Qt::Key_F5), [&] { ++refreshes; });
  whenModal([&](QWidget* w) {
    typeKeys("{F5}", w);
    wait(20);
    EXPECT_EQ(refreshes, 1);
    typeKeys("{ESC}", w);
  });
  p.run();
  EXPECT_FALSE(p.isVisible());
}

// The editor opens the file, the program types at the cursor through a key
// of its own, and the text is saved.
TEST(Tools, EditorTypesThroughItsOwnKeyAndSaves) {
  fs::path file = fs::temp_directory_path() / ("naxfmt_" + std::to_string(::getpid()) + ".fmt");
  {
    std::ofstream(file) << "FACTURA ";
  }
  TextEditorWindow ed(file.string());
  ASSERT_TRUE(ed.loaded());
  ed.bindKey(QKeySequence(Qt::Key_F4), [&] { ed.insert("[12  ]"); });
  whenModal([&](QWidget* w) {
    ed.editor()->moveCursor(QTextCursor::End);
    key(w, Qt::Key_F4);
    EXPECT_TRUE(ed.save());
    key(w, Qt::Key_Escape);
  });
  ed.run();
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "FACTURA [12  ]");
  fs::remove(file);
}

// A template that cannot be written (the disk is full) is not taken for
// saved: save answers false, says so, and the text stays unsaved.
TEST(Tools, EditorTellsWhenTheFileCannotBeWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  nax::testing::HeadlessSession h;
  fs::path file = fs::temp_directory_path() / ("naxfull_" + std::to_string(::getpid()) + ".fmt");
  fs::remove(file);
  TextEditorWindow ed(file.string());
  ed.insert("FACTURA");
  fs::create_symlink("/dev/full", file);  // writes to it fail once flushed
  EXPECT_FALSE(ed.save());
  EXPECT_TRUE(ed.editor()->document()->isModified());
  EXPECT_EQ(h.messages.texts("error"), std::vector<std::string>{"No se pudo grabar " + file.string()});
  fs::remove(file);
}

// The file dialog offers the types given and answers the path chosen, or
// "" when cancelled.
TEST(Tools, FileDialogAnswersThePathChosen) {
  fs::path file = fs::temp_directory_path() / ("naxsel_" + std::to_string(::getpid()) + ".txt");
  QStringList filters;
  whenModal([&](QWidget* w) {
    auto* dlg = dynamic_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    filters = dlg->nameFilters();
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    typeText(dlg, QString::fromStdString(file.string()));
    EXPECT_TRUE(clickButton(dlg, QStringLiteral("Seleccionar")));
  });
  EXPECT_EQ(chooseFile("Texto delimitado por tabulaciones:TXT;DBF (dBASE):DBF"), file.string());
  EXPECT_EQ(filters.value(0), QStringLiteral("Texto delimitado por tabulaciones (*.txt *.TXT)"));
  whenModal([&](QWidget* w) { w->close(); });
  EXPECT_EQ(chooseFile("Texto:TXT"), "");
}

}  // namespace
}  // namespace nax::screens
