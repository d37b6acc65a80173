// The fields of a panel beside their captions, built the two ways panels
// lay them out: FieldLines, lines of captions and display fields left to
// right, each closed by a stretch and every field kept under its name, so
// the panel fills them by name after each load; FieldRows, a grid whose
// first column holds the captions and the fields stand after them.
//
//   FieldLines head(bodyLayout(), this);
//   head.line();
//   head.caption("Comprobante");
//   head.field("DocuTip", Picture::text(7, true), 7);
//   ...
//   head.set("DocuTip", type);
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/screens/fields.h"

#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace nax::screens {

class FieldLines {
 public:
  // The lines go into `into`, their widgets are children of `parent`.
  FieldLines(QBoxLayout* into, QWidget* parent);

  // Starts a new line under the last one; later captions and fields go on it.
  QHBoxLayout* line();
  // Makes `where` the line the next captions and fields go on, their
  // widgets children of `parent` from then on (a line inside a block of
  // the panel's own).
  void useLine(QHBoxLayout* where, QWidget* parent);
  // A caption on the current line, in plain text.
  QLabel* caption(const std::string& text);
  // A display field on the current line (valueField), kept under `name`.
  ValueField* field(const char* name, const Picture& picture, int chars);
  // Keeps a field made elsewhere under `name`.
  void keep(const std::string& name, ValueField* f) { fields_[name] = f; }

  // The field kept under `name`; throws std::out_of_range when none is.
  ValueField* at(const std::string& name) const { return fields_.at(name); }
  void set(const std::string& name, const Cell& value) { at(name)->setValue(value); }

 private:
  void add(QWidget* w);

  QBoxLayout* into_;
  QWidget* parent_;
  QHBoxLayout* line_ = nullptr;
  std::map<std::string, ValueField*> fields_;
};

//   FieldRows rows(grid, body());
//   rows.add("Crédito Mensual", {monthly_ = valueField(body(), "monthlyCredit", amount)});
//   rows.add("Cliente", {account_, name_}, 3);
class FieldRows {
 public:
  FieldRows(QGridLayout* grid, QWidget* parent) : grid_(grid), parent_(parent) {}
  // The next row: the caption in column 0, then the widgets left to right
  // from column 1, the last spanning `lastSpan` columns. Answers the row.
  int add(const std::string& caption, const std::vector<QWidget*>& widgets, int lastSpan = 1);
  // The row the next add() takes.
  int next() const { return row_; }

 private:
  QGridLayout* grid_;
  QWidget* parent_;
  int row_ = 0;
};

}  // namespace nax::screens
