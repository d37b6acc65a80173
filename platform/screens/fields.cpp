#include "platform/screens/fields.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

#include <algorithm>

#include "platform/core/session.h"
#include "platform/db/column_size.h"
#include "platform/db/connection.h"
#include "platform/screens/application.h"
#include "platform/screens/grid.h"

namespace nax::screens {

void setWarning(QWidget* field, bool on) {
  QPalette p = field->parent() ? static_cast<QWidget*>(field->parent())->palette() : QPalette();
  if (on) {
    p.setColor(QPalette::Text, kWarningText);
    p.setColor(QPalette::Base, kWarningFill);
    p.setColor(QPalette::WindowText, kWarningText);
    p.setColor(QPalette::Window, kWarningFill);
  }
  field->setPalette(p);
  field->setAutoFillBackground(on);
}

ValueField::ValueField(const Picture& picture, QWidget* parent) : QLineEdit(parent), picture_(picture) {
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  if (picture.numeric()) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fitWidth();
}

void ValueField::setChars(int chars) {
  chars_ = chars;
  fitWidth();
}

void ValueField::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::FontChange) fitWidth();
}

void ValueField::widenToLongest() {
  Picture wide = picture_;
  wide.width = std::max(wide.width, chars_);
  const std::string longest = longestText(wide);
  if (longest.empty()) return;
  const int w = fieldWidthFor(this, longest);
  if (minimumWidth() < w) setMinimumWidth(w);
  if (maximumWidth() < w) setMaximumWidth(w);
}

void ValueField::fitWidth() {
  // The longest value of the picture (or `chars` of them), measured in the
  // field's own font: capitals are wider than the digit '0', bold wider
  // than plain.
  Picture wide = picture_;
  wide.width = std::max(wide.width, chars_);
  const std::string longest = longestText(wide);
  if (longest.empty()) return;
  const int w = fieldWidthFor(this, longest);
  setMinimumWidth(w);
  if (chars_ > 0) setMaximumWidth(w);
}

void ValueField::setValue(const Cell& value) {
  value_ = value;
  setText(qs(format(value_, picture_)));
  // A text longer than the field shows its start ("HABILITACION SIN C"),
  // not its end, which is where setText leaves the cursor.
  setCursorPosition(0);
}

void ValueField::setPicture(const Picture& p) {
  picture_ = p;
  fitWidth();
  setAlignment((p.numeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  setText(qs(format(value_, picture_)));
  setCursorPosition(0);
}

int fieldWidthFor(const QLineEdit* field, const std::string& text) {
  // The line's frame and its inner margin of two pixels on either side, as
  // the line edit lays its text out, and one pixel for the cursor.
  const QMargins m = field->textMargins();
  const int frame = field->hasFrame() ? 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
  return field->fontMetrics().horizontalAdvance(qs(text)) + m.left() + m.right() + frame + 4 + 1;
}

ValueField* valueField(QWidget* parent, const char* name, const Picture& picture, int chars) {
  auto* f = new ValueField(picture, parent);
  if (name && *name) f->setObjectName(QString::fromLatin1(name));
  f->setChars(chars);
  return f;
}

QLabel* caption(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(qs(text), parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::inputRejected, this, [this] { tellRefusedKey(); });
}

void EntryField::tellRefusedKey() {
  // Only the validator's refusal: a text at its width stops taking
  // characters as every fixed-width field does.
  if (!validator() || typing_.isEmpty() || !hasSession() || !session().messages) return;
  if (text().size() - selectedText().size() >= maxLength()) return;
  const QChar c = typing_.at(0);
  messages().exclaim(c.isDigit() ? std::string("No se puede escribir otra cifra en este campo.")
                                 : "No se puede escribir \"" + us(typing_) + "\" en este campo: lleva sólo cifras.");
}

bool EntryField::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier && !leaveChecked()) return true;
  }
  return QLineEdit::event(e);
}

void EntryField::keyPressEvent(QKeyEvent* e) {
  int k = e->key();
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    if (!leaveChecked()) return;
    focusNextChild();
    return;
  }
  typing_ = e->text();
  QLineEdit::keyPressEvent(e);
  typing_.clear();
}

TextField::TextField(int width, bool upper, QWidget* parent) : EntryField(parent), upper_(upper) {
  if (width > 0) {
    setMaxLength(width);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::min(width, 40) / 2 + 12);
  }
  if (upper_)
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
      int pos = cursorPosition();
      setText(t.toUpper());
      setCursorPosition(pos);
    });
}

std::string TextField::value() const { return us(text()); }

void TextField::setValue(const std::string& v) { setText(upper_ ? qs(v).toUpper() : qs(v)); }

DecimalField::DecimalField(int places, QWidget* parent) : EntryField(parent), places_(places) {
  // Every keystroke is taken as typed: a character an amount cannot hold
  // ("1e5", an "O" for a zero, a third decimal) stays in view and the
  // field refuses the whole entry when it is left, naming what it takes.
  // A field that dropped the keystroke kept what was left of the number
  // ("15" of "1e5") and stored it.
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

namespace {

// What keeps a typed text from being an amount, before its commas and
// digits are read: a character that is no digit, point, comma or leading
// sign; "" when there is none.
std::string strayCharacter(const std::string& t) {
  const QString q = qs(t);
  for (int i = 0; i < q.size(); ++i) {
    const QChar c = q[i];
    if (c.isDigit() && c.unicode() < 128) continue;
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) continue;
    if (c == QLatin1Char('-') && i == 0) continue;
    return us(QString(c));
  }
  return "";
}

// Digits typed after the point.
int typedDecimals(const std::string& t) {
  const size_t point = t.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(t.size() - point - 1);
}

}  // namespace

std::optional<Decimal> readTypedAmount(const std::string& typed, int places) {
  const std::string t = us(qs(typed).trimmed());
  if (t.empty() || !strayCharacter(t).empty() || typedDecimals(t) > places) return std::nullopt;
  return Decimal::parse(t);
}

FieldLimit FieldLimit::upTo(int digits) const {
  FieldLimit l = *this;
  l.integerDigits = std::min(integerDigits, digits);
  return l;
}

bool FieldLimit::holds(const Decimal& v) const {
  return (negative || v.sign() >= 0) && db::fitsDigits(v, integerDigits, scale);
}

FieldLimit columnLimit(const std::string& table, const std::string& column, bool negative) {
  FieldLimit l;
  l.negative = negative;
  if (!hasSession() || !session().connection) return l;
  if (const std::optional<db::DecimalSize> size = db::decimalSizeOf(db::Default(), table, column)) {
    l.integerDigits = size->integerDigits();
    l.scale = size->scale;
  }
  return l;
}

std::optional<Decimal> DecimalField::value() const {
  std::string t = us(text().trimmed());
  if (t.empty()) return Decimal();
  std::optional<Decimal> v = readTypedAmount(t, limit_.decimalsTaken(places_));
  if (!v || !limit_.holds(*v)) return std::nullopt;
  return v;
}

std::string DecimalField::refusal() const {
  const std::string t = us(text().trimmed());
  if (value()) return "";
  const std::string where = caption_.empty() ? "" : " en " + caption_;
  const int digits = limit_.integerDigits;
  const int places = limit_.decimalsTaken(places_);
  const std::string holds = "hasta " + std::to_string(digits) + (digits == 1 ? " entero" : " enteros") +
                            (places > 0 ? " y " + std::to_string(places) + " decimales" : ", sin decimales");
  const std::string refused = "Importe Inválido" + where + ": \"" + t + "\"";
  // An amount written as the field takes it: "1234.50" at two places.
  std::string example = places > 0 ? Decimal::fromMantissa(123450, 2).str(places) : "1234";
  if (const std::string stray = strayCharacter(t); !stray.empty()) {
    const std::string what = stray == "-"   ? "el signo \"-\" fuera del comienzo"
                             : stray == " " ? "un blanco, que no es una cifra"
                                            : "\"" + stray + "\", que no es una cifra";
    return refused + " lleva " + what + ". Un importe se escribe sólo con cifras y punto decimal: " + example + " (" +
           holds + ").";
  }
  if (const int typed = typedDecimals(t); typed > places)
    return refused + (places > 0 ? " lleva " + std::to_string(typed) + " decimales (" : " lleva decimales (") +
           holds + ").";
  std::optional<Decimal> read = Decimal::parse(t);
  if (read && read->sign() < 0 && !limit_.negative) return refused + " no puede ser negativo.";
  if (read) return refused + " no cabe (" + holds + ").";
  // The likely intent of a decimal comma, written as the field shows an
  // amount: without thousands separators ("15000.50", never "15,000.50").
  const size_t comma = t.find(',');
  const size_t decimals = comma == std::string::npos ? 0 : t.size() - comma - 1;
  if (places > 0 && comma != std::string::npos && t.find(',', comma + 1) == std::string::npos &&
      t.find('.') == std::string::npos && decimals > 0 && decimals <= static_cast<size_t>(places)) {
    std::string pointed = t;
    pointed[comma] = '.';
    if (std::optional<Decimal> p = Decimal::parse(pointed)) example = p->str(places);
  }
  return refused + ". Un importe se escribe con punto decimal: " + example + " (la coma sólo separa miles; " +
         holds + ").";
}

bool DecimalField::acceptable() {
  if (isReadOnly()) return true;
  const std::string why = refusal();
  if (why.empty()) return true;
  if (hasSession() && session().messages) messages().exclaim(why);
  selectAll();
  return false;
}

void DecimalField::setPictureLimits(int integerDigits, bool negative) {
  limit_.integerDigits = integerDigits;
  limit_.negative = negative;
}

void DecimalField::setValue(const Decimal& v) { setText(qs(v.str(places_))); }

DateField::DateField(QWidget* parent) : EntryField(parent) {
  setInputMask(QStringLiteral("00/00/0000;_"));
}

std::optional<Date> DateField::value() const {
  QString t = text();
  t.remove(QLatin1Char('_'));
  bool anyDigit = false;
  for (QChar ch : t) anyDigit = anyDigit || ch.isDigit();
  if (!anyDigit) return Date();
  return Date::parseDmy(us(t.trimmed()));
}

void DateField::setValue(const Date& d) { setText(d.empty() ? QString() : qs(d.dmy())); }

}  // namespace nax::screens
