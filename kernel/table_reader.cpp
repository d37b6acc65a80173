// Column names come from the engine's own catalogue: the data layer hands
// rows by position, and the browse window shows names over them.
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
  // The names, in the table's order.
  std::string lowerName;
  for (char c : table) lowerName += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto& names = conn.engine() == db::Engine::SQLite
                    ? conn.stmt("xbrowse:columns", "SELECT name FROM pragma_table_info(?)")
                    : conn.stmt("xbrowse:columns",
                                "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                "AND table_name = ? ORDER BY ordinal_position");
  for (int n = names.tryExec(conn.engine() == db::Engine::SQLite ? table : lowerName); n == db::kOk; n = names.next())
    out.columns.push_back(names.s(0));
  int width = st.columns();
  while (static_cast<int>(out.columns.size()) < width) out.columns.push_back(std::to_string(out.columns.size() + 1));
  return true;
}

}  // namespace nax
