/*
 * Turns keystrokes into option letters in column 0 and hands Enter and double clicks to the stored
 * handlers. Keys are tried in order: Enter, the clearing keys, a printable character, and last the
 * base grid.
 */
#include "platform/screens/option_grid.h"

#include <QKeyEvent>

#include "platform/screens/application.h"

namespace nax::screens {

OptionGrid::OptionGrid(QWidget* parent) : Grid(parent) {
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
    if (doubleClick_) doubleClick_();
  });
}

std::string OptionGrid::option(int row) const { return cellOr<std::string>(cell(row, 0), ""); }

void OptionGrid::setOption(int row, const std::string& letter) { setCell(row, 0, letter); }

void OptionGrid::walkRows(const std::function<void(int)>& act) {
  for (int r = 0; r < rowCount(); ++r) {
    setCurrentRow(r);
    act(r);
  }
}

void OptionGrid::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  // The keypad's Enter carries KeypadModifier, so that modifier is let through.
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
    if (enter_) enter_(currentIndex().isValid() ? currentIndex().column() : 0);
    return;
  }
  const int row = currentRow();
  // Space must be caught here, since it is printable and would be stored as a letter below.
  if (row >= 0 && (k == Qt::Key_Delete || k == Qt::Key_Backspace || k == Qt::Key_Space)) {
    setOption(row, "");
    return;
  }
  const QString t = e->text();
  if (row >= 0 && t.size() == 1 && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    setOption(row, us(t.toUpper()));
    return;
  }
  Grid::keyPressEvent(e);
}

}  // namespace nax::screens
