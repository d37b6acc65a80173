// A workbook built in memory and written once as an Office Open XML file:
// the data sheet, the pivot sheets and the cells of the four-call sequence
// are all laid out here first, so the sheets can be written in the order the
// user sees them whatever order they were built in.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

struct CellStyle {
  std::string font = "Arial";
  int size = 10;
  bool bold = false;
  bool italic = false;
  bool whiteOnBlack = false;  // white text on a black fill
  bool whiteText = false;     // white text, no fill
  int align = 0;              // 0 general, 1 left, 2 right, 3 centre
  std::string numFormat;      // "" general; dates get "dd/mm/yyyy"
  int top = 0, bottom = 0;    // borders: 0 none, 1 thin, 2 medium
  auto operator<=>(const CellStyle&) const = default;
};

struct SheetCell {
  Value value;          // false with an empty formula: a styled blank
  std::string formula;  // A1 notation, "=SUBTOTAL(9,B2:B9)"
  Value result;         // the formula's value, computed here
  CellStyle style;
  bool blank = false;
};

struct SheetModel {
  std::string name;  // "" takes the default name
  std::map<std::pair<int, int>, SheetCell> cells;  // (row, column), both from 1
  std::map<int, double> widths;
  std::set<int> hiddenColumns;
  std::map<int, int> outline;  // row -> outline level
  bool freeze = false;
  int freezeRow = 0, freezeCol = 0;  // rows above and columns left of the pane stay fixed
  bool autofilter = false;
  int filterR1 = 0, filterC1 = 0, filterR2 = 0, filterC2 = 0;
  std::vector<int> pageBreaks;  // a break after these rows

  void put(int row, int col, const Value& v, const CellStyle& style = {});
  void blank(int row, int col, const CellStyle& style);
  void putFormula(int row, int col, const std::string& formula, const Value& result, const CellStyle& style);
  // Column widths fitted to the texts of rows r1..r2, columns c1..c2.
  void fitColumns(int r1, int r2, int c1, int c2);
  int lastRow() const;
  int lastColumn() const;
};

struct DefinedName {
  std::string name;
  std::string formula;  // "='Hoja1'!$A$1:$C$9"
};

// Writes the sheets in order; a sheet name the format refuses (or one used
// twice) leaves that sheet with a default name. False when the file cannot
// be written.
bool writeWorkbook(const std::string& path, const std::vector<SheetModel>& sheets,
                   const std::vector<DefinedName>& names = {});

// The column letters of a column number: 1 "A", 27 "AA".
std::string columnLetters(int col);
// A valid sheet name: up to 31 characters, none of []:*?/\, not empty.
bool validSheetName(const std::string& name);
// The text a cell shows, for fitting widths.
std::string cellDisplay(const SheetCell& c);

}  // namespace nax
