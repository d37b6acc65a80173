// The retention instalment list: one row per open instalment of a member's
// open debit documents, 17 columns, handed from object to object with its
// row count. Only rows 1 to the count carry meaning; the pending amount of a
// row is its amount less what is paid of it.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "terminal/venc_tipo.h"

namespace nax::retention {

// Columns of the list.
namespace col {
inline constexpr int DocNumber = 1;     // DocuNro
inline constexpr int Profile = 2;       // VencPlazCo
inline constexpr int Amount = 3;        // DocuMonto
inline constexpr int Paid = 4;          // DocuPagado, raised as payments are applied
inline constexpr int DocType = 5;       // DocuTip
inline constexpr int Currency = 6;      // DocuMoneda
inline constexpr int InstType = 7;      // VencTipo
inline constexpr int IssueDate = 8;     // DocuFchEmi
inline constexpr int DueDate = 9;       // DocuFchVto; the sort key
inline constexpr int AffType = 10;      // DocuAfcTip
inline constexpr int AffNumber = 11;    // DocuAfcNro
inline constexpr int Reference = 12;    // reference text, written by the report
inline constexpr int ToRetain = 13;     // amount to retain, late interest included
inline constexpr int AsoType = 14;      // DocuAsoTip
inline constexpr int AsoNumber = 15;    // DocuAsoNro
inline constexpr int FolderType = 16;   // CarpTipo
inline constexpr int FolderNumber = 17; // CarpNro
}  // namespace col

inline constexpr int kListColumns = 17;
inline constexpr int kListRows = 100;

// A new, empty list with room for 100 rows.
inline array newInstalmentList() { return xarray(kListRows, kListColumns); }

// Empties a row in place: texts to "", dates to the empty date, numbers to
// 0, each cell keeping its kind (a document whose rows are all paid leaves
// the list so).
inline void clearListRow(array& list, int row) {
  for (int c = 1; c <= kListColumns; ++c) {
    const Value& v = list.get(row, c);
    if (v.isText()) xset(list, row, c, std::string());
    else if (v.isDate()) xset(list, row, c, Date());
    else if (v.isNumber()) xset(list, row, c, 0);
  }
}

// Column 3 less column 4 of a row.
inline Decimal pendingOf(const array& list, int row) {
  return list.getDecimal(row, col::Amount) - list.getDecimal(row, col::Paid);
}

// The instalment type of every row is read through the one VencTipo of the
// member accounts.
using terminal::matchesClosingPattern;
using terminal::VencTipo;

}  // namespace nax::retention
