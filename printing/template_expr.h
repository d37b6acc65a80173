// The expressions of the field dictionary (`code_block`): what a template
// field prints. The language only evaluates: it reaches the document's data
// sets, the interpreter's variables and named functions through a scope, and
// has no way to a file, a command or the database.
//
// The language:
// - Literals: texts in double or single quotes ("Son ", 'x'), numbers
//   (12, 0.50), true and false.
// - Names, in any letter case: a variable (`_ctx`, `fin`); `set.column` for
//   a column of a data set on its current row (`docume.DocuNro`);
//   `name[i]` and `name[i, j]` for an element of an array variable, counted
//   from 1 (`_vencim[2]`, `_ivas[1, 3]`); `name(arguments)` for a function.
// - Operators, loosest first: `or`; `and`; `not`; comparisons = == <> != <
//   <= > >= (texts compare with their trailing blanks ignored); `+` and `-`
//   (`+` on two texts joins them, `-` on two dates gives the days between
//   them, a date and a number give a date); `*`, `/` and `%`; a leading `-`;
//   brackets.
// - Functions besides the scope's own: iif(c, a, b), empty(x); trim, ltrim,
//   rtrim, upper, lower, len, substr(t, from [, n]), left(t, n), right(t, n),
//   padl(x, n [, c]), padr(x, n [, c]), space(n), replicate(t, n); str(n [,
//   width [, decimals]]) right-aligned (asterisks when it does not fit),
//   val(t), round(n, d), int(n), abs(n); dtoc(d) as day/month/two-digit
//   year, day(d), month(d), year(d), dow(d) (1 for Sunday).
// Any fault (an unknown name, a wrong kind, a division by zero, a text past
// kExprMaxText characters, nesting past kExprMaxDepth) is an ExprError: the
// field then prints as asterisks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace nax::printing {

inline constexpr int kExprMaxDepth = 32;
inline constexpr size_t kExprMaxText = 4000;

struct ExprError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the expressions reach; names come in lower case. Each answers
// nullopt for a name it does not know.
class ExprScope {
 public:
  virtual ~ExprScope() = default;
  virtual std::optional<Value> variable(const std::string& name) const = 0;
  virtual std::optional<Value> element(const std::string& name, const std::vector<int>& index) const = 0;
  virtual std::optional<Value> column(const std::string& set, const std::string& column) const = 0;
  virtual std::optional<Value> call(const std::string& name, const std::vector<Value>& args) = 0;
};

// The value of an expression; throws ExprError.
Value evaluateExpr(const std::string& expression, ExprScope& scope);

// What a result prints: a text as it is, a number with its own decimals, a
// date as dd/mm/yy, a logical "S" or "N"; empty for what prints as blanks
// (blank text, zero, blank date, false, null).
std::string exprPrint(const Value& v);

}  // namespace nax::printing
