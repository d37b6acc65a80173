// A whole table of the database read for the browse window and the template
// editor's field dictionary. The table's name comes from a caller, never
// from a user, and must still be a plain name: letters, digits and "_",
// starting with a letter, so it can only ever name a table.
#pragma once

#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax {

struct TableRows {
  std::vector<std::string> columns;           // the column names, in table order
  std::vector<std::vector<std::string>> rows; // each cell as text, trailing blanks removed
};

bool validTableName(const std::string& name);
// Every row of the table, ordered by `orderBy` (a column name, or "" for
// none). False when a name is not plain or the table cannot be read; shows
// nothing.
bool readTable(const std::string& table, const std::string& orderBy, TableRows& out);

}  // namespace nax
