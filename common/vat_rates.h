// VAT codes, their ledger accounts and their dated rates, loaded into tables
// that the caller owns as they stand at a date. The rate in force at a date
// is that of the code's IVAHIS row with the latest validity date on or
// before it.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::common {

// A caller-owned table of cells, indexed from 1 as the VAT loaders and their
// callers index it.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) {}

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  T& operator()(int r, int c) { return cells_[index(r, c)]; }
  const T& operator()(int r, int c) const { return cells_[index(r, c)]; }
  void fill(const T& v) { cells_.assign(cells_.size(), v); }
  // Grows to at least rows × cols, keeping what the cells hold.
  void ensure(int rows, int cols) {
    if (rows <= rows_ && cols <= cols_) return;
    Grid g(std::max(rows, rows_), std::max(cols, cols_));
    for (int r = 1; r <= rows_; ++r)
      for (int c = 1; c <= cols_; ++c) g(r, c) = (*this)(r, c);
    *this = std::move(g);
  }

 private:
  size_t index(int r, int c) const {
    if (r < 1 || r > rows_ || c < 1 || c > cols_)
      throw std::out_of_range("cell (" + std::to_string(r) + ", " + std::to_string(c) + ") of a " +
                              std::to_string(rows_) + " x " + std::to_string(cols_) + " table");
    return static_cast<size_t>((r - 1) * cols_ + (c - 1));
  }
  int rows_ = 0, cols_ = 0;
  std::vector<T> cells_;
};

using DecimalGrid = Grid<Decimal>;
using TextGrid = Grid<std::string>;

// The VAT category of a short description: its first five characters, blanks
// around them removed, compared exactly: "BASIC", "MINIM", "EXENT", or ""
// for none.
std::string vatCategory(const std::string& shortDescription);

// Rows of the VAT table of PCargar, and of the rate list of PCargar2.
inline constexpr int kVatBasicRow = 1, kVatMinimumRow = 2, kVatExemptRow = 3;
inline constexpr int kVatListRows = 23, kVatListCols = 10, kVatTextCols = 8;
inline constexpr int kVatListLastCode = 20;
inline constexpr int kVatListBasicRow = 21, kVatListMinimumRow = 23;

// The three legal rates: row 1 basic, 2 minimum, 3 exempt; column 1 the
// code, column 2 its IvaPor in force at the date. A row keeps what the
// caller put in it when no code of its category has a rate in force; when
// several codes share a category the last in code order with a rate
// decides. The table grows to 3 × 2 when it is smaller. Esc stops the
// reading; the rows written so far stay.
void PCargar(DecimalGrid& vatTable, const Date& date);

// The rate list of codes 1 to 20 (23 × 10, cleared first): in the row of
// each code, column 1 IvaPor, 9 IvaPct1 and 10 IvaPct2 in force at the date,
// 4 the sales VAT account ("IV"), 5 the purchase VAT account ("IC"); row 21
// column 10 the basic code's IvaPct2, row 23 column 10 the minimum code's.
// The second table (23 × 8) is set to empty texts.
void PCargar2(DecimalGrid& rateList, TextGrid& texts, const Date& date);

}  // namespace nax::common
