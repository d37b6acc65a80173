// Small windows the kernel's tools stand on: a read-only browse over rows,
// a text editor on a file with keys of its own, a one-key prompt, the open
// file dialog with a list of file types, and typing keys as if the user had
// typed them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QKeySequence>

#include "platform/screens/grid.h"

class QPlainTextEdit;

namespace nax::screens {

struct BrowseOptions {
  std::string title = "Reporte";
  std::string fontFamily = "Courier New";
  int fontSize = 9;
  bool enterAccepts = false;  // Enter or a double click picks the row and closes
};

// A modal, resizable window over the rows; returns when the user closes it
// with Esc (-1) or, with enterAccepts, picks a row (its index).
int browse(const std::vector<Grid::Column>& columns, std::vector<Grid::Row> rows, const BrowseOptions& options = {});

// A text editor window on a file; keys bound here run while it is open.
// Closing it with changes asks whether to keep them.
class TextEditorWindow : public QDialog {
 public:
  explicit TextEditorWindow(const std::string& path, const std::string& title = "", QWidget* parent = nullptr);
  // False when the file exists and cannot be read.
  bool loaded() const { return loaded_; }
  void bindKey(const QKeySequence& key, std::function<void()> handler);
  // Types `text` at the cursor.
  void insert(const std::string& text);
  bool save();
  QPlainTextEdit* editor() const { return edit_; }
  void run();

 protected:
  void reject() override;

 private:
  std::string path_;
  QPlainTextEdit* edit_ = nullptr;
  bool loaded_ = true;
};

// A small window with `text` that waits for one key: the character typed,
// or 0 when the user pressed Esc.
char32_t promptKey(const std::string& text, const std::string& title = "Nax");

// The open-file dialog, titled `title`; the types are pairs of a
// description and an extension joined by ":", the pairs separated by ";"
// ("Texto delimitado por tabulaciones:TXT;DBF (dBASE):DBF"). Answers the
// path chosen, or "" when cancelled.
std::string chooseFile(const std::string& types, const std::string& title = "Seleccionar archivo",
                       const std::string& acceptText = "Seleccionar");

// Types the characters into the widget with the focus (or `target`), as if
// the user had typed them; "{ENTER}", "{ESC}", "{TAB}" and "{F1}".."{F12}"
// stand for those keys.
void typeKeys(const std::string& keys, QWidget* target = nullptr);

}  // namespace nax::screens
