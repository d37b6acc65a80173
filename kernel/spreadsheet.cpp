/*
 * Lays out the current cursor as a worksheet, writes it to an .xlsx file and opens that file with
 * the desktop. toExcel picks a new path and calls toExcelOld, which builds the data sheet, adds
 * the pivot sheets and settles the sheet names before writing. A second route builds a workbook
 * cell by cell: xcreate must come first, then xceldas, xshow and xquit, all sharing one workbook
 * held in memory. writeWorksheetFile is a plain export of given rows that uses neither the export
 * settings nor that shared workbook.
 */
#include "kernel/spreadsheet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kernel/dates_files.h"
#include "kernel/desktop.h"
#include "kernel/pivot.h"
#include "kernel/text.h"
#include "platform/core/session.h"

namespace nax {
namespace {

void status(const std::string& text) {
  if (hasSession() && session().messages) messages().status(text);
}

// Splits at \n, \r or \r\n and trims blanks and tabs from each line. The loop runs one step past
// the end to deliver the last line, so "a\n" gives "a" and an empty line, and an empty text gives
// one empty line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      size_t a = cur.find_first_not_of(" \t");
      size_t b = cur.find_last_not_of(" \t");
      out.push_back(a == std::string::npos ? "" : cur.substr(a, b - a + 1));
      cur.clear();
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    } else {
      cur += text[i];
    }
  }
  return out;
}

// Set once a file has been written, before it is opened, so the path remains available even if the
// desktop fails to open it.
std::string lastPath;

// A fresh workbook file of our own in the private temporary folder.
std::string newWorkbookPath() {
  std::string dir = getTempDir();
  if (dir.empty()) return "";
  std::string stamp = xttoc(Clock::now());
  for (int n = 1; n <= 999; ++n) {
    char num[8];
    std::snprintf(num, sizeof num, "%03d", n);
    std::string p = dir + "libro-" + stamp + "-" + num + ".xlsx";
    // O_EXCL makes creation fail when the name exists, so finding a free name and reserving it are
    // a single step; the next number is then tried. The empty file stays in place for the writer
    // to fill, readable and writable by its owner only.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return p;
    }
  }
  return "";
}

struct Workbook {
  SheetModel sheet;
  bool created = false;
};
// The one workbook of the process, made on first use.
Workbook& oleapp() {
  static Workbook w;
  return w;
}

}  // namespace

// Fills the sheet from top to bottom and returns the positions that toExcelOld needs to name the
// table's range. Positions depend on which settings are filled in, so no caller can assume a fixed
// heading row.
DataSheetLayout layoutDataSheet(SheetModel& sheet) {
  DataSheetLayout L;
  static const ExportSettings none;
  const ExportSettings& s = exportSettings() ? *exportSettings() : none;
  const auto& fields = cursorFields();
  auto rows = cursorRowsInOrder();

  CellStyle header;
  CellStyle title;
  title.size = 11;
  title.bold = true;
  CellStyle comment;
  comment.size = 9;
  CellStyle cellComment = comment;
  cellComment.bold = true;

  // r is the last row taken, spacer included; each block starts at r + 1. With a header, a title
  // and two comment lines, these fall on rows 1, 3, 5 and 6 and r ends at 7. Totals above then
  // take row 8, and the headings row 10.
  int r = 0;
  if (!s._micab.empty()) {
    sheet.put(r + 1, 1, s._micab, header);
    r += 2;
  }
  if (!s._mitit.empty()) {
    sheet.put(r + 1, 1, s._mitit, title);
    r += 2;
  }
  if (!s._mitxt.empty()) {
    auto ls = lines(s._mitxt);
    for (size_t i = 0; i < ls.size(); ++i)
      if (!ls[i].empty()) sheet.put(r + 1 + static_cast<int>(i), 1, ls[i], comment);
    r += static_cast<int>(ls.size()) + 1;
  }
  if (!s._mitxtcell.empty()) {
    auto ls = lines(s._mitxtcell);
    // This text has a position of its own, which may overlap the blocks above; the later put wins.
    // Positions below 1 are raised to 1.
    int row = std::max(s._mirow, 1), col = std::max(s._micol, 1);
    for (size_t i = 0; i < ls.size(); ++i)
      if (!ls[i].empty()) sheet.put(row + static_cast<int>(i), col, ls[i], cellComment);
    // Moves r only if the text reaches further down, so the table begins below it.
    r = std::max(r, row + static_cast<int>(ls.size()) - 1);
  }
  bool totalsAbove = s._mitot == "C", totalsBelow = s._mitot == "P";
  if (totalsAbove) {
    // The row is only reserved here, because the totals need the data range, which is known after
    // the rows are laid out.
    L.totalsRow = r + 1;
    r += 2;
  }

  // Headings: every column, or in value-merge mode all but the last two
  // followed by "Valor".
  int H = r + 1;
  L.headingRow = H;
  int n = static_cast<int>(fields.size());
  // The max covers a cursor with a single column, where n - 2 would be negative.
  int shown = s._magic ? std::max(n - 2, 0) : n;
  CellStyle heading;
  heading.bold = true;
  heading.whiteOnBlack = true;
  heading.top = 2;
  heading.bottom = 1;
  for (int k = 0; k < shown; ++k) sheet.put(H, k + 1, toUpper(fields[static_cast<size_t>(k)].name), heading);
  int lastCol = shown;
  if (s._magic) sheet.put(H, ++lastCol, "Valor", heading);
  L.lastColumn = lastCol;

  auto numFormatOf = [&](int k) -> std::string {
    // Settings exist only for the first _mitope columns; later ones get the general format.
    if (k + 1 > s._mitope) return "";
    return s._miarrayx.getText(k + 1, 3);
  };
  int row = H;
  for (size_t i = 0; i < rows.size(); ++i) {
    ++row;
    const auto& rec = *rows[i];
    bool last = i + 1 == rows.size();
    for (int k = 0; k < shown; ++k) {
      const CursorField& f = fields[static_cast<size_t>(k)];
      Value v = rec[static_cast<size_t>(k)];
      CellStyle st;
      bool numeric = f.type == 'N';
      st.align = numeric ? 2 : 1;
      if (numeric && !s._magic) st.numFormat = numFormatOf(k);
      if (last) st.bottom = 2;
      if (v.isText()) v = s._magic ? trimBlanks(v.text()) : std::string(rtrimBlanks(v.text()));
      // Empty values become styled blanks rather than missing cells, so the bottom border of the
      // last row has no gaps.
      if (v.isText() && v.text().empty()) sheet.blank(row, k + 1, st);
      else if ((v.isDate() && v.date().empty()) || v.isNull()) sheet.blank(row, k + 1, st);
      else sheet.put(row, k + 1, v, st);
    }
    if (s._magic) {
      // "Valor": the second-to-last column when not empty, else the last.
      Value chosen = std::string();
      bool numeric = false;
      for (int k : {n - 2, n - 1}) {
        // With only one column, n - 2 is -1 and must be skipped.
        if (k < 0 || k >= n) continue;
        const Value& v = rec[static_cast<size_t>(k)];
        if (!v.empty()) {
          chosen = v.isText() ? Value(trimBlanks(v.text())) : v;
          numeric = fields[static_cast<size_t>(k)].type == 'N';
          break;
        }
      }
      CellStyle st;
      st.align = numeric ? 2 : 1;
      if (last) st.bottom = 2;
      if (chosen.isText() && chosen.text().empty()) sheet.blank(row, lastCol, st);
      else sheet.put(row, lastCol, chosen, st);
    }
  }
  int F = row;
  // 0 tells the caller that there are no data rows; toExcelOld then leaves out the pivots and the
  // named range.
  L.firstDataRow = rows.empty() ? 0 : H + 1;
  L.lastDataRow = F;
  r = F;
  if (totalsBelow) {
    L.totalsRow = F + 1;
    r = F + 2;
  }
  if (!s._mipie.empty()) sheet.put(r + 1, 1, s._mipie, header);

  // The totals row: SUBTOTAL over the rows the filter leaves visible.
  if (L.totalsRow && !s._magic && !rows.empty()) {
    int T = L.totalsRow;
    // Outside value-merge mode lastCol equals the number of fields, which keeps the index into
    // fields in range.
    for (int k = 0; k < lastCol; ++k) {
      const CursorField& f = fields[static_cast<size_t>(k)];
      CellStyle st;
      st.bold = true;
      st.whiteOnBlack = true;
      bool numeric = f.type == 'N';
      st.align = numeric ? 2 : 1;
      if (numeric) st.numFormat = numFormatOf(k);
      // "P" asks for the average and any other code for the sum; no code leaves a styled blank.
      std::string op = k + 1 <= s._mitope ? toUpper(s._miarrayx.getText(k + 1, 1)) : "";
      if (op.empty()) {
        sheet.blank(T, k + 1, st);
        continue;
      }
      bool average = op == "P";
      Decimal sum;
      int count = 0;
      for (const auto* rec : rows) {
        const Value& v = (*rec)[static_cast<size_t>(k)];
        // Only numbers are summed and counted, so an average is not lowered by empty values.
        if (v.isNumber()) {
          sum += v.number();
          ++count;
        }
      }
      // Without any number the average is given as 0, which avoids a division by zero.
      Value result = average ? (count ? Value(sum / Decimal(count)) : Value(Decimal())) : Value(sum);
      std::string col = columnLetters(k + 1);
      // In SUBTOTAL, function 9 is the sum and 1 the average. For the second column with headings
      // on row 10 and data down to row 14, a sum reads "=SUBTOTAL(9,B11:B14)".
      std::string formula = "=SUBTOTAL(" + std::string(average ? "1" : "9") + "," + col + std::to_string(H + 1) +
                            ":" + col + std::to_string(F) + ")";
      sheet.putFormula(T, k + 1, formula, result, st);
    }
  }

  // Frozen panes below the headings, and the columns up to the first one
  // flagged to stay in view.
  int fixed = 0;
  // Stops at the first flagged column: a flag on column 3 keeps columns 1 to 3 in view, and no
  // flag leaves fixed at 0, so only rows are frozen.
  for (int k = 1; k <= s._mitope && !fixed; ++k)
    if (!s._miarrayx.get(k, 2).empty()) fixed = k;
  sheet.freeze = true;
  sheet.freezeRow = H;
  sheet.freezeCol = fixed;

  if (!rows.empty()) {
    sheet.autofilter = true;
    sheet.filterR1 = H;
    sheet.filterC1 = 1;
    sheet.filterR2 = F;
    sheet.filterC2 = lastCol;
    // Only headings and data are measured, so a long title above the table doesn't widen the first
    // column.
    sheet.fitColumns(H, F, 1, lastCol);
  }
  return L;
}

// Works without opening anything: it writes to ruta and tells whether that succeeded. The second
// argument is not used.
bool toExcelOld(const std::string& hoja, const std::string&, const std::string& ruta) {
  status("Enviando información a Microsoft Excel...");
  SheetModel data;
  DataSheetLayout L = layoutDataSheet(data);
  std::vector<SheetModel> sheets;
  if (L.firstDataRow && pivotCount() > 0) {
    status("Creando tablas dinámicas...");
    sheets = createPivotTables();
  }
  // The data sheet takes the name it was given, when the format accepts it.
  std::string name = validSheetName(hoja) ? hoja : "Hoja1";
  // The comparison ignores case, as Excel does for sheet names.
  for (const auto& p : sheets)
    if (toUpper(p.name) == toUpper(name)) name = "Hoja1";
  // Pivot sheets without a usable name become "Hoja2", "Hoja3" and so on, passing over names
  // already taken by the data sheet or another pivot. k keeps counting from one sheet to the next.
  for (size_t i = 0, k = 2; i < sheets.size(); ++i)
    if (sheets[i].name.empty() || !validSheetName(sheets[i].name)) {
      std::string candidate;
      do candidate = "Hoja" + std::to_string(k++);
      while (toUpper(candidate) == toUpper(name) ||
             std::any_of(sheets.begin(), sheets.end(), [&](const SheetModel& s) { return toUpper(s.name) == toUpper(candidate); }));
      sheets[i].name = candidate;
    }
  data.name = name;
  std::vector<DefinedName> names;
  if (L.firstDataRow) {
    // Covers headings and data but not the totals: headings on row 10, three columns and data down
    // to row 14 give "='Hoja1'!$A$10:$C$14".
    std::string ref = "='" + name + "'!$A$" + std::to_string(L.headingRow) + ":$" + columnLetters(L.lastColumn) + "$" +
                      std::to_string(L.lastDataRow);
    names.push_back({"rango_tabla", ref});
  }
  // The data sheet goes last, after the pivots. It is moved, so data must not be read after this.
  sheets.push_back(std::move(data));
  return writeWorkbook(ruta, sheets, names);
}

// Each step runs only if the one before succeeded, and a failure in any of them ends in the same
// message. The status line is cleared either way.
bool toExcel(const std::string& hoja, const std::string& campos) {
  status("Intentando abrir Microsoft Excel...");
  std::string path = newWorkbookPath();
  bool ok = !path.empty() && toExcelOld(hoja, campos, path);
  if (ok) {
    lastPath = path;
    ok = openWithDesktop(path);
  }
  status("");
  if (!ok && hasSession() && session().messages)
    messages().info("NAX", "Imposible abrir aplicación Microsoft Excel");
  return ok;
}

const std::string& lastWorkbookPath() { return lastPath; }

// The first row holds the field names as they come. A record shorter than the field list is
// accepted, and its remaining cells stay empty.
bool writeWorksheetFile(const std::string& ruta, const std::vector<CursorField>& fields,
                        const std::vector<const std::vector<Value>*>& rows) {
  SheetModel s;
  CellStyle bold;
  bold.bold = true;
  for (size_t k = 0; k < fields.size(); ++k) s.put(1, static_cast<int>(k) + 1, fields[k].name, bold);
  int r = 1;
  for (const auto* rec : rows) {
    ++r;
    for (size_t k = 0; k < fields.size() && k < rec->size(); ++k) {
      const Value& v = (*rec)[k];
      CellStyle st;
      // Two decimals give "0.00"; whole numbers keep the general format.
      if (fields[k].type == 'N' && fields[k].decimals > 0)
        st.numFormat = "0." + std::string(static_cast<size_t>(fields[k].decimals), '0');
      if (v.isText()) {
        // Blank texts and empty dates create no cell here, as there are no borders to carry on.
        if (!std::string(rtrimBlanks(v.text())).empty()) s.put(r, static_cast<int>(k) + 1, std::string(rtrimBlanks(v.text())), st);
      } else if (!v.isNull() && !(v.isDate() && v.date().empty()) && !(v.isDateTime() && v.dateTime().date.empty())) {
        s.put(r, static_cast<int>(k) + 1, v, st);
      }
    }
  }
  s.name = "Hoja1";
  s.fitColumns(1, r, 1, static_cast<int>(fields.size()));
  return writeWorkbook(ruta, {s});
}

// Discards any workbook still in memory, including cells not yet shown.
bool xcreate() {
  oleapp() = Workbook();
  oleapp().created = true;
  oleapp().sheet.name = "Hoja1";
  return true;
}

// False only when xcreate has not been called. fila and columna count from 1.
bool xceldas(int fila, int columna, const Value& valor) {
  if (!oleapp().created) return false;
  if (valor.isDate() && valor.date().empty()) return true;  // an empty date leaves the cell as it is
  oleapp().sheet.put(fila, columna, valor);
  return true;
}

// The workbook stays in memory, so more cells can be added and shown again; each call writes a new
// file.
bool xshow() {
  if (!oleapp().created) return false;
  std::string path = newWorkbookPath();
  if (path.empty() || !writeWorkbook(path, {oleapp().sheet})) return false;
  lastPath = path;
  return openWithDesktop(path);
}

// Drops the cells and the created flag, so xceldas and xshow return false until the next xcreate.
// Files already written remain.
bool xquit() {
  oleapp() = Workbook();
  return true;
}

}  // namespace nax
