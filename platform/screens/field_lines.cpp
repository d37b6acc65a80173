/*
 * Places captions and fields in Qt layouts. FieldLines inserts each widget before the current
 * line's closing stretch and starts a line if there is none; FieldRows fills a grid, counting its
 * own rows.
 */
#include "platform/screens/field_lines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace nax::screens {

FieldLines::FieldLines(QBoxLayout* into, QWidget* parent) : into_(into), parent_(parent) {}

QHBoxLayout* FieldLines::line() {
  line_ = new QHBoxLayout;
  line_->addStretch(1);
  into_->addLayout(line_);
  return line_;
}

void FieldLines::useLine(QHBoxLayout* where, QWidget* parent) {
  line_ = where;
  line_->addStretch(1);
  parent_ = parent;
}

// Before the line's closing stretch.
void FieldLines::add(QWidget* w) {
  if (!line_) line();
  // With two widgets and the stretch, count() is 3 and the new widget takes index 2.
  line_->insertWidget(line_->count() - 1, w);
}

QLabel* FieldLines::caption(const std::string& text) {
  QLabel* l = screens::caption(text, parent_);
  add(l);
  return l;
}

ValueField* FieldLines::field(const char* name, const Picture& picture, int chars) {
  ValueField* f = valueField(parent_, name, picture, chars);
  add(f);
  // A repeated name replaces the entry, though the earlier widget stays on its line.
  fields_[name] = f;
  return f;
}

int FieldRows::add(const std::string& text, const std::vector<QWidget*>& widgets, int lastSpan) {
  const int row = row_++;
  grid_->addWidget(caption(text, parent_), row, 0);
  int col = 1;
  int left = static_cast<int>(widgets.size());
  // Two widgets with lastSpan 3 take column 1 and columns 2 to 4.
  for (QWidget* w : widgets) grid_->addWidget(w, row, col++, 1, --left == 0 ? lastSpan : 1);
  return row;
}

}  // namespace nax::screens
