// The array object: the system's one general container for lists of rows, a
// growable two-dimensional table of nax::Value cells addressed by row and
// column, both counted from 1.
//
//   nax::array a = nax::xarray(10, 7);      // 10 rows of room, 7 columns, tope 0
//   nax::xassign(a, 1, 1001, "PEREZ JUAN", nax::Decimal("1500.00"), fecha);
//   nax::xset(a, 2, 2, "GOMEZ ANA");        // grows as needed, tope becomes 2
//   nax::Value v = nax::xget(a, 1, 2);      // the variant cell
//   nax::Decimal tope = a.getDecimal(1, 3); // typed reads, see below
//   int fila = nax::xfind(a, "GOMEZ ANA", 2, n);   // exact, trailing blanks ignored
//   nax::xsort(a, 3, n, 1);                 // rows 1..n by column 3, descending
//
// Rules every caller relies on:
// - A cell never written holds the logical false: neither 0 nor "".
// - Writing (xset, xassign, xaddto, xcprow as destination) grows the storage
//   by 10 rows at a time until it holds the row and raises `tope` to it.
//   `tope` is the highest row written (or the value set by xatope), not a
//   count of written rows.
// - Reading (xget, xfind, xsort, dump) never grows the object.
// - Failures (a row or column outside the storage, adding to a never-written
//   cell, comparing cells of another kind) throw nax::ArrayError whose text
//   is the composed error report: the failure, "Array dimensions: R x C",
//   "Array parameters: fila = .. columna = ..", and a dump of the first rows.
//   Growth that ran before a failing write stays.
// - A procedure hands a list over as two reference parameters, the array
//   and its row count: `void PLoadCuentas(int ci, nax::array& lista, int& n)`;
//   the caller reads rows 1..n and passes n to xfind and xsort.
// - An array is a value: passing it by reference shares it, assigning or
//   xclone copies it. A cell may hold another object through nax::ObjectRef.
//
// Typed reads (getDecimal, getText, getInt, getDate, getDateTime, getBool)
// read a never-written cell as the kind's empty value (0, "", the empty date,
// false) and report any other kind mismatch as an ArrayError, so a procedure
// summing a column of amounts reads `a.getDecimal(i, 5)` without tests.
//
// `naxarray` is the variant of the same design used by the pivot-table
// definitions: its find compares texts by prefix (a cell holding ABCD matches
// a search for ABC; an empty searched text matches the first row), and its
// failures throw ArrayError with the failure's own message, without the
// composed report.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

class ArrayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A native two-dimensional table for copy: rows of cells.
using NativeTable = std::vector<std::vector<Value>>;

namespace detail {

// The storage and the behaviour both array classes share.
class ArrayCore : public Object {
 public:
  static constexpr int kStep = 10;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int step() const { return kStep; }
  int tope() const { return tope_; }
  void setTope(int nuevotope) { tope_ = nuevotope; }

  // Typed reads of one cell (see the header comment).
  Decimal getDecimal(int fila, int columna = 1) const;
  long long getInt(int fila, int columna = 1) const;
  std::string getText(int fila, int columna = 1) const;
  Date getDate(int fila, int columna = 1) const;
  DateTime getDateTime(int fila, int columna = 1) const;
  bool getBool(int fila, int columna = 1) const;

 protected:
  ArrayCore(int filas, int columnas, bool prefixFind, bool composedReport);

  const Value& getCell(int fila, int columna) const;
  void setCell(int fila, int columna, Value valor);
  void assignRow(int fila, const std::vector<Value>& valores);
  void addToCell(int fila, int columna, const Value& valor);
  int findRow(const Value& valor, int columna, std::optional<int> tope) const;
  void sortRows(int columna, std::optional<int> filas, int orden);
  void copyRow(int orig, int dest);
  void insertColumn(int indcol);
  void deleteColumn(int indcol);
  void copyFrom(const NativeTable& nativo);
  void growTo(int fila);
  std::string dumpText() const;
  [[noreturn]] void fail(const std::string& message, std::optional<int> fila,
                         std::optional<int> columna) const;

  Value& at(int fila, int columna) { return cells_[static_cast<size_t>((fila - 1) * columns_ + (columna - 1))]; }
  const Value& at(int fila, int columna) const {
    return cells_[static_cast<size_t>((fila - 1) * columns_ + (columna - 1))];
  }

  std::vector<Value> cells_;  // rows_ x columns_, row by row
  int rows_ = 1;
  int columns_ = 1;
  int tope_ = 0;
  bool prefixFind_ = false;
  bool composedReport_ = true;
};

}  // namespace detail

// The array object.
class array : public detail::ArrayCore {
 public:
  // Init: filas rows of room by columnas columns (0 gives 1), every cell
  // false, tope 0.
  explicit array(int filas = 1, int columnas = 1);

  const Value& get(int fila, int columna = 0) const;
  bool set(int fila, int columna, Value valor);
  bool assign(int fila, const std::vector<Value>& valores);  // up to 19 values
  bool addto(int fila, int columna, const Value& valor);
  // The first row 1..tope (or 1..the count given) whose cell equals valor.
  int find(const Value& valor, int columna = 0, std::optional<int> tope = std::nullopt) const;
  bool sort(int columna = 0, std::optional<int> filas = std::nullopt, int orden = 0);
  bool cprow(int orig, int dest);
  bool inscol(int indcol);
  bool delcol(int indcol);
  bool copy(const NativeTable& arraynativo);
  array clone() const;
  std::string dump() const;
  void checksize(int fila) { growTo(fila); }
  // Raises the composed error report of a failure in a call with that row
  // and column.
  [[noreturn]] void Error(const std::string& mensaje, std::optional<int> fila = std::nullopt,
                          std::optional<int> columna = std::nullopt) const {
    fail(mensaje, fila, columna);
  }
};

// The pivot definitions' variant: prefix find, plain failures.
class naxarray : public detail::ArrayCore {
 public:
  explicit naxarray(int filas = 1, int columnas = 1);

  const Value& get(int fila, int columna = 0) const;
  bool set(int fila, int columna, Value valor);
  bool assign(int fila, const std::vector<Value>& valores);
  bool addTo(int fila, int columna, const Value& valor);
  int find(const Value& valor, int columna = 0, std::optional<int> tope = std::nullopt) const;
  bool sort(int columna = 0, std::optional<int> filas = std::nullopt, int orden = 0);
  bool cprow(int orig, int dest);
  bool insCol(int indcol);
  bool delCol(int indcol);
  bool copy(const NativeTable& arraynativo);
  void checkSize(int fila) { growTo(fila); }
};

// Kernel functions over the array object; each takes the object first.
array xarray(int filas = 0, int columnas = 0);
Value xget(const array& a, int fila, int columna = 0);
bool xset(array& a, int fila, int columna, Value valor);
// xassign(a, fila, v1, v2, ...): up to 19 values into columns 1..; the
// remaining columns up to 19 become false.
template <class... V>
bool xassign(array& a, int fila, const V&... valores) {
  static_assert(sizeof...(V) <= 19, "xassign writes at most 19 values");
  return a.assign(fila, std::vector<Value>{Value(valores)...});
}
bool xaddto(array& a, int fila, int columna, const Value& valor);
int xfind(const array& a, const Value& valor, int columna = 0, std::optional<int> tope = std::nullopt);
bool xsort(array& a, int columna = 0, std::optional<int> filas = std::nullopt, int orden = 0);
bool xatope(array& a, int nuevotope);
bool xcprow(array& a, int orig, int dest);
bool xinscol(array& a, int indcol);
bool xdelcol(array& a, int indcol);
bool xcopy(array& a, const NativeTable& arraynativo);
array xclone(const array& a);

}  // namespace nax
