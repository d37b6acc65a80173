// The dictionary's expression language: read and evaluated in one pass. A
// branch that is not taken (iif, and, or) is read without being evaluated,
// so its faults do not fail the field.
#include "printing/template_expr.h"

#include <cctype>

#include "kernel/number_format.h"
#include "kernel/text.h"

namespace nax::printing {
namespace {

// Raises the one error type the callers of evaluateExpr have to handle. Being noreturn, it lets
// functions such as truth and compareValues end on a call to it without a return value.
[[noreturn]] void fail(const std::string& why) { throw ExprError(why); }

// Guards the result of joining two texts in sum, where pieces that are each within the limit can
// pass it together.
std::string checked(std::string t) {
  if (t.size() > kExprMaxText) fail("texto demasiado largo");
  return t;
}

const std::string& needText(const Value& v) {
  if (!v.isText()) fail("se esperaba un texto");
  return v.text();
}
const Decimal& needNumber(const Value& v) {
  if (!v.isNumber()) fail("se esperaba un número");
  return v.number();
}
const Date& needDate(const Value& v) {
  if (!v.isDate()) fail("se esperaba una fecha");
  return v.date();
}
// Reads a number as a length, position or number of decimals. The range is tested before the
// fraction is dropped, so 2.9 gives 2 but -0.5 fails instead of becoming 0. Callers can cast the
// result to size_t because it is never negative.
int needCount(const Value& v) {
  const Decimal& n = needNumber(v);
  if (n < 0 || n > Decimal(static_cast<long long>(kExprMaxText))) fail("cantidad fuera de rango");
  return static_cast<int>(n.trunc(0).toInteger());
}
// There is no conversion from other kinds: a number or a text used as a condition fails the
// expression.
bool truth(const Value& v) {
  if (v.isLogical()) return v.logical();
  fail("se esperaba una condición");
}

// Gives -1, 0 or 1 so that comparison can derive all its operators from one result. Both sides
// must be of the same kind; false sorts before true.
int compareValues(const Value& a, const Value& b) {
  if (a.isText() && b.isText()) {
    const std::string_view x = rtrimBlanks(a.text()), y = rtrimBlanks(b.text());
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.isNumber() && b.isNumber()) return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
  if (a.isDate() && b.isDate()) return a.date() < b.date() ? -1 : a.date() > b.date() ? 1 : 0;
  if (a.isLogical() && b.isLogical()) return static_cast<int>(a.logical()) - static_cast<int>(b.logical());
  fail("comparación de valores de distinta clase");
}

// Pads or cuts to exactly n characters. The cut keeps the leftmost characters for both directions,
// so padl("ABCDE", 3) gives "ABC". A value that is not a text is first turned into its printed
// form: padl(7, 3, "0") gives "007".
std::string pad(const Value& v, int n, char fill, bool left) {
  std::string t = v.isText() ? v.text() : exprPrint(v);
  if (static_cast<int>(t.size()) >= n) return t.substr(0, static_cast<size_t>(n));
  return left ? std::string(static_cast<size_t>(n) - t.size(), fill) + t : t + std::string(static_cast<size_t>(n) - t.size(), fill);
}

// Runs a function the scope did not answer for. The arguments arrive already evaluated, and each
// branch calls arity before it indexes them, which keeps a[0] to a[2] within bounds. A new
// function needs the same order.
Value builtin(const std::string& name, const std::vector<Value>& a) {
  auto arity = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi) fail("cantidad de argumentos de " + name);
  };
  if (name == "empty") { arity(1, 1); return Value(a[0].empty()); }
  if (name == "trim") { arity(1, 1); return Value(trimBlanks(needText(a[0]))); }
  if (name == "rtrim") { arity(1, 1); return Value(std::string(rtrimBlanks(needText(a[0])))); }
  if (name == "ltrim") {
    arity(1, 1);
    const std::string& t = needText(a[0]);
    const size_t p = t.find_first_not_of(' ');
    return Value(p == std::string::npos ? std::string() : t.substr(p));
  }
  if (name == "upper") { arity(1, 1); return Value(toUpper(needText(a[0]))); }
  if (name == "lower") { arity(1, 1); return Value(toLower(needText(a[0]))); }
  if (name == "len") { arity(1, 1); return Value(static_cast<long long>(needText(a[0]).size())); }
  // Positions count from 1, and a start of 0 is taken as 1: substr("ABCDE", 2, 3) starts at offset
  // 1 and gives "BCD". A start past the end gives an empty text; testing it first matters because
  // std::string::substr throws for such an offset.
  if (name == "substr") {
    arity(2, 3);
    const std::string& t = needText(a[0]);
    const int from = needCount(a[1]);
    const size_t start = from > 0 ? static_cast<size_t>(from - 1) : 0;
    if (start >= t.size()) return Value(std::string());
    return Value(a.size() == 3 ? t.substr(start, static_cast<size_t>(needCount(a[2]))) : t.substr(start));
  }
  if (name == "left") { arity(2, 2); return Value(needText(a[0]).substr(0, static_cast<size_t>(needCount(a[1])))); }
  if (name == "right") {
    arity(2, 2);
    const std::string& t = needText(a[0]);
    // The count is capped at the text's length, since the subtraction below is unsigned and would
    // wrap for a longer count.
    const size_t n = std::min(t.size(), static_cast<size_t>(needCount(a[1])));
    return Value(t.substr(t.size() - n));
  }
  if (name == "padl" || name == "padr") {
    arity(2, 3);
    // Only the first character of the third argument fills; an empty one falls back to a blank.
    const char fill = a.size() == 3 && !needText(a[2]).empty() ? a[2].text()[0] : ' ';
    return Value(pad(a[0], needCount(a[1]), fill, name == "padl"));
  }
  if (name == "space") { arity(1, 1); return Value(std::string(static_cast<size_t>(needCount(a[0])), ' ')); }
  if (name == "replicate") {
    arity(2, 2);
    const std::string& t = needText(a[0]);
    const int n = needCount(a[1]);
    // The product is tested before building, as a text and a count that are each within the limit
    // could still ask for millions of characters.
    if (t.size() * static_cast<size_t>(n) > kExprMaxText) fail("texto demasiado largo");
    std::string out;
    for (int i = 0; i < n; ++i) out += t;
    return Value(out);
  }
  if (name == "str") {
    arity(1, 3);
    const Decimal& n = needNumber(a[0]);
    const int width = a.size() >= 2 ? needCount(a[1]) : 10;
    const int places = a.size() == 3 ? needCount(a[2]) : 0;
    if (places > 10) fail("demasiados decimales");
    return Value(formatField(n, width, places));
  }
  if (name == "val") {
    arity(1, 1);
    // A text that does not parse as a number counts as 0 and does not fail the field.
    const std::optional<Decimal> n = Decimal::parse(trimBlanks(needText(a[0])));
    return Value(n ? *n : Decimal(0));
  }
  if (name == "round") {
    arity(2, 2);
    const int places = needCount(a[1]);
    if (places > 10) fail("demasiados decimales");
    return Value(needNumber(a[0]).round(places));
  }
  if (name == "int") { arity(1, 1); return Value(needNumber(a[0]).trunc(0)); }
  if (name == "abs") { arity(1, 1); return Value(needNumber(a[0]).abs()); }
  // An empty date keeps the eight-character shape of dd/mm/yy, so columns laid out around it stay
  // aligned.
  if (name == "dtoc") { arity(1, 1); const Date& d = needDate(a[0]); return Value(d.empty() ? std::string("  /  /  ") : d.dmy2()); }
  if (name == "day") { arity(1, 1); return Value(needDate(a[0]).day()); }
  if (name == "month") { arity(1, 1); return Value(needDate(a[0]).month()); }
  if (name == "year") { arity(1, 1); return Value(needDate(a[0]).year()); }
  if (name == "dow") {
    arity(1, 1);
    const Date& d = needDate(a[0]);
    // 0 stands apart from the weekdays, which start at 1.
    if (d.empty()) return Value(0);
    return Value(d.dayOfWeek());
  }
  fail("función desconocida: " + name);
}

// A recursive descent reader with one method per precedence level, from expr (loosest) down to
// primary. Each method leaves p_ just after what it read. The `live` flag tells whether to
// evaluate: when false, the text is still read in full so that p_ advances, but the scope is not
// asked, kinds are not checked, and the value returned must not be used. Faults of form, such as a
// missing bracket or an unclosed text, fail even then.
class Reader {
 public:
  Reader(const std::string& text, ExprScope& scope) : s_(text), scope_(scope) {}

  Value whole() {
    Value v = expr(true);
    blanks();
    if (p_ < s_.size()) fail("sobra texto en la expresión");
    return v;
  }

 private:
  // Counts nesting for as long as it is in scope, bounding the recursion so that a long run of
  // brackets or signs cannot exhaust the stack. A bracketed group costs one level through expr; a
  // function call with arguments costs two, its own and that of the argument's expr.
  struct Depth {
    explicit Depth(int& d) : d_(d) {
      if (++d_ > kExprMaxDepth) fail("expresión demasiado anidada");
    }
    ~Depth() { --d_; }
    int& d_;
  };

  void blanks() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  // Matches by prefix, so a caller with operators that begin alike must try the longer one first.
  // On a mismatch only blanks have been skipped.
  bool take(std::string_view op) {
    blanks();
    if (s_.compare(p_, op.size(), op) != 0) return false;
    p_ += op.size();
    return true;
  }
  // A word operator (and, or, not) stands alone.
  bool takeWord(std::string_view w) {
    blanks();
    if (p_ + w.size() > s_.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s_[p_ + i])) != w[i]) return false;
    const size_t after = p_ + w.size();
    // Without this test a name such as `order` would be read as the operator `or` followed by
    // `der`. A bracket may follow directly, as in `not(x)`.
    if (after < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[after])) || s_[after] == '_')) return false;
    p_ = after;
    return true;
  }
  void expect(char c) {
    blanks();
    if (p_ >= s_.size() || s_[p_] != c) fail(std::string("se esperaba ") + c);
    ++p_;
  }

  // A lone operand passes through with its kind untouched; it has to be a logical only once an
  // `or` follows.
  Value expr(bool live) {
    Depth d(depth_);
    Value v = conjunction(live);
    while (takeWord("or")) {
      // Once the left side is true the remaining operands are read but not evaluated, so `empty(x)
      // or 10 / x > 2` does not divide when x is 0.
      const bool decided = live && truth(v);
      Value r = conjunction(live && !decided);
      if (live && !decided) v = Value(truth(r));
    }
    return v;
  }
  Value conjunction(bool live) {
    Value v = negation(live);
    while (takeWord("and")) {
      const bool decided = live && !truth(v);
      Value r = negation(live && !decided);
      if (live && !decided) v = Value(truth(r));
    }
    return v;
  }
  // Binds looser than the comparisons: `not a = b` negates the result of `a = b`.
  Value negation(bool live) {
    if (takeWord("not")) {
      Depth d(depth_);
      Value v = negation(live);
      return live ? Value(!truth(v)) : Value();
    }
    return comparison(live);
  }
  // Takes at most one comparison. In `1 < 2 < 3` the first gives true and the second `<` is left
  // unread, which whole then reports as surplus text.
  Value comparison(bool live) {
    Value v = sum(live);
    // The order matters: with `<` ahead of `<=`, the `=` would be left over and the right side
    // would fail to read.
    static const char* const ops[] = {"==", "<>", "!=", "<=", ">=", "=", "<", ">"};
    for (const char* op : ops) {
      if (!take(op)) continue;
      Value r = sum(live);
      if (!live) return Value();
      const int c = compareValues(v, r);
      const std::string o = op;
      if (o == "==" || o == "=") return Value(c == 0);
      if (o == "<>" || o == "!=") return Value(c != 0);
      if (o == "<=") return Value(c <= 0);
      if (o == ">=") return Value(c >= 0);
      if (o == "<") return Value(c < 0);
      return Value(c > 0);
    }
    return v;
  }
  // Works from left to right, so `10 - 3 - 2` is 5. Kinds are not converted: joining a number to a
  // text needs str or padl first. With a date, the number must be on the right and its fraction is
  // dropped, so adding 1.9 moves one day.
  Value sum(bool live) {
    Value v = product(live);
    for (;;) {
      blanks();
      if (take("+")) {
        Value r = product(live);
        if (!live) continue;
        if (v.isText() && r.isText()) v = Value(checked(v.text() + r.text()));
        else if (v.isNumber() && r.isNumber()) v = Value(v.number() + r.number());
        else if (v.isDate() && r.isNumber()) v = Value(v.date().addDays(needNumber(r).trunc(0).toInteger()));
        else fail("suma de valores de distinta clase");
      } else if (take("-")) {
        Value r = product(live);
        if (!live) continue;
        if (v.isNumber() && r.isNumber()) v = Value(v.number() - r.number());
        else if (v.isDate() && r.isDate()) v = Value(static_cast<long long>(needDate(v).daysSince(needDate(r))));
        else if (v.isDate() && r.isNumber()) v = Value(v.date().addDays(-needNumber(r).trunc(0).toInteger()));
        else fail("resta de valores de distinta clase");
      } else {
        return v;
      }
    }
  }
  // The remainder comes from the truncated quotient and so takes the sign of the left operand: -7
  // % 3 has quotient -2 and gives -7 + 6 = -1.
  Value product(bool live) {
    Value v = unary(live);
    for (;;) {
      char op = 0;
      if (take("*")) op = '*';
      else if (take("/")) op = '/';
      else if (take("%")) op = '%';
      else return v;
      Value r = unary(live);
      if (!live) continue;
      const Decimal& x = needNumber(v);
      const Decimal& y = needNumber(r);
      // Covers `%` as well, since it divides too.
      if (op != '*' && y.isZero()) fail("división por cero");
      if (op == '*') v = Value(x * y);
      else if (op == '/') v = Value(x / y);
      else v = Value(x - (x / y).trunc(0) * y);
    }
  }
  Value unary(bool live) {
    if (take("-")) {
      Depth d(depth_);
      Value v = unary(live);
      return live ? Value(-needNumber(v)) : Value();
    }
    return primary(live);
  }

  // Reads up to and including `close`; the caller has already consumed the opening character. An
  // empty list is accepted here, but a trailing comma fails because expr then finds no operand.
  std::vector<Value> arguments(bool live, char close) {
    std::vector<Value> args;
    blanks();
    if (p_ < s_.size() && s_[p_] == close) {
      ++p_;
      return args;
    }
    for (;;) {
      args.push_back(expr(live));
      if (take(",")) continue;
      expect(close);
      return args;
    }
  }

  Value primary(bool live) {
    blanks();
    if (p_ >= s_.size()) fail("expresión incompleta");
    const char c = s_[p_];
    if (c == '(') {
      ++p_;
      Value v = expr(live);
      expect(')');
      return v;
    }
    if (c == '"' || c == '\'') {
      // There are no escapes: a text ends at the next quote of its own kind, and may hold the
      // other kind, as in "d'or".
      const size_t end = s_.find(c, p_ + 1);
      if (end == std::string::npos) fail("texto sin cerrar");
      Value v(s_.substr(p_ + 1, end - p_ - 1));
      p_ = end + 1;
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      const size_t start = p_;
      while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) ++p_;
      const std::optional<Decimal> n = Decimal::parse(s_.substr(start, p_ - start));
      if (!n) fail("número mal escrito");
      return Value(*n);
    }
    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) fail(std::string("carácter inesperado: ") + c);
    // Names come back in lower case, the form the scope expects. true and false are tested before
    // anything else, so neither can name a variable, set or function.
    const std::string name = word();
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    blanks();
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      const std::string col = word();
      if (col.empty()) fail("falta la columna de " + name);
      if (!live) return Value();
      std::optional<Value> v = scope_.column(name, col);
      if (!v) fail("columna desconocida: " + name + "." + col);
      return *v;
    }
    if (p_ < s_.size() && s_[p_] == '[') {
      ++p_;
      Depth d(depth_);
      std::vector<Value> idx = arguments(live, ']');
      if (!live) return Value();
      if (idx.empty() || idx.size() > 2) fail("índice mal escrito");
      std::vector<int> at;
      for (const Value& i : idx) at.push_back(needCount(i));
      std::optional<Value> v = scope_.element(name, at);
      if (!v) fail("elemento desconocido: " + name);
      return *v;
    }
    if (p_ < s_.size() && s_[p_] == '(') {
      ++p_;
      Depth d(depth_);
      // Handled before the general call because its arguments must not all be evaluated: `iif(n =
      // 0, 0, 10 / n)` reads the division without performing it when n is 0. It also means the
      // scope cannot replace iif.
      if (name == "iif") {
        Value cond = expr(live);
        expect(',');
        const bool yes = live && truth(cond);
        Value a = expr(live && yes);
        expect(',');
        Value b = expr(live && !yes);
        expect(')');
        return yes ? a : b;
      }
      std::vector<Value> args = arguments(live, ')');
      if (!live) return Value();
      // The scope is asked first, so a function it knows takes precedence over a built-in of the
      // same name.
      if (std::optional<Value> v = scope_.call(name, args)) return *v;
      return builtin(name, args);
    }
    if (!live) return Value();
    std::optional<Value> v = scope_.variable(name);
    if (!v) fail("variable desconocida: " + name);
    return *v;
  }

  std::string word() {
    blanks();
    const size_t start = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
    return toLower(s_.substr(start, p_ - start));
  }

  // Held by reference: the text and the scope must outlive the reader.
  const std::string& s_;
  ExprScope& scope_;
  size_t p_ = 0;
  int depth_ = 0;
};

}  // namespace

Value evaluateExpr(const std::string& expression, ExprScope& scope) {
  if (expression.size() > kExprMaxText) fail("expresión demasiado larga");
  // A blank expression is not a fault; it prints nothing.
  if (trimBlanks(expression).empty()) return Value(std::string());
  try {
    // ExprError is caught ahead of std::exception, from which it derives, so its message passes
    // unchanged while other exceptions are turned into ExprError. Callers then have a single type
    // to catch.
    return Reader(expression, scope).whole();
  } catch (const ExprError&) {
    throw;
  } catch (const std::exception& e) {
    // A decimal overflow or a kind the scope refused: the field fails.
    throw ExprError(e.what());
  }
}

// The empty test comes before the tests of kind, so a zero yields no text. pad depends on this:
// padl(0, 3, "0") starts from an empty text and gives "000".
std::string exprPrint(const Value& v) {
  if (v.empty()) return "";
  if (v.isText()) return v.text();
  if (v.isNumber()) return v.number().str();
  if (v.isDate()) return v.date().dmy2();
  if (v.isLogical()) return v.logical() ? "S" : "N";
  return v.display();
}

}  // namespace nax::printing
