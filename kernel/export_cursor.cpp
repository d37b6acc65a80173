// The export cursor lives in memory: its rows in the order they were
// appended, and an optional ordering that is rebuilt whenever a row changes.
#include "kernel/export_cursor.h"
#include "kernel/kernel_links.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "kernel/dbf.h"
#include "kernel/number_format.h"
#include "kernel/pivot.h"
#include "kernel/spreadsheet.h"
#include "kernel/text.h"
#include "kernel/text_codec.h"
#include "platform/core/session.h"

namespace nax {
namespace {

// The single table behind the x... functions. A row holds its values in the order of fields, so
// adding a field means adding a value to each row. Changing rows or the index must set dirty, or
// readers will go on using a stale order.
struct Cursor {
  bool open = false;
  std::vector<CursorField> fields;
  std::vector<std::vector<Value>> rows;
  // The ordering "miindice": the key expression and direction.
  bool indexed = false;
  // Positions in fields, the leading key first.
  std::vector<size_t> keyFields;
  bool compositeKey = false;
  bool descending = false;
  std::vector<size_t> order;  // record numbers in the current order
  bool dirty = true;
  size_t current = 0;  // a record number; rows.size() is past the last row
};

Cursor& cur() {
  static Cursor c;
  return c;
}
// Empty until xbegin or the first setting creates it, and emptied again by xuse. It is separate
// from the cursor, so replacing one leaves the other alone.
std::optional<ExportSettings>& settingsSlot() {
  static std::optional<ExportSettings> s;
  return s;
}

// Blanks around the wanted name and its case do not matter. When two columns share a name, the
// first one is found, which leaves the other out of reach by name.
std::optional<size_t> fieldIndex(const std::vector<CursorField>& fields, const std::string& name) {
  std::string n = toUpper(trimSpace(name));
  for (size_t i = 0; i < fields.size(); ++i)
    if (toUpper(fields[i].name) == n) return i;
  return std::nullopt;
}

Value emptyOf(const CursorField& f) {
  switch (f.type) {
    case 'N': return Decimal();
    case 'D': return Date();
    case 'T': return DateTime();
    case 'L': return false;
    case 'C': return std::string();
    default: return Value();
  }
}

// A value as the column stores it: its kind, texts cut to the width,
// numbers rounded to the column's decimals.
Value coerce(const CursorField& f, const Value& v) {
  switch (f.type) {
    case 'C': {
      // Numbers are kept out of the empty test so that a zero is written as a number and not as a
      // blank text. The width counts characters, not bytes, so an accented letter takes one place
      // and is never cut in half.
      std::string t = v.isText() ? v.text() : (v.empty() && !v.isNumber() ? "" : v.display());
      if (f.width > 0 && utf8Length(t) > static_cast<size_t>(f.width)) t = utf8Left(t, static_cast<size_t>(f.width));
      return t;
    }
    case 'N': {
      Decimal d;
      if (v.isNumber()) d = v.number();
      else if (v.isText()) d = Decimal::parse(trimSpace(v.text())).value_or(Decimal());
      // With two decimals, 12.346 is stored as 12.35, so sums and exports work on the rounded
      // figure.
      return d.round(f.decimals);
    }
    case 'D':
      if (v.isDate()) return v.date();
      if (v.isDateTime()) return v.dateTime().date;
      if (v.isText()) return Date::parseDmy(v.text()).value_or(Date());
      return Date();
    case 'T':
      if (v.isDateTime()) return v.dateTime();
      if (v.isDate()) {
        DateTime t;
        t.date = v.date();
        return t;
      }
      return DateTime();
    case 'L': return v.isLogical() ? v : Value(false);
    default: return v;
  }
}

// One column's share of a composite key: a fixed-width text.
std::string keyPiece(const CursorField& f, const Value& v) {
  switch (f.type) {
    case 'N': return formatField(v.isNumber() ? v.number() : Decimal(), f.width > 0 ? f.width : 20, f.decimals);
    case 'D': {
      Date d = v.isDate() ? v.date() : Date();
      // Eight blanks sort before any digit, which puts empty dates ahead of real ones in ascending
      // order.
      if (d.empty()) return std::string(8, ' ');
      char b[16];
      // Year first and zero-padded, so comparing as text gives date order: 5 March 2024 becomes
      // "20240305".
      std::snprintf(b, sizeof b, "%04d%02d%02d", d.year(), d.month(), d.day());
      return b;
    }
    case 'L': return v.isLogical() && v.logical() ? "T" : "F";
    default: {
      std::string t = v.isText() ? v.text() : v.display();
      size_t len = utf8Length(t);
      // Padding makes the next piece start at the same place in each key. Without it "AB" followed
      // by "C" would equal "A" followed by "BC".
      if (f.width > 0 && len < static_cast<size_t>(f.width)) t += std::string(static_cast<size_t>(f.width) - len, ' ');
      return t;
    }
  }
}

// A single key keeps its own kind, so 9 sorts before 10 as a number; several keys are joined into
// one text. Call it only after xindexon has succeeded, since keyFields[0] is read unchecked.
Value keyOf(const Cursor& c, size_t rec) {
  if (!c.compositeKey) return c.rows[rec][c.keyFields[0]];
  std::string k;
  for (size_t f : c.keyFields) k += keyPiece(c.fields[f], c.rows[rec][f]);
  return k;
}

int compareKeys(const Value& a, const Value& b) {
  // Different kinds are ranked by their place in the Kind enumeration, so a column with mixed
  // values still has a consistent order for the sort.
  if (a.kind() != b.kind()) return a.kind() < b.kind() ? -1 : 1;
  switch (a.kind()) {
    case Value::Kind::Number: return a.number() < b.number() ? -1 : (b.number() < a.number() ? 1 : 0);
    case Value::Kind::Text: {
      // Texts compare byte by byte: capitals come before small letters, and accented letters after
      // "z".
      int c = a.text().compare(b.text());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Kind::Date: return a.date() < b.date() ? -1 : (b.date() < a.date() ? 1 : 0);
    case Value::Kind::Logical: return a.logical() == b.logical() ? 0 : (a.logical() ? 1 : -1);
    default: return 0;
  }
}

// Rebuilds the list of record numbers only when something has changed, so a run of edits costs one
// sort at the next read. The returned reference shows the new order after a later rebuild, so do
// not hold it across edits.
const std::vector<size_t>& orderOf(Cursor& c) {
  if (!c.dirty) return c.order;
  c.order.resize(c.rows.size());
  for (size_t i = 0; i < c.rows.size(); ++i) c.order[i] = i;
  if (c.indexed) {
    // Keys are built once per record and looked up by record number, as the sort compares each of
    // them many times.
    std::vector<Value> keys;
    keys.reserve(c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) keys.push_back(keyOf(c, i));
    // The stable sort keeps rows with equal keys in the order they were appended, in descending
    // order too, because both directions use a strict comparison.
    std::stable_sort(c.order.begin(), c.order.end(), [&](size_t x, size_t y) {
      int r = compareKeys(keys[x], keys[y]);
      return c.descending ? r > 0 : r < 0;
    });
  }
  c.dirty = false;
  return c.order;
}

// The guard to pass before touching rows[current]; it also covers an open cursor with no rows,
// where current is 0.
bool onRow(const Cursor& c) { return c.open && c.current < c.rows.size(); }

std::string cellText(const CursorField& f, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Number: return f.type == 'N' ? v.number().str(f.decimals) : v.number().str();
    case Value::Kind::Date: return v.date().empty() ? "" : v.date().dmy();
    case Value::Kind::DateTime: return v.dateTime().date.empty() ? "" : v.dateTime().date.dmy() + " " + v.dateTime().hms();
    case Value::Kind::Logical: return v.logical() ? "T" : "F";
    case Value::Kind::Text: return v.text();
    case Value::Kind::Null: return "";
    default: return v.display();
  }
}

// A line break or tab inside a cell would be read back as the end of a row or field, so each
// becomes a blank.
std::string oneLine(std::string s, char sep) {
  for (char& ch : s)
    if (ch == '\r' || ch == '\n' || ch == '\t' || (sep != '\t' && ch == sep)) ch = ' ';
  return s;
}

// Inner quotes are doubled: say "no" becomes "say ""no""". Line breaks turn into blanks to keep
// each record on one line.
std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += '"';
    q += ch == '\r' || ch == '\n' ? ' ' : ch;
  }
  return q + "\"";
}

// The result is at least 1, which padTo relies on when it converts the width to an unsigned size.
int displayWidth(const CursorField& f) {
  int w = f.width;
  if (f.type == 'D') w = 10;
  else if (f.type == 'T') w = 19;
  else if (f.type == 'L') w = 1;
  else if (w <= 0) w = 10;
  return w;
}

// Cuts as well as pads, so the result has exactly the given number of characters, counted as UTF-8
// letters.
std::string padTo(const std::string& s, int width, bool right) {
  size_t len = utf8Length(s);
  if (len >= static_cast<size_t>(width)) return utf8Left(s, static_cast<size_t>(width));
  std::string pad(static_cast<size_t>(width) - len, ' ');
  return right ? pad + s : s + pad;
}

std::string fixedCell(const CursorField& f, const Value& v) {
  int w = displayWidth(f);
  if (f.type == 'N') return formatField(v.isNumber() ? v.number() : Decimal(), w, f.decimals);
  return padTo(cellText(f, v), w, false);
}

// Only tells the user, and stays silent without a session; callers must still return false
// themselves.
void fileFailed(const std::string& archivo) {
  if (hasSession() && session().messages)
    messages().error("NAX", "No se pudo escribir el archivo " + archivo);
}

}  // namespace

Value RecordView::operator[](std::string_view name) const {
  auto i = fieldIndex(*fields_, std::string(name));
  // A row shorter than the field list gives an empty Value instead of a read past its end.
  return i && *i < values_->size() ? (*values_)[*i] : Value();
}

// --- settings -------------------------------------------------------------

bool xbegin(const Value& magic, const std::string& totales) {
  // Starts from a fresh object, so columns declared earlier are forgotten; call it before the
  // first xnewatt. The cursor itself is untouched until xend. A total code other than C or P
  // becomes "".
  ExportSettings s;
  s._magic = !magic.empty();
  std::string t = toUpper(trimSpace(totales));
  s._mitot = t == "C" || t == "P" ? t : "";
  settingsSlot() = std::move(s);
  return true;
}

static ExportSettings& settingsOrNew() {
  if (!settingsSlot()) xbegin();
  return *settingsSlot();
}

bool xheader(const std::string& texto) {
  settingsOrNew()._micab = texto;
  return true;
}
bool xtitle(const std::string& texto) {
  settingsOrNew()._mitit = texto;
  return true;
}
bool xcomment(const std::string& texto) {
  settingsOrNew()._mitxt = texto;
  return true;
}
bool xfoot(const std::string& texto) {
  settingsOrNew()._mipie = texto;
  return true;
}
bool xcommentOnCell(const std::string& texto, int fila, int columna) {
  auto& s = settingsOrNew();
  s._mitxtcell = texto;
  s._mirow = fila;
  s._micol = columna;
  return true;
}

// Only records the column in the settings; the cursor gets it when xend runs. Leaving decimals out
// differs from passing 0: the format is "0" in the first case and "#,##0" in the second, while 2
// gives "#,##0.00".
bool xnewatt(const std::string& name, const std::string& type, int width, std::optional<int> decimals,
             const std::string& total, const Value& freeze) {
  auto& s = settingsOrNew();
  std::string t = toUpper(trimSpace(type));
  char letter = t.empty() ? 'C' : t[0];
  std::string format;
  if (letter == 'N') {
    if (!decimals) format = "0";
    else if (*decimals == 0) format = "#,##0";
    else format = "#,##0." + std::string(static_cast<size_t>(*decimals), '0');
  }
  // _mitope is both the column count and the 1-based row shared by the two arrays. xend reads
  // name, type, width and decimals back from columns 1 to 4 of _miarray, so their order here must
  // match.
  ++s._mitope;
  xassign(s._miarray, s._mitope, name, std::string(1, letter), width, decimals.value_or(0));
  xassign(s._miarrayx, s._mitope, total, freeze, format);
  return true;
}

bool xaddatt(const std::string& name, const std::string& type, int width, std::optional<int> decimals,
             const std::string& total, const Value& freeze) {
  Cursor& c = cur();
  if (c.open) {
    std::string t = toUpper(trimSpace(type));
    CursorField f{toUpper(trimSpace(name)), t.empty() ? 'C' : t[0], width, decimals.value_or(0)};
    // A name already in the cursor keeps its column and data. New columns go at the end, so the
    // positions in keyFields stay right and the order needs no rebuild.
    if (!fieldIndex(c.fields, f.name)) {
      c.fields.push_back(f);
      for (auto& r : c.rows) r.push_back(emptyOf(f));
    }
  }
  return xnewatt(name, type, width, decimals, total, freeze);
}

bool xend() {
  auto* s = settingsSlot() ? &*settingsSlot() : nullptr;
  if (!s || s->_mitope == 0) return false;
  // The new cursor is built aside and then replaces the old one, discarding its rows and index.
  // With no columns declared the function has already returned false, and the old cursor stays.
  Cursor c;
  c.open = true;
  for (int r = 1; r <= s->_mitope; ++r) {
    CursorField f;
    f.name = toUpper(trimSpace(s->_miarray.getText(r, 1)));
    std::string t = s->_miarray.getText(r, 2);
    f.type = t.empty() ? 'C' : t[0];
    f.width = static_cast<int>(s->_miarray.getInt(r, 3));
    f.decimals = static_cast<int>(s->_miarray.getInt(r, 4));
    c.fields.push_back(f);
  }
  cur() = std::move(c);
  return true;
}

const ExportSettings* exportSettings() { return settingsSlot() ? &*settingsSlot() : nullptr; }

// --- the cursor -----------------------------------------------------------

bool cursorOpen() { return cur().open; }
const std::vector<CursorField>& cursorFields() { return cur().fields; }
int cursorRowCount() { return static_cast<int>(cur().rows.size()); }

// The pointers lead into the cursor's own rows. Appending rows or replacing the cursor can leave
// them dangling, so use them before any such change.
std::vector<const std::vector<Value>*> cursorRowsInOrder() {
  Cursor& c = cur();
  std::vector<const std::vector<Value>*> out;
  if (!c.open) return out;
  for (size_t r : orderOf(c)) out.push_back(&c.rows[r]);
  return out;
}

// Takes field names joined by "+", such as "ZONA+NOMBRE", and no other expressions. The keys are
// collected in a local list first, so an unknown name returns false with the former index intact.
// The current record does not move.
bool xindexon(const std::string& expresion, int direccion) {
  Cursor& c = cur();
  if (!c.open) return false;
  std::vector<size_t> keys;
  std::string rest = expresion;
  for (size_t p; !rest.empty();) {
    p = rest.find('+');
    std::string name = trimSpace(rest.substr(0, p));
    auto i = fieldIndex(c.fields, name);
    if (!i) return false;
    keys.push_back(*i);
    rest = p == std::string::npos ? "" : rest.substr(p + 1);
  }
  if (keys.empty()) return false;
  c.indexed = true;
  c.keyFields = keys;
  c.compositeKey = keys.size() > 1;
  c.descending = direccion != 0;
  c.dirty = true;
  return true;
}

bool xseek(const Value& clave) {
  Cursor& c = cur();
  if (!c.open) return false;
  // Moving past the last row first means a failed search leaves xeof() true, also when there is no
  // index.
  c.current = c.rows.size();
  if (!c.indexed) return false;
  for (size_t r : orderOf(c)) {
    Value k = keyOf(c, r);
    bool match = false;
    // Text matches on its beginning: "GAR" finds "GARCIA", and an empty text matches the first
    // text key. For a composite key, clave must follow the padded layout of keyPiece.
    if (k.isText() && clave.isText()) match = k.text().compare(0, clave.text().size(), clave.text()) == 0;
    else if (k.kind() == clave.kind()) match = compareKeys(k, clave) == 0;
    if (match) {
      c.current = r;
      return true;
    }
  }
  return false;
}

bool xgoTop() {
  Cursor& c = cur();
  if (!c.open) return false;
  const auto& o = orderOf(c);
  // The first record in the current order, which under an index need not be record 0.
  c.current = o.empty() ? c.rows.size() : o.front();
  return true;
}

bool xskip() {
  Cursor& c = cur();
  if (!onRow(c)) return false;
  const auto& o = orderOf(c);
  // current is a record number, so its place in the order has to be looked up. If a key field of
  // this row was changed during a walk, the walk goes on from the row's new place.
  auto it = std::find(o.begin(), o.end(), c.current);
  // Stepping off the last row still returns true; the caller learns of the end from xeof(), and
  // only a further call returns false.
  c.current = it == o.end() || it + 1 == o.end() ? c.rows.size() : *(it + 1);
  return true;
}

bool xeof() { return !onRow(cur()); }

bool xappe() {
  Cursor& c = cur();
  if (!c.open) return false;
  std::vector<Value> row;
  for (const auto& f : c.fields) row.push_back(emptyOf(f));
  c.rows.push_back(std::move(row));
  // The new row becomes the current one, so xreplace calls that follow fill it in.
  c.current = c.rows.size() - 1;
  c.dirty = true;
  return true;
}

bool xAppendFrom(const array& a) {
  Cursor& c = cur();
  if (!c.open) return false;
  // Columns are matched by position, not by name. Extra array columns are ignored, and cursor
  // columns beyond the array get their empty value.
  int cols = std::min(a.columns(), static_cast<int>(c.fields.size()));
  // The array counts from 1. Rows up to tope() but beyond rows() are still appended, filled with
  // empty values.
  for (int r = 1; r <= a.tope(); ++r) {
    std::vector<Value> row;
    for (size_t k = 0; k < c.fields.size(); ++k)
      row.push_back(static_cast<int>(k) < cols && r <= a.rows() ? coerce(c.fields[k], a.get(r, static_cast<int>(k) + 1))
                                                                : emptyOf(c.fields[k]));
    c.rows.push_back(std::move(row));
  }
  c.current = c.rows.empty() ? 0 : c.rows.size() - 1;
  c.dirty = true;
  return true;
}

Value xvalue(const std::string& columna) {
  Cursor& c = cur();
  auto i = fieldIndex(c.fields, columna);
  if (!onRow(c) || !i) return Value();
  return c.rows[c.current][*i];
}

bool xreplace(const std::string& columna, const Value& valor) {
  Cursor& c = cur();
  auto i = fieldIndex(c.fields, columna);
  if (!onRow(c) || !i) return false;
  // The value is fitted to the column before storing, so reading it back may give a shorter text
  // or a rounded number.
  c.rows[c.current][*i] = coerce(c.fields[*i], valor);
  c.dirty = true;
  return true;
}

bool xaddrepl(const std::string& columna, const Value& valor) {
  Cursor& c = cur();
  auto i = fieldIndex(c.fields, columna);
  if (!onRow(c) || !i) return false;
  const CursorField& f = c.fields[*i];
  Value& cell = c.rows[c.current][*i];
  Value add = coerce(f, valor);
  // Numbers add up and texts are joined, then fitted again: in a column 5 wide, "abc" plus "def"
  // stores "abcde". Other kinds are simply replaced.
  if (cell.isNumber() && add.isNumber()) cell = coerce(f, cell.number() + add.number());
  else if (cell.isText() && add.isText()) cell = coerce(f, cell.text() + add.text());
  else cell = add;
  c.dirty = true;
  return true;
}

bool xDBFtoCursor(const std::string& archivo, const RowCondition& condicion, bool soloEstructura) {
  std::vector<CursorField> fields;
  std::vector<std::vector<Value>> rows;
  // The table is read into local lists, so a failed read leaves the open cursor as it was. On
  // success the new cursor has no index and stands on its first row, if there is one.
  if (!readDbf(archivo, fields, rows, condicion, soloEstructura)) return false;
  Cursor c;
  c.open = true;
  for (auto& f : fields) f.name = toUpper(f.name);
  c.fields = std::move(fields);
  c.rows = std::move(rows);
  cur() = std::move(c);
  return true;
}

std::string findAtt(const std::string& fragmento) {
  std::string frag = toUpper(fragmento);
  // Returns the first field whose name contains the fragment, ignoring case; an empty fragment
  // gives the first field.
  for (const auto& f : cur().fields)
    if (toUpper(f.name).find(frag) != std::string::npos) return f.name;
  return "";
}

bool assertAtt(const std::string& nombre, const std::string& tipo) {
  auto i = fieldIndex(cur().fields, nombre);
  if (!i) return false;
  std::string t = toUpper(trimSpace(tipo));
  // Only the first letter of the type counts, and a blank type checks just that the field exists.
  return t.empty() || cur().fields[*i].type == t[0];
}

bool xexport(const std::string& archivo, const std::string& formato, const std::string& campos) {
  Cursor& c = cur();
  if (!c.open) return false;
  std::string code = toUpper(trimSpace(formato));
  if (code.empty()) code = "XL5";
  if (code == "MSE") return toExcel(archivo, campos);

  // The field list limits and orders the columns.
  std::vector<size_t> cols;
  // "TOTAL,NOMBRE" puts TOTAL first whatever the cursor's order; names not in the cursor are
  // passed over.
  if (!trimSpace(campos).empty()) {
    std::string rest = campos;
    while (true) {
      size_t p = rest.find(',');
      if (auto i = fieldIndex(c.fields, rest.substr(0, p))) cols.push_back(*i);
      if (p == std::string::npos) break;
      rest = rest.substr(p + 1);
    }
  } else {
    for (size_t i = 0; i < c.fields.size(); ++i) cols.push_back(i);
  }
  std::vector<CursorField> fields;
  for (size_t i : cols) fields.push_back(c.fields[i]);
  std::vector<std::vector<Value>> picked;
  for (const auto* row : cursorRowsInOrder()) {
    std::vector<Value> r;
    for (size_t i : cols) r.push_back((*row)[i]);
    picked.push_back(std::move(r));
  }
  // Pointers are taken only once picked is complete, because its growth would move the rows they
  // point to.
  std::vector<const std::vector<Value>*> rows;
  for (const auto& r : picked) rows.push_back(&r);

  // TXT separates cells with tabs, TXB with blanks and quoted texts, and DAT writes fixed-width
  // cells with neither headings nor separators.
  if (code == "TXT" || code == "TXB" || code == "DAT") {
    std::ofstream out(archivo, std::ios::binary | std::ios::trunc);
    if (!out) {
      fileFailed(archivo);
      return false;
    }
    char sep = code == "TXT" ? '\t' : ' ';
    if (code != "DAT") {
      for (size_t k = 0; k < fields.size(); ++k) out << (k ? std::string(1, sep) : "") << fields[k].name;
      out << "\r\n";
    }
    for (const auto* row : rows) {
      std::string line;
      for (size_t k = 0; k < fields.size(); ++k) {
        const Value& v = (*row)[k];
        if (code == "DAT") {
          line += fixedCell(fields[k], v);
        } else {
          if (k) line += sep;
          std::string t = cellText(fields[k], v);
          line += code == "TXB" && v.isText() ? quoted(t) : oneLine(t, sep);
        }
      }
      out << line << "\r\n";
    }
    // Closing flushes what is still buffered, so the test that follows also catches a write that
    // fails only at the end, as on a full disk.
    out.close();
    if (!out) fileFailed(archivo);
    return static_cast<bool>(out);
  }
  if (code == "DBF") {
    if (!writeDbf(archivo, fields, rows)) {
      fileFailed(archivo);
      return false;
    }
    return true;
  }
  if (code == "PRN" || code == "SCR") {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> cells;
    for (const auto& f : fields) headings.push_back(f.name);
    for (const auto* row : rows) {
      std::vector<std::string> r;
      for (size_t k = 0; k < fields.size(); ++k) r.push_back(cellText(fields[k], (*row)[k]));
      cells.push_back(std::move(r));
    }
    if (code == "SCR") {
      if (const auto& browse = kernelLinks().browseReport) browse("Reporte", headings, cells);
      return true;
    }
    std::vector<std::string> lines;
    std::string head;
    for (size_t k = 0; k < fields.size(); ++k)
      head += (k ? " " : "") + padTo(fields[k].name, std::max(displayWidth(fields[k]), static_cast<int>(utf8Length(fields[k].name))), false);
    lines.push_back(head);
    for (const auto* row : rows) {
      std::string line;
      for (size_t k = 0; k < fields.size(); ++k) {
        // The heading line uses the same rule, the wider of data and name, which keeps columns
        // aligned: CODIGO over 3-character data takes 6.
        int w = std::max(displayWidth(fields[k]), static_cast<int>(utf8Length(fields[k].name)));
        std::string t = fields[k].type == 'N' ? fixedCell(fields[k], (*row)[k]) : cellText(fields[k], (*row)[k]);
        line += (k ? " " : "") + padTo(t, w, fields[k].type == 'N');
      }
      lines.push_back(line);
    }
    if (const auto& print = kernelLinks().printListing) print(lines);
    return true;
  }
  // XL5, XLS, WK1, WKS and any other worksheet kind.
  if (!writeWorksheetFile(archivo, fields, rows)) {
    fileFailed(archivo);
    return false;
  }
  return true;
}

bool xuse(const std::string& archivo) {
  // Settings and pivot definitions are dropped before the table is read, so they are gone even if
  // reading it fails. A blank name closes the cursor and discards its rows.
  settingsSlot().reset();
  releasePivotDefinitions();
  if (!trimSpace(archivo).empty()) return xDBFtoCursor(trimSpace(archivo));
  cur() = Cursor();
  return true;
}

// Makes a field name from any heading: "Año 2024" becomes "A_O_2024", "2024" becomes "X2024" and
// an empty text becomes "X". Different headings can therefore end up with the same name.
std::string xvalatt(const std::string& texto) {
  std::string t = trimSpace(texto);
  // Character by character (a UTF-8 letter is one character).
  std::vector<std::string> chars;
  for (size_t i = 0; i < t.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(t[i]);
    // The first byte of a UTF-8 letter tells its length, so a letter of several bytes turns into
    // one underscore and not several. If the text ends in the middle of a letter, substr takes
    // what is left.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    chars.push_back(t.substr(i, len));
    i += len;
  }
  auto up = [](const std::string& ch) {
    // The cast to unsigned char is required because toupper is undefined for negative values other
    // than EOF.
    return ch.size() == 1 ? std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(ch[0])))) : ch;
  };
  auto isLetter = [](const std::string& ch) { return ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z'; };
  std::string name;
  size_t from = 0;
  if (!chars.empty() && isLetter(up(chars[0]))) {
    name = up(chars[0]);
    from = 1;
  } else {
    name = "X";
  }
  for (size_t k = from; k < chars.size(); ++k) {
    std::string ch = up(chars[k]);
    bool keep = ch.size() == 1 && (isLetter(ch) || (ch[0] >= '0' && ch[0] <= '9') || ch[0] == '_');
    name += keep ? ch : "_";
  }
  return name;
}


}  // namespace nax
