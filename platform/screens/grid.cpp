/*
 * Shows typed rows in a table view, lets the user type into chosen columns and sorts the rows by a
 * click on a heading. The cells live in rows_ and the captions, pictures and limits in columns_;
 * an inner model holds no copy and reads both from the grid when the view asks. Rows come in
 * through addRow, alone or between beginLoad and endLoad, which hold the model in a reset until
 * the set is complete. Typed text goes through the model's setData to readTyped, which parses it
 * by the column's picture, and then to setCell. loadSeq_ runs parallel to rows_, so code that
 * adds, drops or reorders rows must treat both alike.
 */
#include "platform/screens/grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

#include "platform/core/session.h"
#include "platform/screens/application.h"

namespace nax::screens {
namespace {

// One menu for all the grids of the program, empty until setDefaultHeadingMenu fills it. Being a
// local static, it is built at its first use.
Grid::HeadingMenu& defaultHeadingMenu() {
  static Grid::HeadingMenu m;
  return m;
}

// A single lasting null, so that cell() can hand out a reference even for a position that holds no
// cell.
const Cell& nullCell() {
  static const Cell c = db::Null{};
  return c;
}

}  // namespace

// Republishes the base's protected begin and end calls so that the grid can bracket its changes to
// rows_ and columns_. A change of size outside such a pair would leave the view with wrong counts
// and stale indexes.
class Grid::Model : public QAbstractTableModel {
 public:
  explicit Model(Grid& g) : QAbstractTableModel(&g), g_(g) {}

  // A valid parent asks for the children of a cell; a table has none, so the answer must be 0
  // there.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(g_.rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(g_.columns_.size());
  }

  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid()) return {};
    int r = i.row(), c = i.column();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return qs(g_.text(r, c));
      case Qt::TextAlignmentRole:
        return QVariant((Qt::AlignVCenter |
                         (g_.columns_[static_cast<size_t>(c)].picture.numeric() ? Qt::AlignRight : Qt::AlignLeft))
                            .toInt());
      case Qt::ForegroundRole:
      case Qt::BackgroundRole:
      case Qt::FontRole: {
        // The style function is asked again for each of these three roles, so it runs several
        // times per painted cell and should be quick. A member it leaves unset falls back to the
        // view's own look.
        if (!g_.style_) return {};
        CellStyle s = g_.style_(r, c);
        if (role == Qt::ForegroundRole) return s.text ? QVariant(*s.text) : QVariant();
        if (role == Qt::BackgroundRole) return s.fill ? QVariant(*s.fill) : QVariant();
        if (!s.bold) return {};
        QFont f = g_.font();
        f.setBold(true);
        return f;
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(g_.columns_.size())) return {};
    return qs(g_.columns_[static_cast<size_t>(section)].caption);
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (g_.typable(i.column())) f |= Qt::ItemIsEditable;
    return f;
  }

  // Answering false leaves the row as it was: for a column that takes no typing, and for text that
  // readTyped refuses.
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (!i.isValid() || role != Qt::EditRole || !g_.typable(i.column())) return false;
    std::optional<Cell> typed = g_.readTyped(i.column(), us(v.toString()));
    if (!typed) return false;
    g_.setCell(i.row(), i.column(), std::move(*typed));
    return true;
  }

  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;
  using QAbstractTableModel::beginInsertColumns;
  using QAbstractTableModel::endInsertColumns;

 private:
  Grid& g_;
};

// The editor of the columns that hold amounts or quantities: an amount
// field under the column's limit, whose refusal keeps the editor open on
// Enter and Tab; a text it refuses never reaches the row.
class Grid::AmountEditor : public QStyledItemDelegate {
 public:
  // The grid is the parent and so the owner; a view does not take ownership of a delegate set for
  // a column.
  explicit AmountEditor(Grid& g) : QStyledItemDelegate(&g), g_(g) {}

  // The column is looked up from the index, so one delegate serves every decimal column. The limit
  // is read when the editor opens: a limit set later reaches the next editor, not the open one.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const Column& c = g_.column(index.column());
    auto* field = new DecimalField(c.picture.decimals, parent);
    field->setLimit(c.limit.value_or(FieldLimit{}));
    field->setCaption(us(qs(c.caption).trimmed()));
    return field;
  }
  // A null opens as an empty field, not as a zero. The whole text is selected, so the first
  // character typed replaces the old value.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* field = static_cast<DecimalField*>(editor);
    const Cell& v = g_.cell(index.row(), index.column());
    field->setText(std::holds_alternative<db::Null>(v)
                       ? QString()
                       : qs(cellDecimal(v).str(g_.column(index.column()).picture.decimals)));
    field->selectAll();
  }
  // An empty field is sent on as empty text, which readTyped turns into a null. A field without a
  // readable value sends nothing and the cell keeps what it had. A value travels as text, so
  // readTyped checks it against the column's limit once more.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* field = static_cast<DecimalField*>(editor);
    if (field->text().trimmed().isEmpty()) {
      model->setData(index, QString(), Qt::EditRole);
      return;
    }
    if (auto v = field->value()) model->setData(index, qs(v->str()), Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* field = dynamic_cast<DecimalField*>(watched);
    // The refusal's box takes the focus for a moment; the editor stays.
    if (field && refusing_ && e->type() == QEvent::FocusOut) return true;
    if (field && e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab) {
        // Raised only while accepts() runs. The base filter answers a loss of focus by committing
        // and closing the editor, which would take the field away in the middle of its refusal.
        refusing_ = true;
        const bool taken = field->accepts();
        refusing_ = false;
        if (!taken) {
          field->setFocus();
          return true;
        }
      }
    }
    // Reached with Enter or Tab only once the field accepts its text; the base filter then commits
    // it and closes the editor.
    return QStyledItemDelegate::eventFilter(watched, e);
  }

 private:
  Grid& g_;
  bool refusing_ = false;
};

Grid::Grid(QWidget* parent) : QTableView(parent) {
  model_ = new Model(*this);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  // The row height follows the font: one 16 pixels high gives rows of 22.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    // Under this rule the direction turns with every click, whichever heading is hit: a first
    // click on column 2 sorts up, one on column 4 then sorts down, and another on column 2 sorts
    // up again. The cursor goes to the top row instead of following its row.
    if (sortAcross_) {
      const bool asc = sortClicked_ ? !sortAscending_ : true;
      sortClicked_ = true;
      sortRows(c, asc);
      setCurrentRow(rows_.empty() ? -1 : 0);
      return;
    }
    // Here only a second click on the same heading turns the direction; another column starts
    // ascending.
    bool asc = (c == sortColumn_) ? !sortAscending_ : true;
    sortRows(c, asc);
  });
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    int c = horizontalHeader()->logicalIndexAt(pos);
    // The index is negative to the right of the last heading, where no menu opens.
    if (c >= 0) openHeadingMenu(c, horizontalHeader()->viewport()->mapToGlobal(pos));
  });
  connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& i) {
    if (activated_ && i.isValid()) activated_(i.row());
  });
  // setModel creates the selection model, so this connection must come after it. While loading_ is
  // set the handler hears nothing; endLoad reports the outcome.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            if (currentChanged_ && !loading_) currentChanged_(now.isValid() ? now.row() : -1);
          });
}

Grid::~Grid() = default;

int Grid::addColumn(const std::string& caption, const Picture& picture, int widthChars) {
  int c = static_cast<int>(columns_.size());
  model_->beginInsertColumns({}, c, c);
  columns_.push_back({caption, picture, widthChars});
  // Rows already present grow by a null, which keeps every row as long as columns_; setCell
  // indexes a row without a further check because of it.
  for (Row& r : rows_) r.resize(columns_.size(), db::Null{});
  model_->endInsertColumns();
  // Only after endInsertColumns does the header have a section c to size.
  fitColumn(c);
  // Amounts are typed in an amount field wherever the grid takes typing:
  // what it cannot take is refused where it is typed, never cut short.
  if (picture.kind == Picture::Kind::Decimal) {
    if (!amountEditor_) amountEditor_ = new AmountEditor(*this);
    setItemDelegateForColumn(c, amountEditor_);
  }
  return c;
}

int Grid::columnCount() const { return static_cast<int>(columns_.size()); }

// An index out of range throws here, unlike cell() and text(), which answer a null or an empty
// string.
const Grid::Column& Grid::column(int c) const { return columns_.at(static_cast<size_t>(c)); }

// The width is left alone, even when the new caption is longer.
void Grid::setCaption(int c, const std::string& caption) {
  columns_.at(static_cast<size_t>(c)).caption = caption;
  model_->headerDataChanged(Qt::Horizontal, c, c);
}

// Position v of the result holds the logical column shown there: with column 2 moved to the front
// of three, it is 2, 0, 1. Hidden columns keep their place in it.
std::vector<int> Grid::displayOrder() const {
  std::vector<int> out;
  for (int v = 0; v < columnCount(); ++v) out.push_back(horizontalHeader()->logicalIndex(v));
  return out;
}

void Grid::fitColumn(int c) {
  const Column& col = columns_[static_cast<size_t>(c)];
  // The column's own width comes first, then the picture's; the table by kind below serves only
  // when neither is given.
  int chars = col.width > 0 ? col.width : col.picture.width;
  if (chars <= 0) {
    switch (col.picture.kind) {
      case Picture::Kind::Date: chars = 10; break;
      case Picture::Kind::DateTime: chars = 19; break;
      case Picture::Kind::Decimal: chars = 14; break;
      case Picture::Kind::Integer: chars = 8; break;
      case Picture::Kind::Text: chars = 12; break;
    }
  }
  // The longest value of the column's picture and its whole caption, each
  // in the font it shows in: a caption of capitals or accents ("Descripción")
  // is wider than as many digits, and a heading shows its sort mark too.
  Picture wide = col.picture;
  wide.width = chars;
  // With a focus margin of 2 this is 2 * (2 + 1) + 8, or 14 pixels beside the text.
  const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
  const int values = fontMetrics().horizontalAdvance(qs(longestText(wide, chars))) + cellMargin;
  const int heading = headingWidthFor(col.caption);
  setColumnWidth(c, std::max(values, heading));
}

// With a header margin of 4, a sort mark of 12 and a caption 60 pixels wide, margin is 8 and the
// result 60 + 16 + 12 + 4 = 92.
int Grid::headingWidthFor(const std::string& caption) const {
  const QHeaderView* h = horizontalHeader();
  const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  const int mark = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
  return h->fontMetrics().horizontalAdvance(qs(caption)) + 2 * margin + mark + 4;
}

// The reset drops the current index without a signal, so the row-change handler is not called.
void Grid::clear() {
  model_->beginResetModel();
  rows_.clear();
  loadSeq_.clear();
  limitReached_ = false;
  limitPending_ = false;
  model_->endResetModel();
}

// Leaves the model in an open reset, so endLoad must follow before the view is used again, and a
// second beginLoad must not come in between.
void Grid::beginLoad() {
  model_->beginResetModel();
  loading_ = true;
  rows_.clear();
  loadSeq_.clear();
  limitReached_ = false;
  limitPending_ = false;
}

// Answers false, and drops the row, once kRowLimit rows stand. limitReached_ lets the message
// through once until clear() or beginLoad() lowers it.
bool Grid::addRow(Row row) {
  if (rows_.size() >= static_cast<size_t>(kRowLimit)) {
    if (!limitReached_) {
      limitReached_ = true;
      if (loading_)
        limitPending_ = true;  // shown once the rows are on the screen
      else
        showLimit();
    }
    return false;
  }
  // Pads or cuts the row to the columns: 3 cells in a grid of 5 columns gain two nulls, and 7
  // cells lose the last two.
  row.resize(columns_.size(), db::Null{});
  // The counter runs on over clear() and new loads, since only the order of the numbers matters.
  loadSeq_.push_back(nextSeq_++);
  if (loading_) {
    rows_.push_back(std::move(row));
    return true;
  }
  int r = static_cast<int>(rows_.size());
  model_->beginInsertRows({}, r, r);
  rows_.push_back(std::move(row));
  model_->endInsertRows();
  if (r == 0) setCurrentRow(0);
  return true;
}

void Grid::endLoad() {
  if (!loading_) return;
  // Read before sortColumn_ is reset below. Only a sort the user clicked under the sortAcross_
  // rule survives a reload; otherwise the rows show in load order without a sort mark.
  const int keptColumn = sortAcross_ && sortClicked_ ? sortColumn_ : -1;
  sortColumn_ = -1;
  horizontalHeader()->setSortIndicatorShown(false);
  // The load's reset must be closed before sortRows opens one of its own.
  model_->endResetModel();
  loading_ = false;
  if (keptColumn >= 0) sortRows(keptColumn, sortAscending_);
  setCurrentRow(rows_.empty() ? -1 : 0);
  // With no rows the current index does not move and nothing is signalled; this call still tells
  // the handler -1.
  if (currentChanged_) currentChanged_(currentRow());
  if (limitPending_) {
    limitPending_ = false;
    showLimit();
  }
}

void Grid::showLimit() {
  // Without a session or its messages the limit raises no box, and addRow's false is the only
  // answer.
  if (hasSession() && session().messages) messages().exclaim(kLimitText);
}

// Matches result columns to grid columns by position and reads each by its picture's kind. If the
// statement has fewer columns than the grid, addRow fills the rest with nulls.
int Grid::load(db::Statement& st) {
  return load(st, [this](db::Statement& s) {
    Row r;
    int n = std::min(columnCount(), s.columns());
    for (int c = 0; c < n; ++c) {
      switch (columns_[static_cast<size_t>(c)].picture.kind) {
        case Picture::Kind::Integer: r.emplace_back(s.i(c)); break;
        case Picture::Kind::Decimal: r.emplace_back(s.d(c)); break;
        case Picture::Kind::Date: r.emplace_back(s.date(c)); break;
        case Picture::Kind::DateTime: r.emplace_back(s.timestamp(c)); break;
        case Picture::Kind::Text: r.emplace_back(s.s(c)); break;
      }
    }
    return r;
  });
}

int Grid::load(db::Statement& st, const std::function<Row(db::Statement&)>& makeRow) {
  beginLoad();
  // The statement must already stand on its first row; otherwise the grid ends up empty. The loop
  // stops at the row limit or at any answer but kOk. The limit is noticed by the row beyond it,
  // which is made and then refused.
  if (st.onRow()) {
    while (addRow(makeRow(st)))
      if (st.next() != db::kOk) break;
  }
  endLoad();
  return rowCount();
}

void Grid::setRows(std::vector<Row> rows) {
  beginLoad();
  for (Row& r : rows)
    if (!addRow(std::move(r))) break;
  endLoad();
}

// The reference holds only until the rows next change; copy the cell to keep it longer.
const Cell& Grid::cell(int r, int c) const {
  if (r < 0 || r >= rowCount() || c < 0) return nullCell();
  const Row& row = rows_[static_cast<size_t>(r)];
  return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : nullCell();
}

std::string Grid::text(int r, int c) const {
  if (c < 0 || c >= columnCount()) return "";
  return format(cell(r, c), columns_[static_cast<size_t>(c)].picture);
}

// For values from the program as well as typed ones: neither readOnly, the limit nor the picture's
// kind is checked here, only the position.
void Grid::setCell(int r, int c, Cell value) {
  if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount()) return;
  rows_[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::move(value);
  QModelIndex i = model_->index(r, c);
  model_->dataChanged(i, i);
}

// Both flags() and setData() ask this, so an editor opens just where its text can be stored.
bool Grid::typable(int c) const {
  return editable_ && c >= 0 && c < columnCount() && !columns_[static_cast<size_t>(c)].readOnly;
}

void Grid::setColumnReadOnly(int c, bool on) {
  if (c >= 0 && c < columnCount()) columns_[static_cast<size_t>(c)].readOnly = on;
}

void Grid::setColumnLimit(int c, const FieldLimit& limit) {
  if (c < 0 || c >= columnCount()) return;
  columns_[static_cast<size_t>(c)].limit = limit;
}

void Grid::setEditable(bool on) {
  editable_ = on;
  // F2 stays the panels' own key, so it opens no editor; a typed character,
  // a double click or a click on the current cell do.
  setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::AnyKeyPressed
                     : QAbstractItemView::NoEditTriggers);
}

// No value means refused, and the cell stays; a null cell is a valid answer, given when an integer
// or decimal column is emptied.
std::optional<Cell> Grid::readTyped(int c, const std::string& typed) const {
  if (c < 0 || c >= columnCount()) return std::nullopt;
  const Picture& p = columns_[static_cast<size_t>(c)].picture;
  const std::string_view trimmed = [&] {
    std::string_view t(typed);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  }();
  switch (p.kind) {
    case Picture::Kind::Text: {
      // Text columns take the text untrimmed. It is cut as a QString, where an accented letter
      // counts as one: width 4 keeps "Menú" of "Menú 7".
      QString t = qs(typed);
      if (p.width > 0 && t.size() > p.width) t.truncate(p.width);
      if (p.upper) t = t.toUpper();
      return Cell(us(t));
    }
    case Picture::Kind::Integer: {
      if (trimmed.empty()) return Cell(db::Null{});
      // A masked column's own separators ("9,9,99,99,999", "999999999 999
      // 999") come back with the text it shows; they group no thousands.
      std::string shown(trimmed);
      // Under the mask "9,9,99,99,999" the text "1,1,02,03,004" becomes "110203004" before it is
      // read as a number.
      if (!p.digitMask.empty())
        std::erase_if(shown, [&](char ch) { return ch != '9' && p.digitMask.find(ch) != std::string::npos; });
      // Read with all the decimals Decimal can hold, so that 12.5 is recognised and refused
      // instead of losing its fraction.
      std::optional<Decimal> n = readTypedAmount(shown, Decimal::kMaxScale);
      if (!n || *n != n->trunc(0)) return std::nullopt;
      // No more digits than the column holds, which also keeps the value
      // within what the screens read it into.
      const std::string digits = n->abs().str();
      // The sign is not counted: width 6 takes -123456 and refuses 1234567. Without a width 18
      // digits pass, the longest length that always fits a long long.
      if (digits.size() > static_cast<size_t>(p.width > 0 ? p.width : 18)) return std::nullopt;
      return Cell(static_cast<long long>(n->toInteger()));
    }
    case Picture::Kind::Decimal: {
      if (trimmed.empty()) return Cell(db::Null{});
      // No more decimals than the column shows: a typed amount is never
      // rounded into the row.
      const std::optional<FieldLimit>& limit = columns_[static_cast<size_t>(c)].limit;
      // A limit may decide how many decimals can be typed; without one the picture does.
      const int places = limit ? limit->decimalsTaken(p.decimals) : p.decimals;
      std::optional<Decimal> n = readTypedAmount(std::string(trimmed), places);
      if (!n) return std::nullopt;
      if (limit && !limit->holds(*n)) return std::nullopt;
      return Cell(n->round(p.decimals));
    }
    case Picture::Kind::Date: {
      std::optional<Date> d = Date::parseDmy(trimmed);
      if (!d) return std::nullopt;
      return Cell(*d);
    }
    case Picture::Kind::DateTime:
      // Typing never changes a date and time column, even one not marked read-only.
      return std::nullopt;
  }
  return std::nullopt;
}

// limitReached_ stays raised, so a full grid takes a row again after this, but a further refusal
// shows no second message.
void Grid::removeRow(int r) {
  if (r < 0 || r >= rowCount()) return;
  model_->beginRemoveRows({}, r, r);
  rows_.erase(rows_.begin() + r);
  loadSeq_.erase(loadSeq_.begin() + r);
  model_->endRemoveRows();
}

// Adds the stored values, not the shown texts, so decimals the picture does not show still count.
Decimal Grid::total(int c) const {
  Decimal sum;
  for (int r = 0; r < rowCount(); ++r) sum += cellDecimal(cell(r, c));
  return sum;
}

int Grid::currentRow() const {
  QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void Grid::setCurrentRow(int r) {
  if (rows_.empty() || columns_.empty()) {
    setCurrentIndex({});
    return;
  }
  // With 5 rows, 99 becomes 4 and -1 becomes 0; only a grid without rows or columns is left with
  // no current row.
  r = std::clamp(r, 0, rowCount() - 1);
  // Keeps the cursor in its column; with no current index the column is -1, which becomes 0.
  int c = std::max(0, currentIndex().column());
  QModelIndex i = model_->index(r, c);
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(i);
}

void Grid::first() { setCurrentRow(0); }
void Grid::previous() {
  if (currentRow() > 0) setCurrentRow(currentRow() - 1);
}
// With no current row currentRow() is -1, so this moves to row 0, while previous() does nothing.
void Grid::next() {
  if (currentRow() + 1 < rowCount()) setCurrentRow(currentRow() + 1);
}
void Grid::last() { setCurrentRow(rowCount() - 1); }

void Grid::sortRows(int column, bool ascending) {
  if (column < 0 || column >= columnCount()) return;
  int current = currentRow();
  // Row numbers are sorted instead of the rows, so that the current row and the load numbers can
  // be carried to their new places.
  std::vector<size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Being stable, the plain rule leaves equal rows in the order they stand in now, in both
  // directions.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int c = compareCells(rows_[a][static_cast<size_t>(column)], rows_[b][static_cast<size_t>(column)]);
    // The panels' rule breaks ties by load order, whatever order the rows
    // stand in now.
    if (sortAcross_ && c == 0) return loadSeq_[a] < loadSeq_[b];
    return (ascending || sortAcross_) ? c < 0 : c > 0;
  });
  // The panels' descending order is the ascending one turned round, ties included. For rows A=1,
  // B=1, C=2 loaded in that order it gives C, B, A, where the plain rule gives C, A, B.
  if (!ascending && sortAcross_) std::reverse(order.begin(), order.end());
  std::vector<Row> sorted;
  std::vector<long long> seq;
  sorted.reserve(rows_.size());
  int newCurrent = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // Notes where the current row goes, because the reset below drops the current index.
    if (static_cast<int>(order[i]) == current) newCurrent = static_cast<int>(i);
    sorted.push_back(std::move(rows_[order[i]]));
    seq.push_back(loadSeq_[order[i]]);
  }
  model_->beginResetModel();
  rows_ = std::move(sorted);
  loadSeq_ = std::move(seq);
  model_->endResetModel();
  sortColumn_ = column;
  sortAscending_ = ascending;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // If no row was current before the sort, none is made current after it.
  if (newCurrent >= 0) setCurrentRow(newCurrent);
}

void Grid::setCellStyle(std::function<CellStyle(int, int)> style) {
  style_ = std::move(style);
  // The model signals no change when only the style does, so the repaint is asked for here.
  viewport()->update();
}

// Grids already open take the new menu too, as it is looked up at each opening.
void Grid::setDefaultHeadingMenu(HeadingMenu menu) { defaultHeadingMenu() = std::move(menu); }

// The grid's own menu goes before the shared one; with neither set, nothing opens.
void Grid::openHeadingMenu(int column, const QPoint& globalPos) {
  if (headingMenu_)
    headingMenu_(*this, column, globalPos);
  else if (defaultHeadingMenu())
    defaultHeadingMenu()(*this, column, globalPos);
}

}  // namespace nax::screens
