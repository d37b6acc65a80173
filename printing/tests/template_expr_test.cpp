// The dictionary's expressions: set columns, variables, arrays, functions,
// literals, arithmetic, comparisons and joining; every fault is an error
// (the field prints asterisks), never a crash or a reach outside the scope.
#include <gtest/gtest.h>

#include <map>

#include "printing/template_expr.h"

namespace nax::printing {
namespace {

class Scope : public ExprScope {
 public:
  std::optional<Value> variable(const std::string& name) const override {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::optional<Value> element(const std::string& name, const std::vector<int>& index) const override {
    if (name != "_ivas" || index.size() != 2 || index[0] != 1 || index[1] != 2) return std::nullopt;
    return Value(Decimal("22.00"));
  }
  std::optional<Value> column(const std::string& set, const std::string& col) const override {
    if (set == "docume" && col == "docunro") return Value(345);
    if (set == "docume" && col == "docufchemi") return Value(Date::ymd(2024, 3, 3));
    if (set == "docume" && col == "nom_moneda") return Value(std::string("PESOS"));
    return std::nullopt;
  }
  std::optional<Value> call(const std::string& name, const std::vector<Value>& args) override {
    if (name == "prodsinon" && args.empty()) return Value(std::string("ARROZ"));
    return std::nullopt;
  }
  std::map<std::string, Value> vars{{"_ctx", Value(std::string("T.C.  40.00"))},
                                    {"fin", Value(78)},
                                    {"_cexp", Value(false)}};
};

std::string show(const std::string& e) {
  Scope s;
  return exprPrint(evaluateExpr(e, s));
}

TEST(TemplateExpr, EvaluatesTheLanguage) {
  struct Case { const char* expr; const char* out; } cases[] = {
      {"docume.DocuNro", "345"},
      {"DOCUME.docunro + 5", "350"},
      {"str(docume.DocuNro, 7)", "    345"},
      {"str(1220.5, 10, 2)", "   1220.50"},
      {"str(123456, 3)", "***"},
      {"dtoc(docume.DocuFchEmi)", "03/03/24"},
      {"docume.DocuFchEmi + 30", "02/04/24"},
      {"day(docume.DocuFchEmi) * 2 - 1", "5"},
      {"\"Son \" + trim(docume.Nom_moneda) + '.'", "Son PESOS."},
      {"padr(prodSinon(), 8, '.') + '|'", "ARROZ...|"},
      {"padl('7', 3, '0')", "007"},
      {"substr('ABCDEF', 2, 3)", "BCD"},
      {"right(left('ABCDEF', 4), 2)", "CD"},
      {"upper('ñandu')", "ñANDU"},
      {"iif(fin > 70, 'ancho', 1 / 0)", "ancho"},
      {"iif(_cexp, 'E', 'N')", "N"},
      {"_ivas[1, 2]", "22"},
      {"round(10 / 3, 2)", "3.33"},
      {"17 % 5", "2"},
      {"-(2 + 3) * 4", "-20"},
      {"'ab  ' = 'ab' and not (1 > 2) or false", "S"},
      {"len(space(4) + replicate('-', 3))", "7"},
      {"val(' 12.5 ') + 0.5", "13"},
      {"0", ""},
      {"'   '", ""},
      {"", ""}};
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(show(c.expr), c.out) << c.expr;
    } catch (const ExprError& e) {
      ADD_FAILURE() << c.expr << ": " << e.what();
    }
  }
}

// Faults fail the field: unknown names, wrong kinds, division by zero, a
// text that would grow past the bound, nesting past the bound, a broken
// expression; there is no function that reaches a file, a command or the
// database.
TEST(TemplateExpr, EveryFaultIsAnError) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "(";
  deep += "1";
  for (int i = 0; i < 40; ++i) deep += ")";
  const std::string faults[] = {"nada",           "docume.nada",       "otro.DocuNro",   "1 / 0",
                                "5 % 0",          "'a' + 1",           "'a' * 2",        "_ivas[9, 9]",
                                "replicate('x', 5000)", "space(99999)", deep,             "1 +",
                                "'sin cerrar",    "1 2",               "str('x')",       "system('ls')",
                                "file('/etc/passwd')", "iif(1, 2, 3)", "-'a'",           "docume.DocuFchEmi < 3",
                                "prodSinon(1)"};
  for (const std::string& f : faults) {
    Scope s;
    EXPECT_THROW(evaluateExpr(f, s), ExprError) << f;
  }
}

}  // namespace
}  // namespace nax::printing
