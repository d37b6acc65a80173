// The fields of forms: display-only values shown by a picture (with the
// warning colours of low amounts), text fields of a fixed width, exact
// decimal fields (never through binary floating point) and day/month/year
// date fields. A field is left only with Enter, Tab or the mouse; Enter and
// Tab run the field's check ("valid" hook) and then move on.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <QLineEdit>

class QLabel;

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/screens/picture.h"

namespace nax::screens {

// Dark red on light grey when `on`, the normal colours otherwise.
void setWarning(QWidget* field, bool on);

// A read-only field showing a value through its picture.
class ValueField : public QLineEdit {
 public:
  explicit ValueField(const Picture& picture = Picture::text(), QWidget* parent = nullptr);
  void setValue(const Cell& value);
  const Cell& value() const { return value_; }
  void setPicture(const Picture& p);
  const Picture& picture() const { return picture_; }
  // The characters the panel gave the field (valueField's `chars`; 0: as the
  // layout makes it).
  int chars() const { return chars_; }
  void setChars(int chars);
  void setWarning(bool on) { screens::setWarning(this, on); }
  // Never narrower than the longest value of its picture: raises a minimum
  // or maximum width the panel set below it. Each form calls it for its
  // fields before it first shows.
  void widenToLongest();

 protected:
  // A font set after the field was made (a bold header) widens it again.
  void changeEvent(QEvent* e) override;

 private:
  // As wide as the longest value of the picture, or of `chars` of them:
  // exactly that when the panel gave `chars`, at least that otherwise.
  void fitWidth();

  Picture picture_;
  Cell value_ = db::Null{};
  int chars_ = 0;
};

// The display field of a panel: named `name` (its object name, by which
// tests and screenshots find it; "" for none), showing its value through
// `picture`, wide enough for `chars` characters (0: as wide as the layout
// makes it) and for the longest value its picture allows, in the font it
// shows (longestText).
ValueField* valueField(QWidget* parent, const char* name, const Picture& picture, int chars = 0);

// The width a line field needs to show `text` whole, its frame and margins
// included.
int fieldWidthFor(const QLineEdit* field, const std::string& text);

// A caption beside the fields, in plain text (never read as markup).
QLabel* caption(const std::string& text, QWidget* parent);

// An editable field; the base of the typed fields below.
class EntryField : public QLineEdit {
 public:
  explicit EntryField(QWidget* parent = nullptr);
  // Runs when the field is left forward with Enter or Tab; answering false
  // keeps the focus in the field.
  void onValid(std::function<bool()> check) { valid_ = std::move(check); }
  // The field's own check alone, as leaving it forward runs it first (a
  // refusal shows its box and selects the text); the form's Confirmar asks
  // it of every field, so a text refused where it is typed is never taken
  // by a click elsewhere.
  bool accepts() { return acceptable(); }

 protected:
  // The field's own check, run before the "valid" hook when it is left
  // forward; false keeps the focus in the field.
  virtual bool acceptable() { return true; }
  bool leaveChecked() { return acceptable() && (!valid_ || valid_()); }
  // Tab moves the focus before a widget sees the key, so the check runs
  // here, ahead of the focus chain.
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A keystroke the field's validator refuses (a letter in a code of
  // digits) is told where it is typed, never dropped without a word.
  void tellRefusedKey();

  std::function<bool()> valid_;
  QString typing_;  // the key being typed, while the line takes it
};

// Text of at most `width` characters, optionally in capitals.
class TextField : public EntryField {
 public:
  explicit TextField(int width, bool upper = false, QWidget* parent = nullptr);
  std::string value() const;
  void setValue(const std::string& v);

 private:
  bool upper_;
};

// What an amount or quantity field holds: at most `integerDigits` digits
// before the point once the value is kept to `scale` places, and a sign
// only when `negative`.
struct FieldLimit {
  int integerDigits = 15;
  int scale = -1;  // the places the value is stored with; -1: as typed
  bool negative = true;
  // No more than `digits` digits before the point: a field whose picture
  // is narrower than its column.
  FieldLimit upTo(int digits) const;
  bool holds(const Decimal& v) const;
  // The decimals a typed amount may carry where `places` are shown: fewer
  // where the column keeps fewer (a stored amount is never rounded from
  // what was typed).
  int decimalsTaken(int places) const { return scale >= 0 ? std::min(places, scale) : places; }
};

// The limit of the DECIMAL(p,s) column `table`.`column` as the session's
// database declares it: p-s digits before the point at s places, the
// column's own largest value included; a sign only when `negative`. A
// column the database does not declare so leaves a field's own 15 digits.
FieldLimit columnLimit(const std::string& table, const std::string& column, bool negative = true);

// An amount as a person types it: digits, a leading "-", "." the decimal
// point and "," only a true thousands group ("1,234.50"), at most `places`
// decimals. Anything else ("1e5", "1O0", "12,50", "1.23456" at two places,
// "+5", blanks between digits) reads as nothing: never what is left of it.
std::optional<Decimal> readTypedAmount(const std::string& typed, int places);

// An exact decimal with `places` decimals, read as readTypedAmount reads
// it. Every keystroke stays as typed; a text that is no amount ("12,50",
// "1e5", "15000.505") is refused when the field is left forward, with a
// box naming the field, what in the text it cannot take and the form an
// amount takes in it, and value() never reads it.
class DecimalField : public EntryField {
 public:
  explicit DecimalField(int places = 2, QWidget* parent = nullptr);
  // The value typed; nullopt when the text is not an amount ("-", ".",
  // "12,50", "1e5", more decimals than the field or its column keeps) or
  // is more than the picture holds. Empty reads 0.
  std::optional<Decimal> value() const;
  // The field's name in its refusal ("Crédito mensual"), as its caption says.
  void setCaption(std::string name) { caption_ = std::move(name); }
  // Why value() refuses the text, naming the field and the form an amount
  // takes in it; "" while the text reads.
  std::string refusal() const;
  void setValue(const Decimal& v);
  int places() const { return places_; }
  // What the field's picture holds: at most `integerDigits` digits before
  // the point ("999999999.99": 9), and a sign only when `negative`.
  void setPictureLimits(int integerDigits, bool negative);
  // What the field's column holds (columnLimit); a text past it is refused
  // where it is typed, in the field's words.
  void setLimit(const FieldLimit& limit) { limit_ = limit; }
  const FieldLimit& limit() const { return limit_; }

 protected:
  bool acceptable() override;

 private:
  std::string caption_;
  int places_;
  FieldLimit limit_;
};

// A date typed day/month/year ("dd/mm/yyyy" or "dd/mm/yy", two-digit years
// 00-39 in the 2000s); blank is the empty date.
class DateField : public EntryField {
 public:
  explicit DateField(QWidget* parent = nullptr);
  // nullopt when the text is not a date.
  std::optional<Date> value() const;
  void setValue(const Date& d);
};

}  // namespace nax::screens
