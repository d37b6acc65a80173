#include "platform/db/column_size.h"

#include <cctype>
#include <cstdio>
#include <exception>

#include "platform/db/connection.h"

namespace nax::db {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// SQLite keeps an amount as exact text under a check named after the
// column and its declared type ("CDocuCanti DECIMAL(11,3)"); the table's
// stored definition, with the columns added later, holds that name.
std::optional<DecimalSize> sqliteSize(Connection& conn, const std::string& table, const std::string& column) {
  auto& q = conn.stmt("db:decimalSize/sqlite",
                      "SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)");
  if (q.tryExec(table) != kOk) return std::nullopt;
  const std::string ddl = lower(q.text(0));
  q.close();
  const std::string mark = "\"" + lower(column) + " decimal(";
  const size_t at = ddl.find(mark);
  if (at == std::string::npos) return std::nullopt;
  DecimalSize size;
  char close = 0;
  if (std::sscanf(ddl.c_str() + at + mark.size(), "%d,%d%c", &size.precision, &size.scale, &close) != 3 ||
      close != ')')
    return std::nullopt;
  return size;
}

std::optional<DecimalSize> postgresSize(Connection& conn, const std::string& table, const std::string& column) {
  auto& q = conn.stmt("db:decimalSize/postgresql",
                      "SELECT numeric_precision, numeric_scale FROM information_schema.columns "
                      "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ? "
                      "AND data_type = 'numeric' AND numeric_precision IS NOT NULL");
  if (q.tryExec(lower(table), lower(column)) != kOk) return std::nullopt;
  DecimalSize size{q.num(0), q.num(1)};
  q.close();
  return size;
}

}  // namespace

bool fitsDigits(const Decimal& v, int integerDigits, int scale) {
  const Decimal kept = scale >= 0 ? v.round(scale) : v;
  Decimal bound(1);
  for (int i = 0; i < integerDigits; ++i) bound *= Decimal(10);
  return kept.abs() < bound;
}

std::optional<DecimalSize> decimalSizeOf(Connection& conn, const std::string& table, const std::string& column) {
  try {
    return conn.engine() == Engine::SQLite ? sqliteSize(conn, table, column) : postgresSize(conn, table, column);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace nax::db
