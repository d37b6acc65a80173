// The refusal's names: the select list and the tables of a query read from
// its text, and the table's key asked of the engine, only once a value has
// been refused.
#include "platform/db/value_refusal.h"

#include <cctype>
#include <map>

#include "platform/db/connection.h"

namespace nax::db {

// Words the message for a refused value and finds the names it uses. queryColumns cuts the SQL
// into tokens, reads the select list and then the tables with one moving cursor, and starts again
// from the first token for the WHERE clause so that parameters are counted over the whole text.
// Each token carries its parenthesis depth, and names are taken at depth 0, which keeps subqueries
// out. primaryKeyOf is the part that needs a connection, and it answers a failure with an empty
// list.
ValueRefused::ValueRefused(const std::string& what, std::string table, std::string key, std::string field,
                           std::string value, std::string reason)
    : std::out_of_range(what), table_(std::move(table)), key_(std::move(key)), field_(std::move(field)),
      value_(std::move(value)), reason_(std::move(reason)) {}

std::string ValueRefused::text() const {
  // Unknown names still give a whole sentence: no table reads "El registro de la base de datos",
  // and no key drops the "con" part.
  std::string row = "El registro de " + (table_.empty() ? std::string("la base de datos") : table_);
  if (!key_.empty()) row += " con " + key_;
  return row + " guarda en " + field_ + " '" + value_ + "', que " + reason_ +
         ". No se puede mostrar ni usar ese registro: corrija el valor de " + field_ + ".";
}

namespace {

bool word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The query's text cut into words, symbols and quoted texts, each with its
// depth of parentheses.
struct Token {
  std::string text;
  int depth = 0;
  bool name = false;  // a word (name, keyword, number)
};

std::vector<Token> tokens(std::string_view sql) {
  std::vector<Token> out;
  int depth = 0;
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '\'' || c == '"') {
      std::size_t j = i + 1;
      while (j < sql.size() && sql[j] != c) ++j;
      // A ? inside quotes stays within this token, so it is not counted as a parameter. With no
      // closing quote, substr stops at the end of the text.
      out.push_back({std::string(sql.substr(i, j + 1 - i)), depth, false});
      i = j + 1;
    } else if (word(c)) {
      std::size_t j = i;
      while (j < sql.size() && word(sql[j])) ++j;
      out.push_back({std::string(sql.substr(i, j - i)), depth, true});
      i = j;
    } else {
      // Lowered before the push for ")" and raised after it for "(", so both parentheses carry the
      // outer depth and only what is between them is deeper.
      if (c == ')') --depth;
      out.push_back({std::string(1, c), depth, false});
      if (c == '(') ++depth;
      ++i;
    }
  }
  return out;
}

// Quoted tokens have name false, so a literal 'FROM' cannot end a clause.
bool keyword(const Token& t, const char* k) { return t.name && upper(t.text) == k; }

bool clauseEnd(const Token& t) {
  for (const char* k : {"WHERE", "GROUP", "ORDER", "LIMIT", "FOR", "UNION", "HAVING", "OFFSET"})
    if (keyword(t, k)) return true;
  return false;
}

bool joinWord(const Token& t) {
  for (const char* k : {"JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "ON", "AS", "USING", "NATURAL"})
    if (keyword(t, k)) return true;
  return false;
}

}  // namespace

QueryColumns queryColumns(std::string_view sql) {
  QueryColumns q;
  const std::vector<Token> t = tokens(sql);
  std::size_t at = 0;
  while (at < t.size() && !(t[at].depth == 0 && keyword(t[at], "SELECT"))) ++at;
  if (at == t.size()) return q;
  ++at;
  if (at < t.size() && keyword(t[at], "DISTINCT")) ++at;

  // The select list: items split at the commas outside parentheses.
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::size_t begin = at;
  for (; at < t.size(); ++at) {
    if (t[at].depth != 0) continue;
    if (keyword(t[at], "FROM")) break;
    if (t[at].text == ",") items.push_back({begin, at}), begin = at + 1;
  }
  // The last item has no comma after it; it ends at FROM or at the end of the text.
  items.push_back({begin, at});

  // The tables after FROM, each with its alias.
  std::map<std::string, std::string> alias;
  std::vector<std::string> tables;
  for (bool expectTable = true; at < t.size() && !(t[at].depth == 0 && clauseEnd(t[at])); ++at) {
    const Token& k = t[at];
    if (k.depth != 0) continue;
    if (keyword(k, "FROM") || keyword(k, "JOIN") || k.text == ",") {
      expectTable = true;
      continue;
    }
    // After one table, names are passed over until the next JOIN or comma, which keeps the columns
    // of an ON condition out of the list. "FROM DEUDOR D LEFT JOIN HABILI AS H ON H.HabiCod =
    // D.HabiCod, PLAIN" gives DEUDOR, HABILI and PLAIN.
    if (expectTable && k.name && !joinWord(k)) {
      const std::string table = upper(k.text);
      tables.push_back(table);
      // A table also answers to its own name, so "DEUDOR.Cod" resolves as "D.Cod" does.
      alias[table] = table;
      std::size_t n = at + 1;
      if (n < t.size() && keyword(t[n], "AS")) ++n;
      if (n < t.size() && t[n].depth == 0 && t[n].name && !joinWord(t[n]) && !clauseEnd(t[n])) {
        alias[upper(t[n].text)] = table;
        at = n;
      }
      expectTable = false;
    }
  }
  // A column without its table's name comes from the one table read.
  const std::string only = tables.size() == 1 ? tables[0] : "";

  for (const auto& [from, to] : items) {
    QueryColumns::Item item;
    std::size_t end = to;
    // "expression AS name" names the expression.
    for (std::size_t k = from; k < to; ++k)
      if (t[k].depth == 0 && keyword(t[k], "AS")) end = k;
    // A qualified column is three tokens, as in "D", ".", "Nro_deudor". An alias that is not found
    // leaves the table empty.
    const std::size_t n = end - from;
    if (n == 1 && t[from].name) {
      item.column = t[from].text;
      item.table = only;
    } else if (n == 3 && t[from].name && t[from + 1].text == "." && t[from + 2].name) {
      item.column = t[from + 2].text;
      auto a = alias.find(upper(t[from].text));
      if (a != alias.end()) item.table = a->second;
    } else {
      // Put back together with a space only between two words: "COUNT(*)" stays as it is, while "a
      // + b" becomes "a+b".
      for (std::size_t k = from; k < end; ++k) item.column += (k > from && t[k].name && t[k - 1].name ? " " : "") + t[k].text;
    }
    q.items.push_back(std::move(item));
  }

  // "column = ?" in the WHERE clause, by the parameter's position, and
  // "column = 10", "column = 'A'" with the literal.
  std::size_t parameter = 0;
  bool inWhere = false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].depth == 0 && keyword(t[k], "WHERE")) inWhere = true;
    else if (t[k].depth == 0 && clauseEnd(t[k])) inWhere = false;
    // Symbols are single-character tokens, so "<>" ends in ">" and fails the "=" test, and "<="
    // has "<" where the column name should be. For "D.Ruc_deudor = ?" the column kept is
    // "Ruc_deudor", without its alias.
    const bool equal = inWhere && t[k].depth == 0 && k >= 2 && t[k - 1].text == "=" && t[k - 2].name;
    if (t[k].text != "?") {
      const std::string& v = t[k].text;
      const bool number = t[k].name && std::isdigit(static_cast<unsigned char>(v[0]));
      const bool quoted = v.size() >= 2 && v.front() == '\'' && v.back() == '\'';
      // A literal ends its comparison: "Cod = 1" but not "Cod = 1 + ?".
      const bool alone = k + 1 >= t.size() || t[k + 1].name || t[k + 1].text == ")" || t[k + 1].text == ";";
      if (equal && alone && (number || quoted))
        q.where.push_back({t[k - 2].text, QueryColumns::Bound::kLiteral, quoted ? v.substr(1, v.size() - 2) : v});
      continue;
    }
    if (equal) q.where.push_back({t[k - 2].text, parameter, ""});
    // Counts from 0 and includes each ? that is not recorded. With one ? in a select-list
    // subquery, then "Ruc_deudor = ?", "CateTip <> ?" and "HabiCod = ?", the recorded positions
    // are 1 and 3.
    ++parameter;
  }
  return q;
}

std::vector<std::string> primaryKeyOf(Connection& conn, const std::string& table) {
  std::vector<std::string> key;
  if (table.empty()) return key;
  try {
    const bool sqlite = conn.engine() == Engine::SQLite;
    // Each engine's query has its own id because a connection refuses a second text for the same
    // id.
    auto& q = sqlite ? conn.stmt("db:primaryKey/sqlite",
                                 "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk")
                     : conn.stmt("db:primaryKey/postgresql",
                                 "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                 "AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = to_regclass(?) "
                                 "ORDER BY a.attnum");
    std::string name = table;
    // queryColumns gives table names in upper case, while PostgreSQL stores unquoted names in
    // lower case.
    if (!sqlite)
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int rc = q.exec(name); rc == kOk; rc = q.next()) key.push_back(q.s(0));
    q.close();
  } catch (const std::exception&) {
    // Drops columns read before the failure, so a caller gets no key rather than part of one.
    key.clear();
  }
  return key;
}

}  // namespace nax::db
