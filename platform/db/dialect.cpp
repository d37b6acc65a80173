#include "platform/db/dialect.h"

#include <cctype>
#include <vector>

namespace nax::db {
namespace {

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

struct Token {
  enum Kind { Word, Param, Other } kind;
  std::string_view text;
};

// Splits SQL into words, "?" parameters and everything else (quoted
// literals, comments, punctuation and blanks stay as they are).
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    size_t start = i;
    if (c == '\'' || c == '"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == c) {
          if (i + 1 < s.size() && s[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      out.push_back({Token::Other, s.substr(start, i - start)});
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
      out.push_back({Token::Other, s.substr(start, i - start)});
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
      out.push_back({Token::Other, s.substr(start, i - start)});
    } else if (c == '?') {
      ++i;
      out.push_back({Token::Param, s.substr(start, 1)});
    } else if (identChar(c)) {
      while (i < s.size() && identChar(s[i])) ++i;
      out.push_back({Token::Word, s.substr(start, i - start)});
    } else {
      ++i;
      out.push_back({Token::Other, s.substr(start, 1)});
    }
  }
  return out;
}

bool blank(const Token& t) {
  return t.kind == Token::Other && !t.text.empty() &&
         std::isspace(static_cast<unsigned char>(t.text[0]));
}

}  // namespace

Translated translateSql(std::string_view sql, Engine engine) {
  Translated r;
  std::vector<Token> toks = tokenize(sql);

  // The statement's kind from its first word.
  std::string first;
  for (const auto& t : toks)
    if (t.kind == Token::Word) {
      first = upper(t.text);
      break;
    }
  if (first == "SELECT" || first == "WITH" || first == "VALUES")
    r.kind = StatementKind::Read;
  else if (first == "INSERT" || first == "UPDATE" || first == "DELETE")
    r.kind = StatementKind::Write;
  else
    r.kind = StatementKind::Other;

  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.kind == Token::Param) {
      ++n;
      if (engine == Engine::PostgreSQL)
        out += "$" + std::to_string(n);
      else
        out += "?";
      continue;
    }
    if (t.kind == Token::Word && upper(t.text) == "FOR") {
      // FOR [blanks] UPDATE [blanks OF col {, col}]
      size_t j = i + 1;
      while (j < toks.size() && blank(toks[j])) ++j;
      if (j < toks.size() && toks[j].kind == Token::Word && upper(toks[j].text) == "UPDATE") {
        r.kind = StatementKind::Lock;
        size_t end = j + 1;
        size_t k = end;
        while (k < toks.size() && blank(toks[k])) ++k;
        if (k < toks.size() && toks[k].kind == Token::Word && upper(toks[k].text) == "OF") {
          ++k;
          // column list
          while (true) {
            while (k < toks.size() && blank(toks[k])) ++k;
            if (k < toks.size() && toks[k].kind == Token::Word) ++k;
            size_t m = k;
            while (m < toks.size() && blank(toks[m])) ++m;
            if (m < toks.size() && toks[m].text == ",") {
              k = m + 1;
              continue;
            }
            break;
          }
          end = k;
        }
        if (engine == Engine::PostgreSQL) out += "FOR UPDATE NOWAIT";
        // SQLite: the lock is the write transaction taken before the read.
        while (engine == Engine::SQLite && !out.empty() &&
               std::isspace(static_cast<unsigned char>(out.back())))
          out.pop_back();
        i = end - 1;
        continue;
      }
    }
    out += t.text;
  }
  r.sql = std::move(out);
  r.params = n;
  return r;
}

std::string translateDdl(std::string_view sql, Engine engine) {
  if (engine != Engine::PostgreSQL) return std::string(sql);
  std::vector<Token> toks = tokenize(sql);
  std::string out;
  out.reserve(sql.size() + 4);
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.kind == Token::Word && upper(t.text) == "COLLATE") {
      size_t j = i + 1;
      while (j < toks.size() && blank(toks[j])) ++j;
      if (j < toks.size() && toks[j].kind == Token::Word && upper(toks[j].text) == "BINARY") {
        out += "COLLATE \"C\"";
        i = j;
        continue;
      }
    }
    out += t.text;
  }
  return out;
}

}  // namespace nax::db
