/*
 * Each window here is a modal dialog that blocks in exec until the user ends it, and its answer is
 * then read from a local variable, a member or the dialog itself. Just before blocking, each entry
 * point calls checkNothingPending with a label, so that work still pending on the connection is
 * reported before the user is kept waiting. The editor reads its file once in the constructor and
 * writes it back only through save, which the save shortcut and the closing question share.
 * typeKeys opens nothing: it queues key events that the event loop delivers later.
 */
#include "platform/screens/tools.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/qt_messages.h"

namespace nax::screens {

int browse(const std::vector<Grid::Column>& columns, std::vector<Grid::Row> rows, const BrowseOptions& options) {
  QDialog dlg(QtMessages::frontWindow());
  dlg.setWindowTitle(qs(options.title));
  dlg.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&dlg);
  auto* grid = new Grid(&dlg);
  QFont f(qs(options.fontFamily), options.fontSize);
  f.setStyleHint(QFont::TypeWriter);
  grid->setFont(f);
  for (const auto& c : columns) grid->addColumn(c.caption, c.picture, c.width);
  grid->setRows(std::move(rows));
  layout->addWidget(grid);
  // Stays -1 unless a row is activated, so every other way of closing answers -1.
  int picked = -1;
  if (options.enterAccepts)
    grid->onActivated([&](int r) {
      picked = r;
      dlg.accept();
    });
  dlg.resize(720, 480);
  checkNothingPending("list: " + options.title);
  dlg.exec();
  return picked;
}

TextEditorWindow::TextEditorWindow(const std::string& path, const std::string& title, QWidget* parent)
    : QDialog(parent ? parent : QtMessages::frontWindow()), path_(path) {
  setWindowTitle(qs(title.empty() ? path : title));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  edit_ = new QPlainTextEdit(this);
  QFont f(QStringLiteral("Courier New"), 10);
  f.setStyleHint(QFont::TypeWriter);
  edit_->setFont(f);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(edit_);
  QFile file(qs(path));
  // A path with no file yet gives an empty editor with loaded_ still true; save then creates the
  // file.
  if (file.exists()) {
    if (file.open(QIODevice::ReadOnly))
      edit_->setPlainText(QString::fromUtf8(file.readAll()));
    else
      loaded_ = false;
  }
  // The text as loaded counts as unchanged, so reject asks only after an edit.
  edit_->document()->setModified(false);
  bindKey(QKeySequence::Save, [this] { save(); });
  resize(800, 560);
}

void TextEditorWindow::bindKey(const QKeySequence& key, std::function<void()> handler) {
  auto* a = new QAction(this);
  a->setShortcut(key);
  // The shortcut has to fire while the focus is in the text widget, a child of this window.
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
  addAction(a);
}

// Replaces the selection if there is one, and marks the document modified.
void TextEditorWindow::insert(const std::string& text) { edit_->insertPlainText(qs(text)); }

bool TextEditorWindow::save() {
  QFile file(qs(path_));
  // A full disk shows only when the bytes are flushed: the text counts as
  // saved once they are all written.
  const QByteArray bytes = edit_->toPlainText().toUtf8();
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
                 file.flush();
  file.close();
  if (!written) {
    if (hasSession() && session().messages) messages().error("Nax", "No se pudo grabar " + path_);
    return false;
  }
  edit_->document()->setModified(false);
  return true;
}

// Esc and the window's close button both end here. A failed save returns early and keeps the
// window open with its text; with no session or messages to ask through, the window closes without
// saving.
void TextEditorWindow::reject() {
  if (edit_->document()->isModified() && hasSession() && session().messages &&
      messages().ask(us(windowTitle()), "¿Graba los cambios de " + path_ + "?"))
    if (!save()) return;
  QDialog::reject();
}

void TextEditorWindow::run() {
  checkNothingPending("editor: " + path_);
  exec();
}

namespace {

class KeyPrompt : public QDialog {
 public:
  char32_t key = 0;
  KeyPrompt(const std::string& text, const std::string& title) : QDialog(QtMessages::frontWindow()) {
    setWindowTitle(qs(title));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(qs(text), this));
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      key = 0;
      reject();
      return;
    }
    QString t = e->text();
    // Shift or a function key carries no text, and Enter carries a control character: the prompt
    // ignores them and goes on waiting.
    if (!t.isEmpty() && t.at(0).isPrint()) {
      key = t.toUcs4().value(0);
      accept();
    }
  }
};

Qt::Key namedKey(const QString& name) {
  if (name == QLatin1String("ENTER")) return Qt::Key_Return;
  if (name == QLatin1String("ESC")) return Qt::Key_Escape;
  if (name == QLatin1String("TAB")) return Qt::Key_Tab;
  if (name.startsWith(QLatin1Char('F'))) {
    bool ok = false;
    int n = name.mid(1).toInt(&ok);
    // "F5" gives n = 5 and Key_F1 + 4, which is Key_F5; "F" alone or "F13" falls through to
    // Key_unknown.
    if (ok && n >= 1 && n <= 12) return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
  }
  return Qt::Key_unknown;
}

}  // namespace

char32_t promptKey(const std::string& text, const std::string& title) {
  KeyPrompt p(text, title);
  checkNothingPending("ask: " + text);
  p.exec();
  return p.key;
}

std::string chooseFile(const std::string& types, const std::string& title, const std::string& acceptText) {
  QStringList filters;
  for (const QString& pair : qs(types).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // The last colon separates the extension, so a description may hold colons itself. An entry
    // without one is dropped.
    int colon = pair.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    QString ext = pair.mid(colon + 1).trimmed();
    // "DBF (dBASE):DBF" becomes "DBF (dBASE) (*.dbf *.DBF)"; both cases are listed for file
    // systems that tell them apart.
    filters << QStringLiteral("%1 (*.%2 *.%3)").arg(pair.left(colon).trimmed(), ext.toLower(), ext.toUpper());
  }
  filters << QStringLiteral("Todos (*)");
  QFileDialog dlg(QtMessages::frontWindow(), qs(title));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  // AnyFile also accepts a typed name that does not exist, so the path answered may have no file
  // behind it.
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setNameFilters(filters);
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Archivo"));
  dlg.setLabelText(QFileDialog::Accept, qs(acceptText));
  checkNothingPending("file: " + title);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return "";
  return us(dlg.selectedFiles().first());
}

void typeKeys(const std::string& keys, QWidget* target) {
  QString all = qs(keys);
  auto post = [&](int key, const QString& text) {
    QWidget* w = target ? target : QApplication::focusWidget();
    if (!w) return;
    // The queue takes ownership of a posted event, hence the plain new. Nothing is delivered
    // during the loop, so a key typed here cannot move the focus for the ones after it.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
  };
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i] == QLatin1Char('{')) {
      qsizetype end = all.indexOf(QLatin1Char('}'), i);
      // A brace with no partner, or an unknown name such as "{F13}", is typed out character by
      // character.
      if (end > i) {
        Qt::Key k = namedKey(all.mid(i + 1, end - i - 1).toUpper());
        if (k != Qt::Key_unknown) {
          post(k, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
          // Lands on the closing brace, which the loop's own increment then steps over.
          i = end;
          continue;
        }
      }
    }
    QChar ch = all[i];
    // Key codes ignore case: "b" gives Key_A + 1, the same Key_B as "B", while the event's text
    // keeps the letter as written.
    int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
    if (ch.toUpper() < QLatin1Char('A') || ch.toUpper() > QLatin1Char('Z')) key = ch.unicode();
    post(key, QString(ch));
  }
}

}  // namespace nax::screens
