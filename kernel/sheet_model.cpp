// The only place where an exact decimal becomes a binary number: the cell
// write of the file format itself, from the decimal's own text. Every sum,
// average and total is computed before, in decimals.
#include "kernel/sheet_model.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>

#include "kernel/number_format.h"
#include "kernel/text_codec.h"

namespace nax {
namespace {

double toCellNumber(const Decimal& d) { return std::strtod(d.str().c_str(), nullptr); }

// Expects a date or a date with time. A plain date keeps the zero time set by the initializer;
// empty dates are sorted out by writeWorkbook before it calls this.
lxw_datetime toCellDate(const Value& v) {
  lxw_datetime t{};
  Date d = v.isDate() ? v.date() : v.dateTime().date;
  t.year = d.year();
  t.month = d.month();
  t.day = d.day();
  if (v.isDateTime()) {
    t.hour = v.dateTime().hour;
    t.min = v.dateTime().minute;
    t.sec = v.dateTime().second;
  }
  return t;
}

// Shares one format among all cells of equal style, where creating one per cell would fill the
// file with duplicates. The formats belong to the workbook, so a cache serves a single workbook
// and must not be used after it is closed.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* get(const CellStyle& s, const Value& v) {
    // The default date format goes into the key before the lookup. Otherwise a number and a date
    // with the same style would share an entry, and whichever came first would decide how both are
    // shown.
    CellStyle key = s;
    if (key.numFormat.empty() && v.isDate()) key.numFormat = "dd/mm/yyyy";
    if (key.numFormat.empty() && v.isDateTime()) key.numFormat = "dd/mm/yyyy hh:mm:ss";
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    format_set_font_name(f, key.font.c_str());
    format_set_font_size(f, key.size);
    if (key.bold) format_set_bold(f);
    if (key.italic) format_set_italic(f);
    // whiteOnBlack takes precedence over whiteText, which changes the font colour alone.
    if (key.whiteOnBlack) {
      format_set_font_color(f, LXW_COLOR_WHITE);
      format_set_bg_color(f, LXW_COLOR_BLACK);
      format_set_pattern(f, LXW_PATTERN_SOLID);
    } else if (key.whiteText) {
      format_set_font_color(f, LXW_COLOR_WHITE);
    }
    if (key.align == 1) format_set_align(f, LXW_ALIGN_LEFT);
    if (key.align == 2) format_set_align(f, LXW_ALIGN_RIGHT);
    if (key.align == 3) format_set_align(f, LXW_ALIGN_CENTER);
    if (!key.numFormat.empty()) format_set_num_format(f, key.numFormat.c_str());
    auto border = [](int b) { return b == 2 ? LXW_BORDER_MEDIUM : b == 1 ? LXW_BORDER_THIN : LXW_BORDER_NONE; };
    if (key.top) format_set_top(f, border(key.top));
    if (key.bottom) format_set_bottom(f, border(key.bottom));
    cache_[key] = f;
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<CellStyle, lxw_format*> cache_;
};

}  // namespace

// Replaces whatever the cell held, and silently ignores positions below 1. The formula has to be
// cleared because writeWorkbook looks at it first and would write it instead of the value.
void SheetModel::put(int row, int col, const Value& v, const CellStyle& style) {
  if (row < 1 || col < 1) return;
  SheetCell& c = cells[{row, col}];
  c.value = v;
  c.formula.clear();
  c.style = style;
  c.blank = false;
}

// A cell without content that still carries borders, fill and alignment; a position never put here
// is not written at all.
void SheetModel::blank(int row, int col, const CellStyle& style) {
  if (row < 1 || col < 1) return;
  SheetCell& c = cells[{row, col}];
  c.value = Value();
  c.formula.clear();
  c.style = style;
  c.blank = true;
}

// result is stored in the file as the formula's value, and it also decides the default format and
// the text measured for the column width.
void SheetModel::putFormula(int row, int col, const std::string& formula, const Value& result, const CellStyle& style) {
  if (row < 1 || col < 1) return;
  SheetCell& c = cells[{row, col}];
  c.value = Value();
  c.formula = formula;
  c.result = result;
  c.style = style;
  c.blank = false;
}

// Gives a text for measuring, not for showing: dates yield a fixed pattern of the right length.
std::string cellDisplay(const SheetCell& c) {
  const Value& v = c.formula.empty() ? c.value : c.result;
  if (c.blank) return "";
  switch (v.kind()) {
    case Value::Kind::Number: {
      const std::string& f = c.style.numFormat;
      // The decimals are counted from the format: "#,##0.00" has 8 characters with the dot at
      // position 5, so 8 - 5 - 1 = 2. Without a dot there are none.
      if (f.rfind("#,##0", 0) == 0) {
        size_t dot = f.find('.');
        int dec = dot == std::string::npos ? 0 : static_cast<int>(f.size() - dot - 1);
        return v.number().formatted(dec);
      }
      return v.number().str();
    }
    case Value::Kind::Date: return v.date().empty() ? "" : "00/00/0000";
    case Value::Kind::DateTime: return "00/00/0000 00:00:00";
    case Value::Kind::Logical: return c.formula.empty() && !v.logical() ? "FALSO" : "VERDADERO";
    case Value::Kind::Text: return v.text();
    default: return "";
  }
}

// Goes through all cells once per column, and an existing width is replaced.
void SheetModel::fitColumns(int r1, int r2, int c1, int c2) {
  for (int c = c1; c <= c2; ++c) {
    size_t longest = 0;
    for (const auto& [key, cell] : cells) {
      if (key.second != c || key.first < r1 || key.first > r2) continue;
      longest = std::max(longest, utf8Length(cellDisplay(cell)) + (cell.style.bold ? 1 : 0));
    }
    // A tenth is added per character plus 2 for padding, kept between 4 and 100: 10 characters
    // give 13, 1 character gives 4 instead of 3.1, and 90 give 100 instead of 101. An empty column
    // gets 4.
    widths[c] = std::min(std::max(static_cast<double>(longest) * 1.1 + 2.0, 4.0), 100.0);
  }
}

// Styled blanks count as cells too; an empty sheet gives 0.
int SheetModel::lastRow() const {
  int r = 0;
  for (const auto& [key, cell] : cells) r = std::max(r, key.first);
  return r;
}

int SheetModel::lastColumn() const {
  int c = 0;
  for (const auto& [key, cell] : cells) c = std::max(c, key.second);
  return c;
}

// There is no digit for zero in this numbering, hence the c - 1 at each step. For 28, 27 % 26 = 1
// gives "B" and 27 / 26 = 1 goes on to "A", making "AB"; 26 gives "Z" and stops. Zero or less
// gives an empty text.
std::string columnLetters(int col) {
  std::string s;
  for (int c = col; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
  return s;
}

bool validSheetName(const std::string& name) {
  if (name.empty() || utf8Length(name) > 31) return false;
  if (name.find_first_of("[]:*?/\\") != std::string::npos) return false;
  return name.front() != '\'' && name.back() != '\'';
}

// Rows and columns count from 1 in the model and from 0 in the library, so indexes are reduced by
// one on the way out.
bool writeWorkbook(const std::string& path, const std::vector<SheetModel>& sheets, const std::vector<DefinedName>& names) {
  lxw_workbook_options options{};
  options.tmpdir = nullptr;
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
  if (!wb) return false;
  FormatCache formats(wb);
  std::set<std::string> used;
  for (const SheetModel& s : sheets) {
    // Names are compared in upper case because Excel treats "Datos" and "DATOS" as the same sheet
    // name.
    std::string upperName;
    for (char ch : s.name) upperName += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    bool nameOk = validSheetName(s.name) && !used.count(upperName);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nameOk ? s.name.c_str() : nullptr);
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) continue;
    if (nameOk) used.insert(upperName);
    // Width and hidden flag go in one call, since a second call for the same column would replace
    // the options of the first. Hidden columns without a width of their own are handled in the
    // next loop.
    for (const auto& [c, w] : s.widths) {
      lxw_row_col_options o{};
      o.hidden = s.hiddenColumns.count(c) ? 1 : 0;
      worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), w, nullptr, &o);
    }
    for (int c : s.hiddenColumns)
      if (!s.widths.count(c)) {
        lxw_row_col_options o{};
        o.hidden = 1;
        worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), LXW_DEF_COL_WIDTH,
                                 nullptr, &o);
      }
    for (const auto& [r, level] : s.outline) {
      lxw_row_col_options o{};
      o.level = static_cast<uint8_t>(level);
      worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r - 1), LXW_DEF_ROW_HEIGHT, nullptr, &o);
    }
    for (const auto& [key, cell] : s.cells) {
      auto row = static_cast<lxw_row_t>(key.first - 1);
      auto col = static_cast<lxw_col_t>(key.second - 1);
      // A formula cell takes its format from its result, so that a date result would get the date
      // format.
      lxw_format* f = formats.get(cell.style, cell.formula.empty() ? cell.value : cell.result);
      if (!cell.formula.empty()) {
        // A result that isn't a number is stored as 0.
        double r = cell.result.isNumber() ? toCellNumber(cell.result.number()) : 0.0;
        worksheet_write_formula_num(ws, row, col, cell.formula.c_str(), f, r);
        continue;
      }
      const Value& v = cell.value;
      if (cell.blank) {
        worksheet_write_blank(ws, row, col, f);
      } else if (v.isNumber()) {
        worksheet_write_number(ws, row, col, toCellNumber(v.number()), f);
      } else if (v.isText()) {
        // Written as a blank so that the cell keeps its format.
        if (v.text().empty()) worksheet_write_blank(ws, row, col, f);
        else worksheet_write_string(ws, row, col, v.text().c_str(), f);
      } else if (v.isDate() || v.isDateTime()) {
        bool empty = v.isDate() ? v.date().empty() : v.dateTime().date.empty();
        if (empty) {
          worksheet_write_blank(ws, row, col, f);
        } else {
          lxw_datetime dt = toCellDate(v);
          worksheet_write_datetime(ws, row, col, &dt, f);
        }
      } else if (v.isLogical()) {
        worksheet_write_boolean(ws, row, col, v.logical() ? 1 : 0, f);
      }
    }
    if (s.autofilter)
      worksheet_autofilter(ws, static_cast<lxw_row_t>(s.filterR1 - 1), static_cast<lxw_col_t>(s.filterC1 - 1),
                           static_cast<lxw_row_t>(s.filterR2 - 1), static_cast<lxw_col_t>(s.filterC2 - 1));
    // These are counts of fixed rows and columns, not indexes, so nothing is subtracted: 10 fixed
    // rows make index 10, the eleventh row, the first one that scrolls.
    if (s.freeze) worksheet_freeze_panes(ws, static_cast<lxw_row_t>(s.freezeRow), static_cast<lxw_col_t>(s.freezeCol));
    if (!s.pageBreaks.empty()) {
      std::vector<lxw_row_t> breaks;
      for (int r : s.pageBreaks) breaks.push_back(static_cast<lxw_row_t>(r));
      // The library reads the array up to a 0, so this end mark is required.
      breaks.push_back(0);
      worksheet_set_h_pagebreaks(ws, breaks.data());
    }
  }
  for (const auto& n : names) workbook_define_name(wb, n.name.c_str(), n.formula.c_str());
  // The file is put together and written only here, so most write errors show up in this result.
  // The call also frees the workbook with its sheets and formats.
  return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace nax
