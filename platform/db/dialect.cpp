/*
 * Rewrites SQL text for the engine that runs it, working on tokens and not on a full grammar.
 * tokenize() cuts a statement into pieces that, joined again, give the same text, so what a
 * rewrite does not recognise is copied through. translateSql() finds the statement's kind, numbers
 * its parameters and settles row locks; for SQLite it then passes queries and writes to
 * exactArithmetic(), where exactLevel() goes down through the parentheses, foldUnits() splits a
 * level at keywords and punctuation, and foldRegion() nests the sums. Schema statements take
 * sqliteDdl() or translateDdl() instead. Nothing is kept between calls but constant word sets.
 */
#include "platform/db/dialect.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace nax::db {

// The cast matters: isalnum() on a negative char, as a byte above 127 can be, is undefined.
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

namespace {

// The text is a view into the SQL that was tokenized, so that string must outlive its tokens.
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
    // A quoted literal or name is one token, quotes included, so a "?", a comma or a keyword
    // inside it is never rewritten. One left open runs to the end of the input.
    if (c == '\'' || c == '"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == c) {
          // A doubled quote is a quote character inside the literal: 'it''s' stays a single token.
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
      // Numbers are words as well: 1.5 comes out as "1", "." and "5", which exactLevel() holds
      // together by treating the "." as a joiner.
      out.push_back({Token::Word, s.substr(start, i - start)});
    } else {
      ++i;
      // One character per token, blanks included, so "<=" arrives as "<" and "=" and foldUnits()
      // has to put it together again.
      out.push_back({Token::Other, s.substr(start, 1)});
    }
  }
  return out;
}

// Looking at the first character is enough, because tokenize() gives each blank a token of its
// own. Comments do not count here; blankOrComment() takes both.
bool blank(const Token& t) {
  return t.kind == Token::Other && !t.text.empty() &&
         std::isspace(static_cast<unsigned char>(t.text[0]));
}

bool blankOrComment(const Token& t) {
  if (t.kind != Token::Other || t.text.empty()) return false;
  return std::isspace(static_cast<unsigned char>(t.text[0])) || t.text.rfind("--", 0) == 0 ||
         t.text.rfind("/*", 0) == 0;
}

// Words that end an operand of "+" or "-": what comes after them is another
// expression.
const std::set<std::string>& boundaryWords() {
  // Kept in upper case: look a word up through upper(), or a lower-case keyword passes for an
  // operand.
  static const std::set<std::string> words{
      "SELECT", "FROM",  "WHERE",  "AND",       "OR",     "NOT",    "SET",     "ON",       "BY",     "HAVING",
      "GROUP",  "ORDER", "WHEN",   "THEN",      "ELSE",   "END",    "CASE",    "BETWEEN",  "IN",     "IS",
      "LIKE",   "GLOB",  "AS",     "VALUES",    "LIMIT",  "OFFSET", "UNION",   "ALL",      "DISTINCT", "JOIN",
      "LEFT",   "RIGHT", "INNER",  "OUTER",     "CROSS",  "INTO",   "UPDATE",  "DELETE",   "INSERT", "RETURNING",
      "ESCAPE", "EXISTS", "ASC",   "DESC",      "USING",  "WITH",   "EXCEPT",  "INTERSECT", "COLLATE", "FOR",
      "NOWAIT", "DEFAULT", "NULLS", "OVER",     "PARTITION"};
  return words;
}

// Joiners (* / % .) bind tighter than + and -, so they stay within a term: in "a * b - c" the
// first term is "a * b". A Boundary ends the expression, and blanks are kept so that the spacing
// survives.
struct Unit {
  enum Kind { Blank, Operand, Plus, Minus, Joiner, Boundary } kind;
  std::string text;
  bool exact = false;  // an exact function's result (SUM, TOTAL)
};

// The outer parentheses let the result stand as one operand in a larger expression, and the
// collation makes the text compare as a number. exactLevel() later recognises such results by the
// "nax_" in them.
std::string exact(const char* fn, const std::string& inner) {
  return "(" + std::string(fn) + "(" + inner + ") COLLATE NAXDEC)";
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

struct Folded {
  std::string text;
  bool exact = false;  // holds an exact function's result
};

// One stretch between boundaries: "a + b - c" becomes
// nax_sub(nax_add(a, b), c); a leading sign stays the operand's own.
Folded foldRegion(const std::vector<Unit>& units) {
  // A first pass looks for a sign with an operand before it. Without one there is nothing to
  // compute, and the stretch goes back exactly as written, blanks included.
  bool binary = false, holdsExact = false;
  bool afterOperand = false;
  for (const Unit& u : units) {
    holdsExact = holdsExact || u.exact;
    if (u.kind == Unit::Blank) continue;
    // A sign after an operand is an operator; at the start, or after another sign or a joiner, it
    // belongs to the value: "-a" and "a * -b" hold no subtraction.
    if ((u.kind == Unit::Plus || u.kind == Unit::Minus) && afterOperand) binary = true;
    afterOperand = u.kind == Unit::Operand;
  }
  std::string plain;
  for (const Unit& u : units) plain += u.text;
  if (!binary) return {plain, holdsExact};

  // Blanks at both ends are set aside and put back around the result, so the new call does not run
  // into the keyword next to it.
  size_t lead = 0;
  while (lead < units.size() && units[lead].kind == Unit::Blank) ++lead;
  size_t tail = units.size();
  while (tail > lead && units[tail - 1].kind == Unit::Blank) --tail;
  std::string out;
  for (size_t i = 0; i < lead; ++i) out += units[i].text;

  std::string acc, term;
  const char* pending = nullptr;
  afterOperand = false;
  // Ends a term. The first becomes the accumulator, and each later one wraps it in the call its
  // sign asked for, which keeps the left-to-right order. For "a + b - c" the accumulator is a,
  // then nax_add(a, b), then nax_sub of that and c, each with its collation.
  auto close = [&] {
    if (!pending)
      acc = trimmed(term);
    else
      acc = exact(pending, acc + ", " + trimmed(term));
    term.clear();
  };
  for (size_t i = lead; i < tail; ++i) {
    const Unit& u = units[i];
    if ((u.kind == Unit::Plus || u.kind == Unit::Minus) && afterOperand) {
      close();
      pending = u.kind == Unit::Plus ? "nax_add" : "nax_sub";
      // The next sign now belongs to the coming term: "a - -b" gives nax_sub(a, -b).
      afterOperand = false;
      continue;
    }
    term += u.text;
    if (u.kind != Unit::Blank) afterOperand = u.kind == Unit::Operand;
  }
  close();
  out += acc;
  for (size_t i = tail; i < units.size(); ++i) out += units[i].text;
  // Marked exact whatever the operands were, so that foldUnits() compares the result through
  // nax_cmp.
  return {out, true};
}

bool comparisonChar(const std::string& t) { return t == "<" || t == ">" || t == "=" || t == "!"; }

// The stretches between boundaries folded; a comparison with an exact
// result on either side becomes nax_cmp(a, b) <op> 0, so that an amount
// computed as text compares as a number with a literal or an integer too.
// The "=" of an UPDATE's SET list assigns and is left alone.
std::string foldUnits(const std::vector<Unit>& units) {
  // Pieces alternate: a region, a boundary, a region, and so on, with a region first and last.
  // Between two boundaries side by side the region is empty.
  struct Piece {
    bool region = false;
    Folded folded;   // a region
    std::string op;  // a boundary
  };
  std::vector<Piece> pieces;
  // Made in place: GCC 12 takes the strings of a moved brace-built Piece for
  // uninitialised.
  auto addRegion = [&](Folded f) {
    Piece& p = pieces.emplace_back();
    p.region = true;
    p.folded = std::move(f);
  };
  auto addBoundary = [&](const std::string& op) { pieces.emplace_back().op = op; };
  std::vector<Unit> region;
  for (const Unit& u : units) {
    if (u.kind == Unit::Boundary) {
      addRegion(foldRegion(region));
      region.clear();
      addBoundary(u.text);
    } else {
      region.push_back(u);
    }
  }
  addRegion(foldRegion(region));

  std::string out;
  // Holds for one level of parentheses. A subquery in a SET list is folded by a call of its own
  // that starts with false, so an "=" in its WHERE is a comparison again.
  bool inSet = false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (!p.region) {
      const std::string word = upper(p.op);
      if (word == "SET") inSet = true;
      if (word == "WHERE" || word == "FROM" || word == "RETURNING") inSet = false;
      out += p.op;
      continue;
    }
    // region (op-char, blank region)* op-char region
    size_t j = i + 1;
    std::string op;
    // Gathers an operator of several characters. For "a <= b" the pieces are "a ", "<", an empty
    // region, "=" and " b": the empty region is stepped over, op becomes "<=" and j ends on " b".
    while (j < pieces.size() && !pieces[j].region && comparisonChar(pieces[j].op)) {
      op += pieces[j].op;
      ++j;
      if (j < pieces.size() && pieces[j].region && trimmed(pieces[j].folded.text).empty() && j + 1 < pieces.size() &&
          !pieces[j + 1].region && comparisonChar(pieces[j + 1].op))
        ++j;
    }
    const bool comparison = !op.empty() && j < pieces.size() && pieces[j].region && !(inSet && op == "=");
    // One exact side is enough. "x + y > 10" becomes nax_cmp((nax_add(x, y) COLLATE NAXDEC), 10) >
    // 0, while a comparison of two plain columns stays as written.
    if (comparison && (p.folded.exact || pieces[j].folded.exact)) {
      const std::string& left = p.folded.text;
      const std::string& right = pieces[j].folded.text;
      const size_t lead = left.find_first_not_of(" \t\r\n");
      const size_t tail = right.find_last_not_of(" \t\r\n");
      // The blanks before the left side and after the right side stay outside the call; those
      // around the operator are dropped.
      out += left.substr(0, lead == std::string::npos ? left.size() : lead);
      out += "nax_cmp(" + trimmed(left) + ", " + trimmed(right) + ") " + op + " 0";
      out += tail == std::string::npos ? "" : right.substr(tail + 1);
      // The operator and the right side are written already, so the loop goes on with the boundary
      // after them.
      i = j;
      continue;
    }
    // The operator gathered above is dropped here, since its pieces are still ahead and will be
    // written in their own turns.
    out += p.folded.text;
  }
  return out;
}

// The tokens from `i` to the ")" that closes this level (or the end), with
// the arithmetic of every level made exact.
std::string exactLevel(const std::vector<Token>& toks, size_t& i, bool inParen) {
  // The position is shared with the nested calls: each one leaves it just past its ")", where the
  // caller carries on. The inner text comes back without its parentheses.
  std::vector<Unit> units;
  while (i < toks.size()) {
    const Token& t = toks[i];
    if (t.kind == Token::Other && t.text == "(") {
      ++i;
      std::string inner = exactLevel(toks, i, true);
      // SUM(...) and TOTAL(...): the exact aggregate of the same rows.
      size_t prev = units.size();
      while (prev > 0 && units[prev - 1].kind == Unit::Blank) --prev;
      // The operand before the "(" may be a function's name, with blanks or comments between them.
      // For SUM and TOTAL the name is taken off the list and the whole call becomes one exact
      // operand: "SUM(a)" turns into (nax_sum(a) COLLATE NAXDEC).
      if (prev > 0 && units[prev - 1].kind == Unit::Operand) {
        const std::string word = upper(units[prev - 1].text);
        if (word == "SUM" || word == "TOTAL") {
          units.resize(prev - 1);
          units.push_back({Unit::Operand, exact(word == "SUM" ? "nax_sum" : "nax_total", inner), true});
          continue;
        }
      }
      // Other parentheses, be they a call's arguments, a list or a subquery, count as one operand.
      // An exact result inside marks it exact too, so COALESCE(SUM(a), 0) > 5 also compares
      // through nax_cmp.
      units.push_back({Unit::Operand, "(" + inner + ")", inner.find("nax_") != std::string::npos});
      continue;
    }
    if (t.kind == Token::Other && t.text == ")") {
      ++i;
      if (inParen) break;
      // A ")" with no partner at the outermost level is kept as a boundary, so the text loses
      // nothing.
      units.push_back({Unit::Boundary, ")"});
      continue;
    }
    ++i;
    const std::string text(t.text);
    if (blankOrComment(t)) {
      units.push_back({Unit::Blank, text});
    } else if (t.kind == Token::Param) {
      units.push_back({Unit::Operand, text});
    } else if (t.kind == Token::Word) {
      units.push_back({boundaryWords().count(upper(t.text)) ? Unit::Boundary : Unit::Operand, text});
    } else if (text == "+") {
      units.push_back({Unit::Plus, text});
    } else if (text == "-") {
      units.push_back({Unit::Minus, text});
    } else if (text == "*" || text == "/" || text == "%" || text == ".") {
      units.push_back({Unit::Joiner, text});
    } else if (text[0] == '\'' || text[0] == '"') {
      units.push_back({Unit::Operand, text});
    } else {
      // Commas, semicolons, comparison signs and other punctuation end the expression, one
      // character at a time.
      units.push_back({Unit::Boundary, text});
    }
  }
  return foldUnits(units);
}

}  // namespace

std::string exactArithmetic(std::string_view sql) {
  std::vector<Token> toks = tokenize(sql);
  size_t i = 0;
  return exactLevel(toks, i, false);
}

namespace {

// A DECIMAL column whose extra places a trigger rounds away.
struct Rounded {
  std::string column;
  int scale;
};

// Skips blanks and comments. Anything else before the next word, such as a quoted name or a
// parenthesis, answers toks.size() for "not found". A start past the end comes back unchanged, so
// callers must test with >= and not with ==.
size_t nextWordOf(const std::vector<Token>& toks, size_t from) {
  while (from < toks.size() && toks[from].kind != Token::Word) {
    if (!blankOrComment(toks[from])) return toks.size();
    ++from;
  }
  return from;
}

// One column definition, tokens [i, end), as SQLite keeps it: a DECIMAL(p,s)
// becomes exact text compared as a number and refused when its integer
// part needs more than p-s digits (its extra places go to `rounded`); a
// CHAR(n) refuses a value of more than n characters. A table constraint
// comes back as it is.
void sqliteColumn(const std::vector<Token>& toks, size_t i, size_t end, std::string& out, std::vector<Rounded>& rounded) {
  // The search for the type can run past this definition, hence the tests against `end`. A column
  // with no type, or one whose name is in quotes, is copied as it is.
  size_t name = nextWordOf(toks, i);
  size_t type = name < end ? nextWordOf(toks, name + 1) : end;
  static const std::set<std::string> constraints{"CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK"};
  if (name >= end || type >= end || constraints.count(upper(toks[name].text))) {
    for (size_t j = i; j < end; ++j) out += toks[j].text;
    return;
  }
  const std::string column(toks[name].text);
  const std::string typeName = upper(toks[type].text);
  // The type's "(n)" or "(p,s)".
  std::vector<int> args;
  // `after` is the first token behind the type and its "(...)"; what follows there, such as NOT
  // NULL or DEFAULT, is copied at the end. DECIMAL(12,2) gives args 12 and 2.
  size_t after = type + 1;
  size_t g = after;
  while (g < end && blankOrComment(toks[g])) ++g;
  if (g < end && toks[g].text == "(") {
    size_t j = g + 1;
    for (; j < end && toks[j].text != ")"; ++j)
      if (toks[j].kind == Token::Word) args.push_back(std::atoi(std::string(toks[j].text).c_str()));
    after = j + 1;
  }
  for (size_t j = i; j < type; ++j) out += toks[j].text;
  if (typeName == "DECIMAL" || typeName == "NUMERIC") {
    out += "TEXT COLLATE NAXDEC";
    // A DECIMAL without a precision gets the exact text type but neither a check nor rounding.
    // With one number the scale is 0, so DECIMAL(10) keeps whole numbers.
    if (!args.empty()) {
      const int p = args[0], sc = args.size() > 1 ? args[1] : 0;
      const std::string declared = "DECIMAL(" + std::to_string(p) + "," + std::to_string(sc) + ")";
      // SQLite reports a failed CHECK by its constraint's name, so the name carries the column and
      // its declared type, as in "price DECIMAL(12,2)".
      out += " CONSTRAINT \"" + column + " " + declared + "\" CHECK (nax_decimal_fits(" + column + ", " +
             std::to_string(p) + ", " + std::to_string(sc) + "))";
      rounded.push_back({column, sc});
    }
  } else {
    for (size_t j = type; j < after && j < end; ++j) out += toks[j].text;
    if ((typeName == "CHAR" || typeName == "VARCHAR" || typeName == "CHARACTER") && args.size() == 1)
      out += " CONSTRAINT \"" + column + " CHAR(" + std::to_string(args[0]) + ")\" CHECK (length(" + column +
             ") <= " + std::to_string(args[0]) + ")";
  }
  for (size_t j = after; j < end; ++j) out += toks[j].text;
}

// The triggers that round a value with more places than its column keeps,
// as PostgreSQL rounds it: half away from zero. `name` tells the triggers
// of one statement from those of another on the same table.
void roundingTriggers(const std::string& table, const std::string& name, bool ifNotExists,
                      const std::vector<Rounded>& rounded, std::string& out) {
  // Without columns to round the statement is left untouched, its closing semicolon included.
  if (rounded.empty()) return;
  std::string when, set;
  for (const Rounded& r : rounded) {
    const std::string sc = std::to_string(r.scale);
    // One column with extra places is enough to fire the trigger, and its update then sets all the
    // listed columns. Rows with none skip the second write.
    when += std::string(when.empty() ? "" : " OR ") + "nax_decimal_excess(NEW." + r.column + ", " + sc + ")";
    set += std::string(set.empty() ? "" : ", ") + r.column + " = nax_decimal_round(" + r.column + ", " + sc + ")";
  }
  while (!out.empty() && (std::isspace(static_cast<unsigned char>(out.back())) || out.back() == ';')) out.pop_back();
  for (const char* event : {"INSERT", "UPDATE"}) {
    // Each trigger follows as a statement of its own, so the caller gets several statements in one
    // string. The row is found by rowid, so a table with such columns must have one. IF NOT EXISTS
    // is carried over from the table; without it, running the same schema again would fail on the
    // trigger's name.
    out += std::string(";\nCREATE TRIGGER ") + (ifNotExists ? "IF NOT EXISTS " : "") + "\"" + name + "_" + event +
           "\" AFTER " + event + " ON " + table + " WHEN " + when + " BEGIN UPDATE " + table + " SET " + set +
           " WHERE rowid = NEW.rowid; END";
  }
}

// ALTER TABLE t ADD [COLUMN] definition: the column as a CREATE TABLE
// keeps it, with triggers of its own for its extra places.
std::string sqliteAddColumn(const std::vector<Token>& toks, size_t k, std::string_view sql) {
  // `k` stands on ALTER. Each step that does not find the word it expects returns the statement as
  // written, so a RENAME or a DROP passes through.
  k = nextWordOf(toks, k + 1);
  if (k >= toks.size() || upper(toks[k].text) != "TABLE") return std::string(sql);
  const size_t tableAt = nextWordOf(toks, k + 1);
  if (tableAt >= toks.size()) return std::string(sql);
  const size_t add = nextWordOf(toks, tableAt + 1);
  if (add >= toks.size() || upper(toks[add].text) != "ADD") return std::string(sql);
  size_t def = nextWordOf(toks, add + 1);
  if (def < toks.size() && upper(toks[def].text) == "COLUMN") def = nextWordOf(toks, def + 1);
  if (def >= toks.size()) return std::string(sql);
  // Closing blanks, comments and semicolons are cut off, so that they do not become part of the
  // column's definition.
  size_t end = toks.size();
  while (end > def && (blankOrComment(toks[end - 1]) || toks[end - 1].text == ";")) --end;
  const std::string table(toks[tableAt].text);
  std::string out;
  for (size_t j = 0; j < def; ++j) out += toks[j].text;
  std::vector<Rounded> rounded;
  sqliteColumn(toks, def, end, out, rounded);
  // One definition adds at most one rounded column. Its name goes into the trigger's, as in
  // sales_round_price_INSERT, which keeps it apart from the sales_round_INSERT of the CREATE
  // TABLE.
  const std::string column = rounded.empty() ? std::string() : rounded.front().column;
  roundingTriggers(table, table + "_round_" + column, false, rounded, out);
  return out;
}

}  // namespace

std::string sqliteDdl(std::string_view sql) {
  std::vector<Token> toks = tokenize(sql);
  size_t k = nextWordOf(toks, 0);
  if (k < toks.size() && upper(toks[k].text) == "ALTER") return sqliteAddColumn(toks, k, sql);
  if (k >= toks.size() || upper(toks[k].text) != "CREATE") return std::string(sql);
  k = nextWordOf(toks, k + 1);
  if (k < toks.size() && (upper(toks[k].text) == "TEMP" || upper(toks[k].text) == "TEMPORARY"))
    k = nextWordOf(toks, k + 1);
  if (k >= toks.size() || upper(toks[k].text) != "TABLE") return std::string(sql);
  k = nextWordOf(toks, k + 1);
  bool ifNotExists = false;
  if (k < toks.size() && upper(toks[k].text) == "IF") {
    ifNotExists = true;
    // Three steps lead from IF over NOT and EXISTS to the table's name. In a statement cut short
    // they can end beyond the last token, which the next line brings back to the end.
    k = nextWordOf(toks, nextWordOf(toks, nextWordOf(toks, k + 1) + 1) + 1);  // IF NOT EXISTS name
    k = k < toks.size() ? k : toks.size();
  }
  if (k >= toks.size()) return std::string(sql);
  const std::string table(toks[k].text);
  size_t open = k + 1;
  while (open < toks.size() && toks[open].text != "(") ++open;
  // A CREATE TABLE with no "(" has no column list to rewrite.
  if (open >= toks.size()) return std::string(sql);

  std::vector<Rounded> rounded;
  std::string out;
  for (size_t i = 0; i <= open; ++i) out += toks[i].text;

  // One column definition or table constraint at a time, to the comma or
  // the ")" of the table.
  size_t i = open + 1;
  while (i < toks.size()) {
    size_t end = i;
    // Depth keeps the comma of DECIMAL(12,2) from ending its column: the "(" raises it to 1 and
    // the ")" brings it back to 0. A ")" met at 0 closes the table itself.
    int depth = 0;
    for (; end < toks.size(); ++end) {
      const std::string_view t = toks[end].text;
      // A quoted literal is also of this kind, but its text includes the quotes, so a ',' in a
      // DEFAULT does not match the bare comma below.
      if (toks[end].kind != Token::Other) continue;
      if (t == "(") ++depth;
      if (t == ")" && depth-- == 0) break;
      if (t == "," && depth == 0) break;
    }
    sqliteColumn(toks, i, end, out, rounded);
    if (end < toks.size()) out += toks[end].text;
    i = end + 1;
    if (end < toks.size() && toks[end].text == ")") break;
  }
  // What stands after the table's ")" is copied, and then the triggers go behind it.
  for (; i < toks.size(); ++i) out += toks[i].text;
  roundingTriggers(table, table + "_round", ifNotExists, rounded, out);
  return out;
}

Translated translateSql(std::string_view sql, Engine engine) {
  Translated r;
  std::vector<Token> toks = tokenize(sql);

  // The statement's kind from its first word.
  std::string first;
  // Comments and punctuation ahead of the first word are passed over, so a statement that opens
  // with a comment is still classified by its keyword.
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
    // A "?" inside a literal or a comment is part of that token and is not counted. On PostgreSQL
    // "a = ? AND b = ?" becomes "a = $1 AND b = $2".
    if (t.kind == Token::Param) {
      ++n;
      if (engine == Engine::PostgreSQL)
        out += "$" + std::to_string(n);
      else
        out += "?";
      continue;
    }
    // FOR not followed by UPDATE, as in SUBSTRING(x FROM 1 FOR 3), falls through and is copied
    // like other words.
    if (t.kind == Token::Word && upper(t.text) == "FOR") {
      // FOR [blanks] UPDATE [blanks OF col {, col}]
      size_t j = i + 1;
      while (j < toks.size() && blank(toks[j])) ++j;
      if (j < toks.size() && toks[j].kind == Token::Word && upper(toks[j].text) == "UPDATE") {
        // Replaces the Read set from the first word, so the caller can tell a locking query from a
        // plain one.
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
          // The OF list is dropped for both engines. "... WHERE k = ? FOR UPDATE OF a, b" ends as
          // "k = $1 FOR UPDATE NOWAIT" on PostgreSQL and as "k = ?" on SQLite.
          end = k;
        }
        // With NOWAIT PostgreSQL reports an error at once when another transaction holds the row,
        // instead of waiting for it.
        if (engine == Engine::PostgreSQL) out += "FOR UPDATE NOWAIT";
        // SQLite: the lock is the write transaction taken before the read.
        while (engine == Engine::SQLite && !out.empty() &&
               std::isspace(static_cast<unsigned char>(out.back())))
          out.pop_back();
        // One less than `end`, because the loop's own step adds it back.
        i = end - 1;
        continue;
      }
    }
    out += t.text;
  }
  // Runs last, on text whose lock clause is already gone. Schema and session statements are left
  // out, so a "-" or a SUM in them stays as written.
  r.sql = engine == Engine::SQLite && r.kind != StatementKind::Other ? exactArithmetic(out) : std::move(out);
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
    // The word has to be COLLATE with BINARY after it, blanks between them allowed; another
    // collation, or a column that happens to be called binary, is left alone. "code CHAR(4)
    // COLLATE BINARY NOT NULL" becomes code CHAR(4) COLLATE "C" NOT NULL.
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
