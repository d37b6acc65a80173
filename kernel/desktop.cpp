/*
 * Turns requests from the kernel into files read, programs run and questions put to the user. The
 * sheet import passes its text through a UTF-8 check, a tab splitter and a cell reader, then fills
 * the export cursor in a fixed order: xbegin, xnewatt per column, xend, then xappe and xreplace
 * per row. External programs go through runProgram; dialogs use the session's messages or the
 * hooks in kernelLinks(), with a fallback when those are absent. The output name and format set by
 * outputfile are the one state kept here between calls.
 */
#include "kernel/desktop.h"
#include "kernel/kernel_links.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kernel/dates_files.h"
#include "kernel/export_cursor.h"
#include "kernel/process.h"
#include "kernel/text.h"
#include "kernel/text_codec.h"
#include "platform/core/session.h"

namespace nax {

const char* const kDefaultFileTypes =
    "Microsoft Excel worksheet:XLS;Lotus 1-2-3 revision 2.x spreadsheet:WK1;Lotus 1-2-3 spreadsheet:WKS;"
    "Texto delimitado por tabulaciones:TXT;DBF (dBASE):DBF";

namespace {

ReportOutput& reportOutput() {
  static ReportOutput r;
  return r;
}

bool fileExists(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Tests by a round trip: the text passes when converting it to Latin-1 and back gives the same
// bytes.
bool validUtf8(const std::string& s) { return latin1ToUtf8(utf8ToLatin1(s)) == s; }

// Tab-separated fields, double quotes as text qualifier (a doubled quote
// inside stands for one), consecutive tabs kept as empty fields.
std::vector<std::vector<std::string>> readTabbed(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  // An opening quote sets cellStarted too, so a final pair of quotes with no line end after it
  // still counts as a cell. A quote that follows other characters is plain text, and tabs or line
  // breaks between quotes belong to the cell.
  bool quoted = false, cellStarted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    if (c == '"' && !cellStarted) {
      quoted = true;
      cellStarted = true;
    } else if (c == '\t') {
      row.push_back(cell);
      cell.clear();
      cellStarted = false;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(cell);
      rows.push_back(std::move(row));
      row.clear();
      cell.clear();
      cellStarted = false;
    } else {
      cell += c;
      cellStarted = true;
    }
  }
  // A last line without a line end is still pending here; text that ends in a line break adds no
  // extra row.
  if (cellStarted || !row.empty()) {
    row.push_back(cell);
    rows.push_back(std::move(row));
  }
  return rows;
}

// A cell as the spreadsheet reads it: a number, a date, a date-time or text.
Value cellValue(const std::string& raw) {
  std::string t = trimSpace(raw);
  if (t.empty()) return std::string();
  // The digit test keeps text that has no digit in it from being taken as a number, whatever the
  // parser accepts.
  if (auto d = Decimal::parse(t); d && t.find_first_of("0123456789") != std::string::npos) return *d;
  // With a space at index 10, "05/03/2024 14:30" splits into the date in characters 0 to 9 and the
  // time from index 11. Two numbers are enough for the time, so missing seconds stay 0.
  if (t.size() > 10 && t[10] == ' ') {
    if (auto d = Date::parseDmy(t.substr(0, 10)); d && !d->empty()) {
      DateTime dt;
      dt.date = *d;
      int h = 0, m = 0, s = 0;
      if (std::sscanf(t.c_str() + 11, "%d:%d:%d", &h, &m, &s) >= 2) {
        dt.hour = h;
        dt.minute = m;
        dt.second = s;
        return dt;
      }
    }
  }
  if (t.find('/') != std::string::npos)
    if (auto d = Date::parseDmy(t); d && !d->empty()) return *d;
  return raw;
}

std::string absolutePath(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return p;
  return std::string(buf) + "/" + p;
}

}  // namespace

bool fromexcel(const std::string& ruta) {
  if (!fileExists(ruta)) return true;
  std::ifstream in(ruta, std::ios::binary);
  if (!in) {
    if (hasSession() && session().messages) messages().info("NAX", "No se pudo abrir Excel");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (!validUtf8(text)) text = latin1ToUtf8(text);
  auto rows = readTabbed(text);
  xbegin();
  std::vector<char> kinds;
  const std::vector<std::string> none;
  const auto& heads = rows.empty() ? none : rows[0];
  const auto& second = rows.size() > 1 ? rows[1] : none;
  for (size_t c = 0; c < heads.size() && c < 256; ++c) {
    if (trimSpace(heads[c]).empty()) continue;
    // xvalatt leaves only ASCII characters, so this cut to ten bytes cannot split a UTF-8 letter.
    std::string name = xvalatt(heads[c]).substr(0, 10);
    Value v = c < second.size() ? cellValue(second[c]) : Value(std::string());
    if (v.isNumber()) {
      xnewatt(name, "N", 14, 4);
      kinds.push_back('N');
    } else if (v.isDate() || v.isDateTime()) {
      // A date-time in row 2 makes a date column as well; xcast then drops the time of its cells.
      xnewatt(name, "D", 8);
      kinds.push_back('D');
    } else {
      // Row 2 sets the width for the whole column: a text of 42 characters gives 42, a shorter one
      // gives 30. Longer texts further down are cut to it by xreplace.
      int width = std::max<int>(30, static_cast<int>(utf8Length(v.isText() ? v.text() : "")));
      xnewatt(name, "C", width);
      kinds.push_back('C');
    }
  }
  xend();
  const auto& fields = cursorFields();
  for (size_t r = 1; r < rows.size() && r < 65536; ++r) {
    std::vector<Value> cells;
    bool any = false;
    for (size_t c = 0; c < kinds.size(); ++c) {
      Value v = c < rows[r].size() ? cellValue(rows[r][c]) : Value(std::string());
      if (!v.empty()) any = true;
      // The column's kind wins over what the cell looks like: in an N column a text that is no
      // number becomes 0, and in a D column a number becomes the empty date.
      cells.push_back(xcast(v, std::string(1, kinds[c])));
    }
    if (!any) break;
    xappe();
    for (size_t c = 0; c < cells.size() && c < fields.size(); ++c)
      if (!cells[c].empty()) xreplace(fields[c].name, cells[c]);
  }
  xgoTop();
  return true;
}

// A value already of the wanted kind comes back unchanged. Text that cannot be parsed gives the
// empty value of the target kind, so callers cannot tell a failed conversion from an empty one.
Value xcast(const Value& v, const std::string& tipo) {
  std::string t = toUpper(trimSpace(tipo));
  char to = t.empty() ? ' ' : t[0];
  char from = v.type();
  if (from == to) return v;
  if (from == 'D' && to == 'C') return v.date().empty() ? std::string() : v.date().dmy();
  if (from == 'C' && to == 'D') return Date::parseDmy(v.text()).value_or(Date());
  if (from == 'N' && to == 'C') return v.number().round(0).str();
  if (from == 'C' && to == 'N') return Decimal::parse(trimSpace(v.text())).value_or(Decimal());
  if (from == 'D' && to == 'T') {
    DateTime dt;
    dt.date = v.date();
    return dt;
  }
  if (from == 'T' && to == 'D') return v.dateTime().date;
  if (from == 'C' && to == 'T') {
    DateTime dt;
    std::string s = trimSpace(v.text());
    if (auto d = Date::parseDmy(s.substr(0, std::min<size_t>(10, s.size())))) dt.date = *d;
    int h = 0, m = 0, sec = 0;
    // The length check comes first because sscanf starts at index 11, which must lie inside the
    // text.
    if (s.size() > 11 && std::sscanf(s.c_str() + 11, "%d:%d:%d", &h, &m, &sec) >= 2) {
      dt.hour = h;
      dt.minute = m;
      dt.second = sec;
    }
    return dt;
  }
  if (from == 'T' && to == 'C') return v.dateTime().date.empty() ? std::string() : v.dateTime().date.dmy() + " " + v.dateTime().hms();
  // Pairs with no rule above end here with the empty value of the target kind; a logical cast to C
  // gives "".
  switch (to) {
    case 'C': return std::string();
    case 'N': return Decimal();
    case 'D': return Date();
    case 'T': return DateTime();
    case 'L': return false;
    default: return Value::null();
  }
}

bool ChkParms(std::string& ruta) {
  std::string p = trimSpace(ruta);
  // The length is tested before substr, which would throw if the subtraction wrapped around on a
  // shorter text.
  if (p.size() < 4 || toLower(p.substr(p.size() - 4)) != ".rtf") return false;
  if (p.find('/') == std::string::npos) {
    p = absolutePath(p);
    ruta = p;
  }
  return fileExists(p);
}

std::string xrtf2pdf(const std::string& ruta) {
  // Paths keep their case: file names here are case-sensitive.
  std::string p = trimSpace(ruta);
  if (!ChkParms(p)) return "";
  std::string dir = getTempDir();
  if (dir.empty()) return "";
  std::string name = p.substr(p.rfind('/') + 1);
  // The name is joined straight to dir, which therefore has to end in a slash. Dropping four
  // characters removes the ".rtf" that ChkParms has confirmed.
  std::string pdf = dir + name.substr(0, name.size() - 4) + ".pdf";
  ::unlink(pdf.c_str());
  // The word processor of the desktop, run headless from an argument list.
  for (const char* office : {"soffice", "libreoffice"}) {
    auto r = runProgram({office, "--headless", "--convert-to", "pdf", "--outdir", dir, p}, true, "", true);
    // The second program name is tried only when the first gives a negative code, that is, could
    // not be started. A conversion that ran and failed is not repeated.
    if (r.exitCode >= 0) break;
  }
  // Any older PDF of this name was removed before the run, so finding one now means this run wrote
  // it.
  return fileExists(pdf) ? pdf : "";
}

int xShellOpen(const std::string& ruta) {
  if (!fileExists(ruta)) return 0;
  openWithDesktop(ruta);
  return 1;
}

int xrun(const std::vector<std::string>& argumentos) {
  if (argumentos.empty()) return -1;
  return runProgram(argumentos, true).exitCode;
}

int xrun(const std::string& comando) { return xrun(splitCommandLine(comando)); }

bool outputfile(const std::string& nombre, const std::string& formato) {
  ReportOutput& o = reportOutput();
  o.name = trimSpace(nombre).empty() ? "dummy" : trimSpace(nombre);
  o.format = toUpper(trimSpace(formato)) == "RTF" ? 1 : 0;
  return true;
}

const ReportOutput& currentReportOutput() { return reportOutput(); }

int askYN(const std::string& mensaje) {
  // With nobody to ask, the answer is No, so unattended code never takes the confirmed path.
  if (!hasSession() || !session().messages) return 7;
  return messages().ask("Confirmación de usuario", mensaje) ? 6 : 7;
}

int askYNC(const std::string& mensaje) {
  if (!hasSession() || !session().messages) return 7;
  switch (messages().askYesNoCancel("Confirmación de usuario", mensaje)) {
    case Messages::Choice::Yes:
      return 6;
    case Messages::Choice::Cancel:
      return 2;
    default:
      return 7;
  }
}

bool regionalSettings(std::string& decimal, std::string& miles) {
  std::string d, t;
  // A separate locale object reads the user's settings without changing the locale of the process,
  // which number parsing elsewhere depends on. The texts are copied into strings before
  // freelocale, since the pointers may not outlive it.
  if (locale_t loc = newlocale(LC_MONETARY_MASK, "", static_cast<locale_t>(0))) {
    d = nl_langinfo_l(MON_DECIMAL_POINT, loc);
    t = nl_langinfo_l(MON_THOUSANDS_SEP, loc);
    freelocale(loc);
  }
  // Both separators are replaced together, so a missing decimal mark never leaves a pair that
  // mixes the locale with the defaults. When the decimal mark is there, the thousands separator
  // may still be empty.
  if (d.empty()) {
    decimal = ",";
    miles = ".";
  } else {
    decimal = d;
    miles = t;
  }
  return true;
}

int xSelect() { return cursorOpen() ? 1 : 0; }

std::string xgetFullName(const std::string& nombre, const std::string& extension) {
  // "ventas" with "xls" gives "VENTAS.XLS", and "ventas.xls" gives the same.
  std::string n = toUpper(trimSpace(nombre));
  std::string e = "." + toUpper(trimSpace(extension));
  if (n.size() > 3 && n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0) return n;
  return n + e;
}

bool openWithDesktop(const std::string& ruta) {
  if (const auto& open = kernelLinks().openWithDesktop) return open(ruta);
  // An absolute path can never be read as an option of the opener.
  return runProgram({"xdg-open", absolutePath(ruta)}, false).exitCode == 0;
}

std::string xgetFile(const std::string& filtros) {
  const auto& choose = kernelLinks().chooseFile;
  // Without a dialog hook the result is "", the same as a cancelled dialog.
  if (!choose) return "";
  return choose("Seleccionar archivo", trimSpace(filtros).empty() ? kDefaultFileTypes : filtros);
}

}  // namespace nax
