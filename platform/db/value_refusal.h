// A value a reader refuses (a number that does not fit an int, a text or
// "NaN" where a number belongs) named the way a person can mend it: the
// table, the row's key and the field, with the value as stored.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nax::db {

class Connection;
struct ValueRefusalSite;

// Raised by the statement's readers; what() keeps the technician's account
// (the statement and column), text() is the box's.
class ValueRefused : public std::out_of_range {
 public:
  ValueRefused(const std::string& what, std::string table, std::string key, std::string field, std::string value,
               std::string reason);

  const std::string& table() const { return table_; }
  const std::string& key() const { return key_; }    // "Nro_deudor = 1001"; "" when unknown
  const std::string& field() const { return field_; }
  const std::string& value() const { return value_; }
  // "El registro de DEUDOR con Nro_deudor = 1001 guarda en HabiCod
  // '3000000000', que no cabe en un número entero. ..."
  std::string text() const;

 private:
  std::string table_, key_, field_, value_, reason_;
};

// The pieces of a query's text the refusal names, found without the
// engine: the column of each item of the select list with the table it
// comes from, and the columns that the WHERE clause sets equal to a
// parameter, with the parameter's position, or to a literal (a number or a
// quoted text), with the literal.
struct QueryColumns {
  struct Item {
    std::string column;  // "HabiCod"; the item as written when it is no column
    std::string table;   // "DEUDOR"; "" when it cannot be told
  };
  std::vector<Item> items;
  struct Bound {
    static constexpr std::size_t kLiteral = static_cast<std::size_t>(-1);
    std::string column;
    std::size_t parameter = 0;  // kLiteral: set equal to `literal`
    std::string literal;        // a number's digits, a text without its quotes
  };
  std::vector<Bound> where;
};
QueryColumns queryColumns(std::string_view sql);

// The primary key columns of `table` as the engine declares them, in key
// order; none when they cannot be read.
std::vector<std::string> primaryKeyOf(Connection& conn, const std::string& table);

}  // namespace nax::db
