// Multi-row statements: a document's rows written or read in few
// statements, each one's parameters well within what either engine binds
// (SQLite's 32,766 host parameters, PostgreSQL's 65,535).
#pragma once

#include <cstddef>
#include <string>

namespace nax::db {

// Rows of one multi-row statement at most.
constexpr std::size_t kRowsPerStatement = 128;

// `part` written `n` times with `joint` between: "(?, ?)" rows of a VALUES
// list, "?" of an IN list, "WHEN ? THEN ?" of a CASE.
inline std::string repeated(const char* part, std::size_t n, const char* joint) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += joint;
    s += part;
  }
  return s;
}

}  // namespace nax::db
