// The array object's storage: rows grow 10 at a time and keep every cell;
// nothing outside the storage is ever read or written.
#include "kernel/array.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace nax {
namespace {

// Keeps a table of variant cells in one row-major vector, with rows and columns counted from 1,
// and does all its work in ArrayCore. The classes array and naxarray forward to it and differ
// mainly in two constructor flags, one for prefix search and one for the long error report. Writes
// pass through growTo, which enlarges the storage and raises tope_; a search without a count stops
// at tope_, while a sort without one covers the whole storage. Failures leave as a thrown
// ArrayError, so the true that the forwarding methods return carries no further information.
constexpr const char* kOutOfRange = "Fila o columna fuera del rango del arreglo";
constexpr const char* kKindMismatch = "Tipos de datos incompatibles";
// Bounds the columns assignRow touches; columns after this one keep their content.
constexpr int kAssignMax = 19;

// Kinds in the order a sort puts them when a key column mixes kinds: the
// never-written (logical) rows go last.
int kindRank(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Number: return 0;
    case Value::Kind::Date: return 1;
    case Value::Kind::DateTime: return 2;
    case Value::Kind::Text: return 3;
    case Value::Kind::Object: return 4;
    case Value::Kind::Logical: return 5;
    case Value::Kind::Null: return 6;
  }
  return 6;
}

// -1, 0 or 1 for two values of the same kind.
int compareSameKind(const Value& a, const Value& b) {
  // The kind of a alone picks the accessor for both values, so callers compare the kinds first.
  switch (a.kind()) {
    case Value::Kind::Logical: return a.logical() == b.logical() ? 0 : (a.logical() ? 1 : -1);
    case Value::Kind::Number: return a.number() < b.number() ? -1 : (b.number() < a.number() ? 1 : 0);
    case Value::Kind::Text: {
      int c = a.text().compare(b.text());  // by character code, case-sensitive
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Kind::Date: return a.date() < b.date() ? -1 : (b.date() < a.date() ? 1 : 0);
    case Value::Kind::DateTime: {
      const auto c = a.dateTime() <=> b.dateTime();
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Kind::Object:
    // Objects and nulls tie, so a sort keeps their rows in the order they had; findRow adds its
    // own test for objects.
    case Value::Kind::Null: return 0;
  }
  return 0;
}

}  // namespace

namespace detail {

ArrayCore::ArrayCore(int filas, int columnas, bool prefixFind, bool composedReport)
    : rows_(filas > 0 ? filas : 1),
      columns_(columnas > 0 ? columnas : 1),
      prefixFind_(prefixFind),
      composedReport_(composedReport) {
  // Filled here and not in the initializer list: cells_ is declared before rows_ and columns_, so
  // it would be initialized before their sizes are set.
  cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), Value());
}

// Both paths throw, which lets value-returning methods such as getDecimal end on a call to fail
// without a return. A row or column passed as nullopt is left out of the report.
void ArrayCore::fail(const std::string& message, std::optional<int> fila,
                     std::optional<int> columna) const {
  if (!composedReport_) throw ArrayError(message);
  std::string r = message + "\n\n";
  r += "Array dimensions: " + std::to_string(rows_) + " x " + std::to_string(columns_) + "\n";
  r += "Array parameters:";
  if (fila) r += " fila = " + std::to_string(*fila);
  if (columna) r += " columna = " + std::to_string(*columna);
  r += "\n\nArray dump:\n";
  r += dumpText();
  throw ArrayError(r);
}

// Row 25 on a table of 1 row goes through 11 and 21 to 31 rows. tope_ rises to the requested row,
// here 25, and is never lowered, even when the storage was already large enough.
void ArrayCore::growTo(int fila) {
  if (rows_ < fila) {
    int newRows = rows_;
    while (newRows < fila) newRows += kStep;
    // Row-major storage: growing rows keeps every cell where it was.
    cells_.resize(static_cast<size_t>(newRows) * static_cast<size_t>(columns_), Value());
    rows_ = newRows;
  }
  if (tope_ < fila) tope_ = fila;
}

// Column 0, the default of get(), means column 1. The row limit is the storage, not tope_, so rows
// with room but no data read as false. The returned reference points into cells_ and does not
// survive growth or a column change.
const Value& ArrayCore::getCell(int fila, int columna) const {
  if (columna == 0) columna = 1;
  if (fila < 1 || fila > rows_ || columna < 1 || columna > columns_) fail(kOutOfRange, fila, columna);
  return at(fila, columna);
}

void ArrayCore::setCell(int fila, int columna, Value valor) {
  if (fila < 1) fail(kOutOfRange, fila, columna);
  growTo(fila);
  // Checked after the growth: writing row 12, column 9 of a 1 x 7 table fails, yet leaves 21 rows
  // and tope 12. Column 0 is refused here, unlike in reads.
  if (columna < 1 || columna > columns_) fail(kOutOfRange, fila, columna);
  at(fila, columna) = std::move(valor);
}

void ArrayCore::assignRow(int fila, const std::vector<Value>& valores) {
  if (fila < 1) fail(kOutOfRange, fila, std::nullopt);
  growTo(fila);
  // With 3 values and 25 columns, columns 1 to 3 are written, 4 to 19 are reset to false and 20 to
  // 25 stay. Values beyond the last column are ignored.
  int last = std::min(columns_, kAssignMax);
  for (int k = 1; k <= last; ++k)
    at(fila, k) = static_cast<size_t>(k) <= valores.size() ? valores[static_cast<size_t>(k - 1)] : Value();
}

void ArrayCore::addToCell(int fila, int columna, const Value& valor) {
  if (fila < 1) fail(kOutOfRange, fila, columna);
  growTo(fila);
  if (columna < 1 || columna > columns_) fail(kOutOfRange, fila, columna);
  Value& cell = at(fila, columna);
  // The kind already in the cell decides the operation: numbers add, texts join, and a date moves
  // by a number of days. A total therefore has to be set to 0 before the first addition, since an
  // unwritten cell is logical and ends in the mismatch.
  if (cell.isNumber() && valor.isNumber()) {
    cell = cell.number() + valor.number();
  } else if (cell.isText() && valor.isText()) {
    cell = cell.text() + valor.text();
  } else if (cell.isDate() && valor.isNumber()) {
    cell = cell.date().addDays(valor.number().toInteger());
  } else {
    fail(kKindMismatch, fila, columna);
  }
}

int ArrayCore::findRow(const Value& valor, int columna, std::optional<int> tope) const {
  int n = tope ? *tope : tope_;
  int c = columna == 0 ? 1 : columna;
  // An empty list answers 0 before the column is looked at, so even a wrong column raises nothing
  // here.
  if (n <= 0) return 0;
  if (c < 1 || c > columns_) fail(kOutOfRange, std::nullopt, c);
  for (int f = 1; f <= n; ++f) {
    // Tested row by row, so a count larger than the storage fails only if no earlier row matches.
    if (f > rows_) fail(kOutOfRange, f, c);
    const Value& cell = at(f, c);
    // A gap stops the search: with texts in rows 1 and 3 only, looking for the text of row 3 fails
    // at the unwritten row 2.
    if (cell.kind() != valor.kind()) fail(kKindMismatch, f, c);
    switch (valor.kind()) {
      case Value::Kind::Text: {
        if (prefixFind_) {
          // Prefix comparison: a cell matches when it begins with the text.
          if (cell.text().compare(0, valor.text().size(), valor.text()) == 0) return f;
        } else if (rtrimBlanks(cell.text()) == rtrimBlanks(valor.text())) {
          return f;
        }
        break;
      }
      default:
        // compareSameKind ties any two objects, so for them the comparison of object() decides.
        if (compareSameKind(cell, valor) == 0 &&
            (valor.kind() != Value::Kind::Object || cell.object() == valor.object()))
          return f;
    }
  }
  return 0;
}

void ArrayCore::sortRows(int columna, std::optional<int> filas, int orden) {
  int c = columna == 0 ? 1 : columna;
  // Without a count the whole storage is sorted, not just the rows up to tope_.
  int n = filas ? *filas : rows_;
  if (n == 0) return;
  if (c < 1 || c > columns_ || n < 0) fail(kOutOfRange, std::nullopt, c);
  // A count above the storage is cut down here, where findRow would fail on reaching the missing
  // row.
  n = std::min(n, rows_);
  bool descending = orden != 0;
  // Row numbers are sorted instead of cells, so each row later moves as a whole: keys 30, 10, 20
  // give the order 2, 3, 1.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i + 1;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const Value& a = at(x, c);
    const Value& b = at(y, c);
    // The rank ignores the direction, so unwritten rows stay behind numbers, dates and texts in a
    // descending sort too.
    if (a.kind() != b.kind()) return kindRank(a) < kindRank(b);
    int cmp = compareSameKind(a, b);
    // Both directions use a strict comparison. Negating the ascending one would call equal keys
    // "less" both ways, which std::stable_sort does not allow.
    return descending ? cmp > 0 : cmp < 0;
  });
  // Rows are gathered in a separate buffer, because writing straight into cells_ would overwrite
  // rows still to be read. Rows after n are not touched.
  std::vector<Value> sorted;
  sorted.reserve(static_cast<size_t>(n * columns_));
  for (int f : order)
    for (int k = 1; k <= columns_; ++k) sorted.push_back(at(f, k));
  std::move(sorted.begin(), sorted.end(), cells_.begin());
}

void ArrayCore::copyRow(int orig, int dest) {
  if (dest < 1) fail(kOutOfRange, dest, std::nullopt);
  growTo(dest);
  // Checked after the growth, so a row that the growth just added is a valid source: copying row
  // 15 to row 20 of a 10-row table copies false cells.
  if (orig < 1 || orig > rows_) fail(kOutOfRange, orig, std::nullopt);
  if (orig == dest) return;
  for (int k = 1; k <= columns_; ++k) at(dest, k) = at(orig, k);
}

void ArrayCore::insertColumn(int indcol) {
  // One past the last column is allowed and appends.
  if (indcol < 1 || indcol > columns_ + 1) fail(kOutOfRange, std::nullopt, indcol);
  // A wider row shifts the position of every later row, so the cells move to a new vector. at()
  // still needs the old width while they are read, hence columns_ changes last. Inserting column 2
  // into 3 columns sends cell (2, 3) to column 4, index 7.
  std::vector<Value> next(static_cast<size_t>(rows_) * static_cast<size_t>(columns_ + 1), Value());
  for (int f = 1; f <= rows_; ++f)
    for (int k = 1; k <= columns_; ++k) {
      int to = k < indcol ? k : k + 1;
      next[static_cast<size_t>((f - 1) * (columns_ + 1) + (to - 1))] = std::move(at(f, k));
    }
  cells_ = std::move(next);
  ++columns_;
}

void ArrayCore::deleteColumn(int indcol) {
  if (indcol < 1 || indcol > columns_) fail(kOutOfRange, std::nullopt, indcol);
  std::vector<Value> next;
  next.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(columns_ - 1));
  // Pushing in row order closes the gap by itself. Removing the only column leaves a table of 0
  // columns, to which insertColumn(1) can add one again.
  for (int f = 1; f <= rows_; ++f)
    for (int k = 1; k <= columns_; ++k)
      if (k != indcol) next.push_back(std::move(at(f, k)));
  cells_ = std::move(next);
  --columns_;
}

// Replaces the content and takes the width of the longest row; shorter rows are filled with false.
// An empty table gives 0 x 0, where writing a cell fails on its column until one is inserted.
// tope_ keeps its former value, so a find without a count still runs to that row.
void ArrayCore::copyFrom(const NativeTable& nativo) {
  int r = static_cast<int>(nativo.size());
  int c = 0;
  for (const auto& row : nativo) c = std::max(c, static_cast<int>(row.size()));
  std::vector<Value> next(static_cast<size_t>(r) * static_cast<size_t>(c), Value());
  for (int f = 0; f < r; ++f)
    for (size_t k = 0; k < nativo[static_cast<size_t>(f)].size(); ++k)
      next[static_cast<size_t>(f * c) + k] = nativo[static_cast<size_t>(f)][k];
  cells_ = std::move(next);
  rows_ = r;
  columns_ = c;
}

std::string ArrayCore::dumpText() const {
  std::string out;
  // Shows at most ten rows of storage, whether or not they were written, which also keeps the row
  // number at two digits.
  int n = std::min(rows_, 10);
  for (int f = 1; f <= n; ++f) {
    char num[8];
    std::snprintf(num, sizeof num, "%02d", f);
    out += num;
    out += ": ";
    for (int k = 1; k <= columns_; ++k) {
      out += at(f, k).display();
      out += "; ";
    }
    out += '\n';
  }
  return out;
}

Decimal ArrayCore::getDecimal(int fila, int columna) const {
  const Value& v = getCell(fila, columna);
  if (v.isNumber()) return v.number();
  if (v.isFalse()) return Decimal();
  fail(kKindMismatch, fila, columna);
}

long long ArrayCore::getInt(int fila, int columna) const { return getDecimal(fila, columna).toInteger(); }

std::string ArrayCore::getText(int fila, int columna) const {
  const Value& v = getCell(fila, columna);
  if (v.isText()) return v.text();
  if (v.isFalse()) return "";
  fail(kKindMismatch, fila, columna);
}

Date ArrayCore::getDate(int fila, int columna) const {
  const Value& v = getCell(fila, columna);
  if (v.isDate()) return v.date();
  // The time of day is dropped.
  if (v.isDateTime()) return v.dateTime().date;
  if (v.isFalse()) return Date();
  fail(kKindMismatch, fila, columna);
}

DateTime ArrayCore::getDateTime(int fila, int columna) const {
  const Value& v = getCell(fila, columna);
  if (v.isDateTime()) return v.dateTime();
  if (v.isDate()) {
    // A plain date keeps the time that a default DateTime carries.
    DateTime t;
    t.date = v.date();
    return t;
  }
  if (v.isFalse()) return DateTime();
  fail(kKindMismatch, fila, columna);
}

bool ArrayCore::getBool(int fila, int columna) const {
  const Value& v = getCell(fila, columna);
  // A written false and a cell never written give the same answer; numbers and texts fail instead
  // of being converted.
  if (v.isLogical()) return v.logical();
  fail(kKindMismatch, fila, columna);
}

}  // namespace detail

// --- array ---------------------------------------------------------------

array::array(int filas, int columnas) : ArrayCore(filas, columnas, false, true) {}

const Value& array::get(int fila, int columna) const { return getCell(fila, columna); }
bool array::set(int fila, int columna, Value valor) {
  setCell(fila, columna, std::move(valor));
  return true;
}
bool array::assign(int fila, const std::vector<Value>& valores) {
  assignRow(fila, valores);
  return true;
}
bool array::addto(int fila, int columna, const Value& valor) {
  addToCell(fila, columna, valor);
  return true;
}
int array::find(const Value& valor, int columna, std::optional<int> tope) const {
  return findRow(valor, columna, tope);
}
bool array::sort(int columna, std::optional<int> filas, int orden) {
  sortRows(columna, filas, orden);
  return true;
}
bool array::cprow(int orig, int dest) {
  copyRow(orig, dest);
  return true;
}
bool array::inscol(int indcol) {
  insertColumn(indcol);
  return true;
}
bool array::delcol(int indcol) {
  deleteColumn(indcol);
  return true;
}
bool array::copy(const NativeTable& arraynativo) {
  copyFrom(arraynativo);
  return true;
}
array array::clone() const {
  array c(*this);
  // The cells and dimensions are copied but the tope is not, unlike in a plain assignment. A find
  // without a count on the clone returns 0 until a write or setTope raises it.
  c.tope_ = 0;
  return c;
}
std::string array::dump() const { return dumpText(); }

// --- naxarray ------------------------------------------------------------

naxarray::naxarray(int filas, int columnas) : ArrayCore(filas, columnas, true, false) {}

const Value& naxarray::get(int fila, int columna) const { return getCell(fila, columna); }
bool naxarray::set(int fila, int columna, Value valor) {
  setCell(fila, columna, std::move(valor));
  return true;
}
bool naxarray::assign(int fila, const std::vector<Value>& valores) {
  assignRow(fila, valores);
  return true;
}
bool naxarray::addTo(int fila, int columna, const Value& valor) {
  addToCell(fila, columna, valor);
  return true;
}
// The prefix rule concerns texts only; numbers, dates and other kinds must match in full.
int naxarray::find(const Value& valor, int columna, std::optional<int> tope) const {
  return findRow(valor, columna, tope);
}
bool naxarray::sort(int columna, std::optional<int> filas, int orden) {
  sortRows(columna, filas, orden);
  return true;
}
bool naxarray::cprow(int orig, int dest) {
  copyRow(orig, dest);
  return true;
}
bool naxarray::insCol(int indcol) {
  insertColumn(indcol);
  return true;
}
bool naxarray::delCol(int indcol) {
  deleteColumn(indcol);
  return true;
}
bool naxarray::copy(const NativeTable& arraynativo) {
  copyFrom(arraynativo);
  return true;
}

// --- kernel functions ----------------------------------------------------

array xarray(int filas, int columnas) { return array(filas, columnas); }
// Hands back a copy, so the result outlives later growth of the array, unlike the reference from
// get().
Value xget(const array& a, int fila, int columna) { return a.get(fila, columna); }
bool xset(array& a, int fila, int columna, Value valor) { return a.set(fila, columna, std::move(valor)); }
bool xaddto(array& a, int fila, int columna, const Value& valor) { return a.addto(fila, columna, valor); }
int xfind(const array& a, const Value& valor, int columna, std::optional<int> tope) {
  return a.find(valor, columna, tope);
}
bool xsort(array& a, int columna, std::optional<int> filas, int orden) { return a.sort(columna, filas, orden); }
// Moves only the limit: no row is added or cleared. Lowering it hides later rows from a find
// without a count, and the next write to a higher row raises it again.
bool xatope(array& a, int nuevotope) {
  a.setTope(nuevotope);
  return true;
}
bool xcprow(array& a, int orig, int dest) { return a.cprow(orig, dest); }
bool xinscol(array& a, int indcol) { return a.inscol(indcol); }
bool xdelcol(array& a, int indcol) { return a.delcol(indcol); }
bool xcopy(array& a, const NativeTable& arraynativo) { return a.copy(arraynativo); }
array xclone(const array& a) { return a.clone(); }

}  // namespace nax
