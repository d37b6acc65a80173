// The pivot tables are computed here from the cursor's rows, in exact
// decimals, and laid out the way the spreadsheet's classic tabular pivot
// shows them: page fields on top, the data caption and the column field in
// the label row, column items below it, row items down the left, subtotals
// and grand totals where asked.
#include "kernel/pivot.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "kernel/basics.h"
#include "kernel/export_cursor.h"
#include "kernel/text.h"
#include "platform/core/session.h"

namespace nax {
namespace {

// Function codes of a data field.
constexpr int kSum = -4157, kAverage = -4106, kCount = -4112, kMax = -4136, kMin = -4139;

// The pivot definitions of the export: one row per table, and their count.
std::shared_ptr<naxarray>& _naxtablas() {
  static std::shared_ptr<naxarray> t;
  return t;
}
int& _naxtopet() {
  static int n = 0;
  return n;
}

long long numberOf(const Value& v, long long fallback) {
  if (v.isNumber()) return v.number().toInteger();
  if (v.isText()) {
    auto d = Decimal::parse(trimBlanks(v.text()));
    if (d) return d->toInteger();
  }
  return fallback;
}

std::shared_ptr<naxarray> currentEntries() {
  if (!_naxtablas() || _naxtopet() == 0) return nullptr;
  return _naxtablas()->get(_naxtopet(), 3).objectAs<naxarray>();
}

void status(const std::string& t) {
  if (hasSession() && session().messages) messages().status(t);
}

// --- the computation ------------------------------------------------------

struct FieldSettings {
  std::string caption;
  std::map<std::string, std::string> itemCaptions;
  std::set<std::string> hiddenItems;
  bool hidden = false;
  bool blankLine = false;
  std::string numFormat;
  int align = 0;
};

struct AxisField {
  size_t column;
  std::string name;
  bool subtotals = false;
  bool layout = false;  // row fields: page break after each item
  bool descending = false;
};

struct DataField {
  size_t column;
  std::string name;
  int function = kSum;
};

std::string itemLabel(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Text: return std::string(rtrimBlanks(v.text()));
    case Value::Kind::Number: return v.number().str();
    case Value::Kind::Date: return v.date().empty() ? "" : v.date().dmy();
    case Value::Kind::DateTime: return v.dateTime().date.dmy() + " " + v.dateTime().hms();
    case Value::Kind::Logical: return v.logical() ? "VERDADERO" : "FALSO";
    default: return "";
  }
}

// Items in the order the table lists them: numbers and dates by value,
// texts alphabetically without regard to case.
bool itemLess(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return a.kind() < b.kind();
  switch (a.kind()) {
    case Value::Kind::Number: return a.number() < b.number();
    case Value::Kind::Date: return a.date() < b.date();
    case Value::Kind::Text: {
      std::string x = toUpper(itemLabel(a)), y = toUpper(itemLabel(b));
      return x != y ? x < y : itemLabel(a) < itemLabel(b);
    }
    default: return itemLabel(a) < itemLabel(b);
  }
}

std::string functionCaption(int f) {
  switch (f) {
    case kAverage: return "Promedio de ";
    case kCount: return "Cuenta de ";
    case kMax: return "Máx. de ";
    case kMin: return "Mín. de ";
    default: return "Suma de ";
  }
}

Value aggregate(const std::vector<const std::vector<Value>*>& recs, const DataField& d) {
  Decimal sum;
  long long count = 0;
  std::optional<Decimal> hi, lo;
  long long nonEmpty = 0;
  for (const auto* r : recs) {
    const Value& v = (*r)[d.column];
    if (!(v.isFalse() || v.isNull() || (v.isText() && trimBlanks(v.text()).empty()))) ++nonEmpty;
    if (!v.isNumber()) continue;
    ++count;
    sum += v.number();
    if (!hi || v.number() > *hi) hi = v.number();
    if (!lo || v.number() < *lo) lo = v.number();
  }
  if (recs.empty()) return Value();
  switch (d.function) {
    case kCount: return Value(Decimal(nonEmpty));
    case kAverage: return count ? Value(sum / Decimal(count)) : Value();
    case kMax: return hi ? Value(*hi) : Value(Decimal());
    case kMin: return lo ? Value(*lo) : Value(Decimal());
    default: return Value(sum);
  }
}

// One line of an axis: the items from the outermost field down to `depth`;
// a subtotal line stops above the innermost field, the grand total has none.
struct AxisLine {
  enum Kind { Item, Subtotal, Grand, Blank } kind = Item;
  std::vector<Value> path;
  int field = -1;  // for subtotals and blank lines: the field level they close
  bool pageBreakAfter = false;
};

std::vector<AxisLine> buildAxis(const std::vector<AxisField>& fields, const std::map<std::string, FieldSettings>& cfg,
                                const std::vector<const std::vector<Value>*>& recs, bool rowsAxis) {
  std::vector<AxisLine> out;
  std::function<void(size_t, std::vector<Value>&, const std::vector<const std::vector<Value>*>&)> walk;
  walk = [&](size_t level, std::vector<Value>& path, const std::vector<const std::vector<Value>*>& subset) {
    const AxisField& f = fields[level];
    std::vector<Value> items;
    for (const auto* r : subset) {
      const Value& v = (*r)[f.column];
      bool seen = std::any_of(items.begin(), items.end(), [&](const Value& x) { return itemLabel(x) == itemLabel(v) && x.kind() == v.kind(); });
      if (!seen) items.push_back(v);
    }
    std::stable_sort(items.begin(), items.end(), itemLess);
    if (f.descending) std::reverse(items.begin(), items.end());
    auto it = cfg.find(toUpper(f.name));
    bool blankLine = it != cfg.end() && it->second.blankLine;
    for (const Value& item : items) {
      std::vector<const std::vector<Value>*> part;
      for (const auto* r : subset)
        if (itemLabel((*r)[f.column]) == itemLabel(item) && (*r)[f.column].kind() == item.kind()) part.push_back(r);
      path.push_back(item);
      if (level + 1 == fields.size()) {
        out.push_back({AxisLine::Item, path, static_cast<int>(level)});
      } else {
        walk(level + 1, path, part);
        if (f.subtotals) out.push_back({AxisLine::Subtotal, path, static_cast<int>(level)});
      }
      if (rowsAxis && blankLine) out.push_back({AxisLine::Blank, path, static_cast<int>(level)});
      if (rowsAxis && f.layout && !out.empty()) out.back().pageBreakAfter = true;
      path.pop_back();
    }
  };
  if (fields.empty()) {
    out.push_back({AxisLine::Item, {}, -1});
    return out;
  }
  std::vector<Value> path;
  walk(0, path, recs);
  return out;
}

bool matches(const std::vector<Value>* r, const std::vector<AxisField>& fields, const AxisLine& line) {
  if (line.kind == AxisLine::Grand) return true;
  for (size_t i = 0; i < line.path.size() && i < fields.size(); ++i) {
    const Value& v = (*r)[fields[i].column];
    if (itemLabel(v) != itemLabel(line.path[i]) || v.kind() != line.path[i].kind()) return false;
  }
  return true;
}

int alignOf(const std::string& letter) {
  if (letter == "D" || letter == "R") return 2;
  if (letter == "I" || letter == "L") return 1;
  if (letter == "C") return 3;
  return 0;
}

// What the definition's field entries make of a table: its row, column,
// page and data fields, and the settings of each field by its upper-case
// name. A field the cursor does not have is left out.
struct TableFields {
  std::vector<AxisField> rows, columns, pages;
  std::vector<DataField> data;
  std::map<std::string, FieldSettings> cfg;
  std::string dataFormat;  // setting 1 of "data"
  int dataAlign = 0;       // setting 3 of "data"

  const FieldSettings* settings(const std::string& name) const {
    auto it = cfg.find(toUpper(name));
    return it != cfg.end() ? &it->second : nullptr;
  }
  // A field's caption: the one it was given, else its name.
  std::string caption(const std::string& name) const {
    const FieldSettings* fs = settings(name);
    return fs && !fs->caption.empty() ? fs->caption : name;
  }
  // An item's label: the caption it was given, else its value, "(vacío)"
  // for an empty one.
  std::string label(const std::string& field, const Value& v) const {
    std::string l = itemLabel(v);
    if (const FieldSettings* fs = settings(field)) {
      auto c = fs->itemCaptions.find(l);
      if (c != fs->itemCaptions.end()) return c->second;
    }
    return l.empty() ? std::string("(vacío)") : l;
  }
  // A data field's caption: the one it was given, else its function's and
  // its name.
  std::string dataCaption(const DataField& d) const {
    const FieldSettings* fs = settings(d.name);
    if (fs && !fs->caption.empty()) return fs->caption;
    return functionCaption(d.function) + d.name;
  }
};

// The field entries in order: the fields of each orientation and the
// settings.
TableFields readFieldEntries(const naxarray& def, const std::vector<CursorField>& fields) {
  auto entries = def.get(1, 3).objectAs<naxarray>();
  int entryCount = static_cast<int>(def.getInt(1, 4));
  auto column = [&](const std::string& name) -> std::optional<size_t> {
    for (size_t i = 0; i < fields.size(); ++i)
      if (toUpper(fields[i].name) == toUpper(trimBlanks(name))) return i;
    return std::nullopt;
  };

  TableFields t;
  for (int e = 1; entries && e <= entryCount; ++e) {
    std::string name = trimBlanks(entries->getText(e, 1));
    int orientation = static_cast<int>(numberOf(entries->get(e, 2), 0));
    const Value& value = entries->get(e, 3);
    bool flagA = !entries->get(e, 4).empty(), flagB = !entries->get(e, 5).empty();
    int kind = static_cast<int>(numberOf(entries->get(e, 6), 1));
    std::string item = entries->get(e, 7).isText() ? entries->getText(e, 7) : itemLabel(entries->get(e, 7));
    bool isData = toUpper(name) == "DATA";
    auto col = column(name);
    if (!col && !(isData && orientation == 0)) continue;  // a field the cursor does not have
    FieldSettings& fs = t.cfg[toUpper(name)];
    switch (orientation) {
      case 1: t.rows.push_back({*col, fields[*col].name, flagA, flagB, false}); break;
      case 2: t.columns.push_back({*col, fields[*col].name, flagA, false, kind == 2}); break;
      case 3: t.pages.push_back({*col, fields[*col].name, false, false, false}); break;
      case 4: t.data.push_back({*col, fields[*col].name, static_cast<int>(numberOf(value, kSum))}); break;
      default:
        switch (kind) {
          case 1:
            if (isData) t.dataFormat = value.isText() ? value.text() : "";
            else fs.numFormat = value.isText() ? value.text() : "";
            break;
          case 2: fs.caption = value.isText() ? value.text() : itemLabel(value); break;
          case 3:
            if (isData) t.dataAlign = alignOf(toUpper(value.isText() ? value.text() : ""));
            else fs.align = alignOf(toUpper(value.isText() ? value.text() : ""));
            break;
          case 20: fs.itemCaptions[item] = value.isText() ? value.text() : itemLabel(value); break;
          case 21: fs.hiddenItems.insert(item); break;
          case 22: fs.hidden = true; break;
          case 23: fs.blankLine = flagB; break;
          default: break;
        }
    }
  }
  return t;
}

// Hidden items leave the rows they stand for out of the table.
std::vector<const std::vector<Value>*> shownRows(const TableFields& t,
                                                 const std::vector<const std::vector<Value>*>& allRows) {
  std::vector<const std::vector<Value>*> recs;
  for (const auto* r : allRows) {
    bool keep = true;
    for (const auto* axis : {&t.rows, &t.columns, &t.pages})
      for (const auto& f : *axis) {
        const FieldSettings* fs = t.settings(f.name);
        if (fs && fs->hiddenItems.count(itemLabel((*r)[f.column]))) keep = false;
      }
    if (keep) recs.push_back(r);
  }
  return recs;
}

// A comment's lines, split at line breaks and trimmed.
std::vector<std::string> commentLines(const std::string& t) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == '\n' || t[i] == '\r') {
      out.push_back(trimBlanks(cur));
      cur.clear();
      if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n') ++i;
    } else {
      cur += t[i];
    }
  }
  return out;
}

// The export's texts above the table, in the header column: header, title,
// the table's name, comment and cell comment, every inserted row but the
// last in one outline group. Answers the rows inserted.
int putTextsAbove(SheetModel& sheet, int headerCol, const std::string& tableName) {
  static const ExportSettings none;
  const ExportSettings& s = exportSettings() ? *exportSettings() : none;
  int inserted = 0;
  CellStyle headerStyle, titleStyle, nameStyle, commentStyle, cellCommentStyle;
  titleStyle.size = 11;
  titleStyle.bold = true;
  nameStyle.bold = true;
  nameStyle.italic = true;
  commentStyle.size = 9;
  cellCommentStyle.size = 9;
  cellCommentStyle.bold = true;
  if (!s._micab.empty()) {
    sheet.put(++inserted, headerCol, s._micab, headerStyle);
    ++inserted;
  }
  if (!s._mitit.empty()) {
    sheet.put(++inserted, headerCol, s._mitit, titleStyle);
    ++inserted;
    if (!tableName.empty()) {
      sheet.put(inserted, headerCol, tableName, nameStyle);  // the blank row below the title
      ++inserted;
    }
  } else if (!tableName.empty()) {
    sheet.put(++inserted, headerCol, tableName, nameStyle);
    ++inserted;
  }
  if (!s._mitxt.empty()) {
    for (const auto& l : commentLines(s._mitxt)) {
      ++inserted;
      if (!l.empty()) sheet.put(inserted, headerCol, l, commentStyle);
    }
    ++inserted;
  }
  if (!s._mitxtcell.empty()) {
    auto ls = commentLines(s._mitxtcell);
    int row = std::max(1, s._mirow), col = std::max(1, s._micol);
    for (size_t i = 0; i < ls.size(); ++i) {
      int at = row + static_cast<int>(i);
      inserted = std::max(inserted, at);
      if (!ls[i].empty()) sheet.put(at, col, ls[i], cellCommentStyle);
    }
  }
  for (int r = 1; r < inserted; ++r) sheet.outline[r] = 1;
  return inserted;
}

// The page fields below the texts, each with "(Todas)", and a blank row
// after them. Answers the last row used.
int putPageFields(SheetModel& sheet, const TableFields& t, int row) {
  CellStyle plain, bold;
  bold.bold = true;
  for (const auto& p : t.pages) {
    ++row;
    sheet.put(row, 1, t.caption(p.name), bold);
    sheet.put(row, 2, "(Todas)", plain);
  }
  if (!t.pages.empty()) ++row;
  return row;
}

// Where the table stands: the label row, the rows of the column items
// (one per column field, and one for the data captions with more than one
// data field), the first data row and column.
struct TableFrame {
  size_t dataCount = 0;
  int headerRows = 0;
  int labelRow = 0, firstHeaderRow = 0, lastHeaderRow = 0, firstDataRow = 0, firstDataCol = 0;
};

TableFrame frameBelow(const TableFields& t, int row) {
  TableFrame f;
  f.dataCount = t.data.size();
  int nR = std::max<int>(1, static_cast<int>(t.rows.size()));
  f.headerRows = static_cast<int>(t.columns.size()) + (f.dataCount > 1 ? 1 : 0);
  f.labelRow = row + 1;
  f.firstHeaderRow = f.headerRows == 0 ? f.labelRow : f.labelRow + 1;
  f.lastHeaderRow = f.headerRows == 0 ? f.labelRow : f.labelRow + f.headerRows;
  f.firstDataRow = f.lastHeaderRow + 1;
  f.firstDataCol = nR + 1;
  return f;
}

// Value columns: one per column line and data field.
struct ValueColumn {
  const AxisLine* line;
  size_t data;
};

std::vector<ValueColumn> valueColumns(const std::vector<AxisLine>& colLines, size_t dataCount) {
  std::vector<ValueColumn> vcols;
  for (const auto& cl : colLines)
    for (size_t d = 0; d < std::max<size_t>(dataCount, 1); ++d) vcols.push_back({&cl, d});
  return vcols;
}

// The first `depth` items of two paths are the same items.
bool samePath(const std::vector<Value>& a, const std::vector<Value>& b, size_t depth) {
  return std::equal(a.begin(), a.begin() + static_cast<long>(depth), b.begin(), [](const Value& x, const Value& y) {
    return itemLabel(x) == itemLabel(y) && x.kind() == y.kind();
  });
}

// The label row (the data caption with one data field, the first column
// field), the row fields' captions, and above each value column its
// column items and data caption.
void putHeadings(SheetModel& sheet, const TableFields& t, const TableFrame& f, const std::vector<ValueColumn>& vcols) {
  const size_t nd = f.dataCount;
  const int hc = f.headerRows;
  CellStyle bold;
  bold.bold = true;
  CellStyle labelStyle = bold;
  if (!t.columns.empty()) labelStyle.whiteText = true;  // the label row stays out of sight with a column field
  if (hc > 0) {
    if (nd == 1) sheet.put(f.labelRow, 1, t.dataCaption(t.data[0]), labelStyle);
    if (!t.columns.empty()) sheet.put(f.labelRow, f.firstDataCol, t.caption(t.columns[0].name), labelStyle);
    else if (nd > 1) sheet.put(f.labelRow, f.firstDataCol, "Datos", labelStyle);
  }
  // Row field captions on the last header row.
  for (size_t i = 0; i < t.rows.size(); ++i)
    sheet.put(f.lastHeaderRow, static_cast<int>(i) + 1, t.caption(t.rows[i].name), bold);

  CellStyle colItemStyle = bold;
  if (hc > 0) colItemStyle.align = 1;  // the items above the data read from the left
  for (size_t k = 0; k < vcols.size(); ++k) {
    int c = f.firstDataCol + static_cast<int>(k);
    const AxisLine& cl = *vcols[k].line;
    if (hc == 0) {
      if (nd >= 1) sheet.put(f.labelRow, c, t.dataCaption(t.data[vcols[k].data]), bold);
      continue;
    }
    // Column items: each level's label where its group begins.
    for (size_t lvl = 0; lvl < t.columns.size(); ++lvl) {
      int r = f.firstHeaderRow + static_cast<int>(lvl);
      if (cl.kind == AxisLine::Grand) {
        if (lvl == 0 && vcols[k].data == 0) sheet.put(r, c, "Total general", colItemStyle);
        continue;
      }
      if (lvl >= cl.path.size()) continue;
      bool starts = k == 0 || vcols[k - 1].line->kind != cl.kind || vcols[k - 1].line->path.size() <= lvl ||
                    !samePath(cl.path, vcols[k - 1].line->path, lvl + 1);
      if (vcols[k].data != 0) starts = false;
      std::string text = t.label(t.columns[lvl].name, cl.path[lvl]);
      if (cl.kind == AxisLine::Subtotal && static_cast<int>(lvl) == cl.field) {
        if (vcols[k].data == 0) sheet.put(r, c, text + " Total", colItemStyle);
      } else if (starts && !(cl.kind == AxisLine::Subtotal && static_cast<int>(lvl) > cl.field)) {
        sheet.put(r, c, text, colItemStyle);
      }
    }
    if (nd > 1) sheet.put(f.lastHeaderRow, c, t.dataCaption(t.data[vcols[k].data]), bold);
  }
}

// The body: one row per row line, its items where their groups begin, its
// subtotal or grand-total caption, and its values in their number formats.
// Answers the last row.
int putBody(SheetModel& sheet, const TableFields& t, const TableFrame& f, const std::vector<AxisLine>& rowLines,
            const std::vector<ValueColumn>& vcols, const std::vector<const std::vector<Value>*>& recs) {
  const size_t nd = f.dataCount;
  int r = f.firstDataRow - 1;
  std::vector<Value> previousPath;
  for (const auto& rl : rowLines) {
    ++r;
    if (rl.kind == AxisLine::Blank) {
      previousPath.clear();
      continue;
    }
    CellStyle lineStyle;
    lineStyle.bold = rl.kind != AxisLine::Item;
    if (rl.kind == AxisLine::Grand) {
      sheet.put(r, 1, "Total general", lineStyle);
    } else if (rl.kind == AxisLine::Subtotal) {
      sheet.put(r, rl.field + 1, t.label(t.rows[static_cast<size_t>(rl.field)].name, rl.path.back()) + " Total",
                lineStyle);
      previousPath.clear();
    } else if (t.rows.empty()) {
      if (nd == 1 && f.headerRows > 0) sheet.put(r, 1, "Total", lineStyle);
    } else {
      // An item's label shows where its group begins.
      for (size_t lvl = 0; lvl < rl.path.size(); ++lvl) {
        bool same = previousPath.size() > lvl && samePath(rl.path, previousPath, lvl + 1);
        if (!same) {
          CellStyle st = lineStyle;
          if (const FieldSettings* fs = t.settings(t.rows[lvl].name)) {
            st.align = fs->align;
            if (!fs->numFormat.empty()) st.numFormat = fs->numFormat;
          }
          sheet.put(r, static_cast<int>(lvl) + 1, t.label(t.rows[lvl].name, rl.path[lvl]), st);
        }
      }
      previousPath = rl.path;
    }
    for (size_t k = 0; k < vcols.size() && nd > 0; ++k) {
      const DataField& d = t.data[vcols[k].data];
      std::vector<const std::vector<Value>*> cell;
      for (const auto* rec : recs)
        if (matches(rec, t.rows, rl) && matches(rec, t.columns, *vcols[k].line)) cell.push_back(rec);
      Value v = aggregate(cell, d);
      CellStyle st = lineStyle;
      const FieldSettings* fs = t.settings(d.name);
      st.numFormat = fs && !fs->numFormat.empty() ? fs->numFormat : t.dataFormat;
      st.align = fs && fs->align ? fs->align : t.dataAlign;
      if (v.isNumber()) sheet.put(r, f.firstDataCol + static_cast<int>(k), v, st);
    }
    if (rl.pageBreakAfter) sheet.pageBreaks.push_back(r);
  }
  return r;
}

// Hidden fields: their columns stay out of sight.
void hideFields(SheetModel& sheet, const TableFields& t, const TableFrame& f, const std::vector<ValueColumn>& vcols) {
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const FieldSettings* fs = t.settings(t.rows[i].name);
    if (fs && fs->hidden) sheet.hiddenColumns.insert(static_cast<int>(i) + 1);
  }
  for (size_t k = 0; k < vcols.size() && f.dataCount > 0; ++k) {
    const FieldSettings* fs = t.settings(t.data[vcols[k].data].name);
    if (fs && fs->hidden) sheet.hiddenColumns.insert(f.firstDataCol + static_cast<int>(k));
  }
}

SheetModel buildOne(const naxarray& def, const std::vector<CursorField>& fields,
                    const std::vector<const std::vector<Value>*>& allRows) {
  SheetModel sheet;
  sheet.name = def.getText(1, 1);
  int grand = static_cast<int>(def.getInt(1, 5));
  std::string freeze = toUpper(def.getText(1, 6));
  int autofitRows = static_cast<int>(def.getInt(1, 7));
  int headerCol = std::max(1, static_cast<int>(def.getInt(1, 8)));

  const TableFields t = readFieldEntries(def, fields);
  const std::vector<const std::vector<Value>*> recs = shownRows(t, allRows);
  int row = putTextsAbove(sheet, headerCol, def.getText(1, 1));
  row = putPageFields(sheet, t, row);

  std::vector<AxisLine> rowLines = buildAxis(t.rows, t.cfg, recs, true);
  std::vector<AxisLine> colLines = buildAxis(t.columns, t.cfg, recs, false);
  if (!t.rows.empty() && (grand == 1 || grand == 3)) rowLines.push_back({AxisLine::Grand, {}, -1});
  if (!t.columns.empty() && (grand == 2 || grand == 3)) colLines.push_back({AxisLine::Grand, {}, -1});
  const TableFrame f = frameBelow(t, row);
  const std::vector<ValueColumn> vcols = valueColumns(colLines, f.dataCount);

  putHeadings(sheet, t, f, vcols);
  int lastRow = std::max(putBody(sheet, t, f, rowLines, vcols, recs), f.lastHeaderRow);
  int lastCol = std::max(sheet.lastColumn(), f.firstDataCol);
  hideFields(sheet, t, f, vcols);

  // Widths fitted below the texts above, so a long title does not widen
  // the table's columns.
  int fitFrom = f.firstDataRow - f.labelRow > autofitRows ? f.firstDataRow - autofitRows : f.labelRow;
  sheet.fitColumns(std::max(1, fitFrom), lastRow + 1, 1, lastCol);

  if (freeze.empty()) freeze = t.rows.size() <= 3 ? "S" : "N";
  if (freeze[0] == 'S') {
    sheet.freeze = true;
    sheet.freezeRow = f.firstDataRow - 1;
    sheet.freezeCol = f.firstDataCol - 1;
  }
  return sheet;
}

}  // namespace

const naxarray* pivotDefinitions() { return _naxtablas().get(); }
int pivotCount() { return _naxtopet(); }

void releasePivotDefinitions() {
  _naxtablas().reset();
  _naxtopet() = 0;
}

bool xBeginTable(const std::string& nombre, const Value& autoformato, int totales, const std::string& congelar,
                 int autoajuste, int columnaTitulo) {
  if (!_naxtablas()) {
    _naxtablas() = std::make_shared<naxarray>(2, 8);
    _naxtopet() = 0;
  }
  ++_naxtopet();
  Value format = autoformato.isNumber() ? autoformato : Value(21);
  auto entries = std::make_shared<naxarray>(6, 7);
  _naxtablas()->assign(_naxtopet(), {nombre, format, entries, 0, totales, congelar, autoajuste ? autoajuste : 2,
                             columnaTitulo ? columnaTitulo : 1});
  return true;
}

bool xNewField(const std::string& campo, int orientacion, const Value& valor, const Value& subtotales,
               const Value& diseno, const Value& tipo, const Value& item) {
  auto entries = currentEntries();
  if (!entries) return false;
  int n = static_cast<int>(_naxtablas()->getInt(_naxtopet(), 4)) + 1;
  Value kind = tipo.empty() ? Value(1) : tipo;
  entries->assign(n, {campo, orientacion, valor, !subtotales.empty(), !diseno.empty(), kind, item});
  _naxtablas()->set(_naxtopet(), 4, n);
  return true;
}

bool xRowField(const std::string& campo, const Value& subtotales, const Value& saltoPagina) {
  return xNewField(campo, 1, Value(), subtotales, saltoPagina);
}
bool xColField(const std::string& campo, const Value& subtotales, int orden) {
  return xNewField(campo, 2, Value(), subtotales, Value(), orden == 2 ? Value(2) : Value());
}
bool xPageField(const std::string& campo) { return xNewField(campo, 3); }

bool xDataField(const std::string& campo, const Value& funcion) {
  int code = kSum;
  if (!funcion.empty()) {
    long long f = numberOf(funcion, 0);
    switch (f) {
      case 1: code = kAverage; break;
      case 2: code = kCount; break;
      case 3: code = kMax; break;
      case 4: code = kMin; break;
      default: code = static_cast<int>(f);
    }
  }
  return xNewField(campo, 4, code);
}

bool xNumberFormat(const std::string& campo, const std::string& formato, int modo) {
  return xNewField(campo, 0, formato, Value(), Value(), 1, modo);
}
bool xFieldText(const std::string& campo, const std::string& texto) { return xNewField(campo, 0, texto, Value(), Value(), 2); }
bool xItemText(const std::string& campo, const std::string& item, const std::string& texto) {
  return xNewField(campo, 0, texto, Value(), Value(), 20, item);
}
bool xItemHidden(const std::string& campo, const std::string& item) {
  return xNewField(campo, 0, Value(), Value(), Value(), 21, item);
}
bool xFieldHidden(const std::string& campo) { return xNewField(campo, 0, Value(), Value(), Value(), 22); }
bool xFieldBlankLine(const std::string& campo, const Value& flag) {
  return xNewField(campo, 0, Value(), Value(), flag, 23);
}
bool xFieldAlign(const std::string& campo, const std::string& alineacion) {
  return xNewField(campo, 0, toUpper(alineacion), Value(), Value(), 3);
}

std::vector<SheetModel> createPivotTables() {
  std::vector<SheetModel> sheets(static_cast<size_t>(std::max(_naxtopet(), 0)));
  if (!_naxtablas() || _naxtopet() == 0) return {};
  const auto& fields = cursorFields();
  auto rows = cursorRowsInOrder();
  int n = _naxtopet();
  for (int k = 1, t = n; t >= 1; ++k, --t) {
    status("Creando tabla dinámica " + strx(Decimal(k), 2) + "/" + strx(Decimal(n), 2));
    naxarray def(1, 8);
    for (int c = 1; c <= 8; ++c) def.set(1, c, _naxtablas()->get(t, c));
    sheets[static_cast<size_t>(t - 1)] = buildOne(def, fields, rows);
  }
  return sheets;
}

}  // namespace nax
