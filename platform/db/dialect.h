// The little SQL translation the engines need: "?" parameters become $n on
// PostgreSQL; "FOR UPDATE [OF columns]" becomes "FOR UPDATE NOWAIT" there
// and, on SQLite, a write lock taken before the read; in schema files a
// column's "COLLATE BINARY" (byte order) becomes the "C" collation there.
// And the one rule of char(n) values that both engines and the reads keep.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace nax::db {

enum class StatementKind {
  Read,   // a plain query
  Lock,   // a query that locks the rows it reads (FOR UPDATE)
  Write,  // insert, update, delete
  Other,  // schema and session statements
};

struct Translated {
  std::string sql;
  StatementKind kind = StatementKind::Read;
  int params = 0;
};

Translated translateSql(std::string_view sql, Engine engine);

// A schema statement as this engine runs it: "COLLATE BINARY", SQLite's
// byte-by-byte order, is PostgreSQL's "C" collation, whatever the server's
// own collation is. Everything else stays as written.
std::string translateDdl(std::string_view sql, Engine engine);

// SQLite keeps decimals as exact text (it has no decimal type): the
// statement's "+" and "-" become the layer's exact nax_add / nax_sub and
// SUM / TOTAL its exact nax_sum / nax_total, each answering text that
// compares as a number. Other engines' SQL is returned as it is.
std::string exactArithmetic(std::string_view sql);

// A CREATE TABLE as SQLite runs it: a DECIMAL(p,s) column becomes exact
// text compared as a number, refused when its integer part needs more than
// p-s digits and rounded to s places (half away from zero) by a trigger,
// as PostgreSQL's numeric(p,s) does; a CHAR(n) column refuses a value of
// more than n characters. Any other statement comes back as it is.
std::string sqliteDdl(std::string_view sql);

// A character of an SQL name (letters, digits, "_"), and a name in upper
// case, as the statements' words are compared.
bool identChar(char c);
std::string upper(std::string_view s);

}  // namespace nax::db
