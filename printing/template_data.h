// The document a character-printer template prints: its data sets, read
// through the channel `xhandler` with this system's own fixed statements,
// the figures templates print (exchange rate, instalment texts, VAT table,
// amount in words, line amounts and running totals, foot VAT), the merging
// of equal lines, and the variables and functions the dictionary's
// expressions reach. Nothing here writes to the database.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kernel/array.h"
#include "kernel/value.h"
#include "platform/db/connection.h"
#include "printing/template_expr.h"

namespace nax::printing {

// A named set of rows, standing on one of them. Column names are kept in
// lower case; past the last row every column reads as empty.
struct DataSet {
  std::vector<std::string> names;
  std::string kinds;  // per column: C text, I integer, N decimal, D date
  std::vector<std::vector<Value>> rows;
  int at = 0;

  int column(const std::string& lowerName) const;
  bool onRow() const { return at >= 0 && at < static_cast<int>(rows.size()); }
  Value get(int col) const;
  Value get(const std::string& lowerName) const;  // Value() for an unknown column
  Decimal num(const std::string& lowerName) const;
  std::string text(const std::string& lowerName) const;
  Date date(const std::string& lowerName) const;
};

// One of the fixed statements the channel runs: its id, its text and the
// kind of each column it selects.
struct FixedStatement {
  const char* id;
  const char* sql;
  const char* kinds;
};

// The channel: runs a fixed statement with its parameters bound and
// delivers its rows as the set `name`, replacing one of that name. Negative
// on failure (the set is then left out).
int xhandler(std::map<std::string, DataSet>& sets, const std::string& name, const FixedStatement& statement,
             const std::vector<db::Value>& params);

class TemplateData : public ExprScope {
 public:
  TemplateData(std::string tip, int nro, int ctrl, std::string fmt, std::string emula);

  // Loads the data sets in their order; a failed statement asks whether to
  // retry. False when the user declined (the sets loaded are closed).
  bool OpnTbls();
  // The exchange date and rate, instalment texts, VAT table and amount in
  // words.
  void documentFigures();
  // Export documents: the folder row and its expense products. False when a
  // failed read was not retried.
  bool exportFolder();
  // Rebuilds the lines set: merges equal lines when `agrupar` is on.
  void procesarLineas();
  // The figures of the line the lines set stands on; true when it is an
  // expense line that prints apart.
  bool lineFigures();
  // After the line's rows: its net amount to the VAT row of its rate.
  void lineVatBase();
  // At the foot marker: the global discount factor and the foot VAT.
  void footFigures();
  // A dictionary expression's printed value; nullopt when it failed.
  std::optional<std::string> evaluate(const std::string& codeBlock);
  // Closes the document's sets; the folder types stay for the next print.
  void ClosTbls();

  // The variables (names in lower case) and arrays (rows × columns, from 1).
  void set(const std::string& name, Value v) { vars_[name] = std::move(v); }
  Value var(const std::string& name) const;
  Decimal num(const std::string& name) const;
  std::string text(const std::string& name) const;
  bool flag(const std::string& name) const;
  std::vector<std::vector<Value>>& arr(const std::string& name) { return arrays_[name]; }

  DataSet& data(const std::string& name) { return sets_[name]; }
  bool has(const std::string& name) const { return sets_.count(name) > 0; }

  // ExprScope.
  std::optional<Value> variable(const std::string& name) const override;
  std::optional<Value> element(const std::string& name, const std::vector<int>& index) const override;
  std::optional<Value> column(const std::string& set, const std::string& column) const override;
  std::optional<Value> call(const std::string& name, const std::vector<Value>& args) override;

  // The functions offered to the expressions.
  std::string prodSinon() const;
  std::string docudes(const std::string& docuTip) const;
  std::string locali(const Value& code) const;
  std::string departa(const Value& code) const;
  Decimal getTotCant();

  // The room of `_gastos`: the expense lines met beyond it are counted and
  // left out.
  static constexpr int kExpenseRows = 4;

 private:
  bool load(const std::string& name, const FixedStatement& statement, const std::vector<db::Value>& params,
            const char* question);
  bool expenseLine() const;

  std::map<std::string, DataSet> sets_;
  std::map<std::string, Value> vars_;
  std::map<std::string, std::vector<std::vector<Value>>> arrays_;
  array gce_;
};

// The folder types are read once per connection; a change to CARPTI shows
// after this (tests that rebuild the table).
void forgetFolderTypes();

// The week's day names, Sunday first, 9 characters each.
const std::vector<std::string>& templateDayNames();

}  // namespace nax::printing
