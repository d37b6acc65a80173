// The grid of every screen: rows over a database result or rows supplied in
// code, read-only unless the screen makes its cells editable, at most 10000 of them (the next one shows "Número de
// lineas excedió el límite de10000" and loading stops), columns with a
// caption and a picture, a current row, sorting by a click on a heading
// (ascending, then descending), colours decided per cell, and the heading
// shortcut menu that the program installs for every grid.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QTableView>

#include "platform/db/connection.h"
#include "platform/screens/fields.h"
#include "platform/screens/picture.h"

namespace nax::screens {

struct CellStyle {
  std::optional<QColor> text;
  std::optional<QColor> fill;
  bool bold = false;
};

// The warning colours of amounts at or below a threshold: dark red on light
// grey.
inline const QColor kWarningText{128, 0, 0};
inline const QColor kWarningFill{192, 192, 192};

class Grid : public QTableView {
 public:
  static constexpr int kRowLimit = 10000;
  static constexpr const char* kLimitText = "Número de lineas excedió el límite de10000";

  using Row = std::vector<Cell>;
  struct Column {
    std::string caption;
    Picture picture;
    int width = 0;  // characters; 0 takes the picture's width or the caption's
    bool readOnly = false;  // kept out of typing while the grid is editable
    std::optional<FieldLimit> limit;  // an amount or quantity column: what it holds
  };
  using HeadingMenu = std::function<void(Grid& grid, int column, const QPoint& globalPos)>;

  explicit Grid(QWidget* parent = nullptr);
  ~Grid() override;

  // Columns, in the order the rows carry their cells.
  int addColumn(const std::string& caption, const Picture& picture = Picture::text(), int widthChars = 0);
  int columnCount() const;
  const Column& column(int c) const;
  // The width a heading needs to show `caption` whole, with its sort mark.
  int headingWidthFor(const std::string& caption) const;
  void setCaption(int c, const std::string& caption);
  // The columns in the order they show (the user may move them).
  std::vector<int> displayOrder() const;

  // Rows. A load clears the grid, takes rows until the limit and makes the
  // first row current; the message of the limit shows once per load.
  void clear();
  void beginLoad();
  // False (and the row is not added) once the grid holds kRowLimit rows.
  bool addRow(Row row);
  void endLoad();
  // Loads the rows of an executed query from its current row on, one cell
  // per column in column order, read as the column's picture says (integer,
  // decimal, date, timestamp or text). Answers the rows loaded.
  int load(db::Statement& st);
  // The same, each row made by `makeRow` from the statement's current row.
  int load(db::Statement& st, const std::function<Row(db::Statement&)>& makeRow);
  void setRows(std::vector<Row> rows);
  bool limitReached() const { return limitReached_; }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const Row& row(int r) const { return rows_.at(static_cast<size_t>(r)); }
  const Cell& cell(int r, int c) const;
  // The cell's text as the column's picture shows it.
  std::string text(int r, int c) const;
  void setCell(int r, int c, Cell value);
  // Cells the user may type in (off by default). A typed text becomes the
  // cell's value read by the column's picture: text cut to its width, an
  // integer, an amount of no more decimals than its places (typed in an
  // amount field, which refuses anything else where it is typed), a
  // day/month/year date; a text the picture cannot read leaves the cell as
  // it was. Only the rows held change: the next load replaces them.
  void setEditable(bool on);
  bool editable() const { return editable_; }
  // A column the user may not type in even while the grid is editable.
  void setColumnReadOnly(int c, bool on = true);
  // A column of amounts or quantities (a Decimal picture, typed in an
  // amount field as every one is) that holds what `limit` allows: refused
  // where it is typed (Enter, Tab) in the words of the column's caption,
  // and never taken into the row past the limit.
  void setColumnLimit(int c, const FieldLimit& limit);
  // The value `typed` stands for in column c; nullopt when the column's
  // picture cannot read it.
  std::optional<Cell> readTyped(int c, const std::string& typed) const;
  void removeRow(int r);
  // The sum of a column over the rows the grid holds (never more than the
  // limit lets in).
  Decimal total(int c) const;

  // The current row, from 0; -1 while the grid is empty.
  int currentRow() const;
  void setCurrentRow(int r);
  void first();
  void previous();
  void next();
  void last();

  // Sorts the rows by a column; the current row stays on the same record.
  void sortRows(int column, bool ascending);
  // The work panels' rule for a click on a heading: the direction is the
  // opposite of the previous click's, whichever column that was on (the
  // first click ascending), equal rows keep their load order (reversed
  // when descending), the first row becomes current, and the order stays
  // in force for later loads.
  void setSortAcrossColumns(bool on) { sortAcross_ = on; }

  // Enter or a double click on a row.
  void onActivated(std::function<void(int row)> handler) { activated_ = std::move(handler); }
  void onCurrentRowChanged(std::function<void(int row)> handler) { currentChanged_ = std::move(handler); }
  // Asked each time a cell is drawn.
  void setCellStyle(std::function<CellStyle(int row, int col)> style);

  // A right click on a column heading runs this grid's menu, or else the
  // program's menu for every grid.
  void setHeadingMenu(HeadingMenu menu) { headingMenu_ = std::move(menu); }
  static void setDefaultHeadingMenu(HeadingMenu menu);
  void openHeadingMenu(int column, const QPoint& globalPos);

 private:
  class Model;
  class AmountEditor;
  void fitColumn(int c);
  void showLimit();
  bool typable(int c) const;

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::vector<long long> loadSeq_;  // each row's place in the order rows were added
  long long nextSeq_ = 0;
  Model* model_ = nullptr;
  bool loading_ = false;
  bool limitReached_ = false;
  bool limitPending_ = false;
  bool editable_ = false;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  bool sortAcross_ = false;
  bool sortClicked_ = false;
  std::function<void(int)> activated_;
  std::function<void(int)> currentChanged_;
  std::function<CellStyle(int, int)> style_;
  HeadingMenu headingMenu_;
  AmountEditor* amountEditor_ = nullptr;
};

}  // namespace nax::screens
