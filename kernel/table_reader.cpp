// A whole table read for the browse window and the template tools, with
// the column names the engine reports over its rows.
#include "kernel/table_reader.h"

#include <cctype>

#include "platform/db/connection.h"

namespace nax {

bool validTableName(const std::string& name) {
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

bool readTable(const std::string& table, const std::string& orderBy, TableRows& out) {
  out = TableRows();
  if (!validTableName(table) || (!orderBy.empty() && !validTableName(orderBy))) return false;
  db::Connection& conn = db::Default();
  std::string sql = "SELECT * FROM " + table + (orderBy.empty() ? "" : " ORDER BY " + orderBy);
  auto& st = conn.stmt("xbrowse:" + table + ":" + orderBy, sql);
  int rc = st.tryExec();
  if (rc != db::kOk && rc != db::kNoMoreRows) return false;
  for (; rc == db::kOk; rc = st.next()) {
    std::vector<std::string> row;
    for (int c = 0; c < st.columns(); ++c) row.push_back(st.isNull(c) ? "" : st.s(c));
    out.rows.push_back(std::move(row));
  }
  for (int c = 0; c < st.columns(); ++c) {
    std::string name = st.columnName(c);
    out.columns.push_back(name.empty() ? std::to_string(c + 1) : name);
  }
  return true;
}

}  // namespace nax
