/*
 * Lays out the panels that list instalments and runs the dialog that takes new lines for one
 * instalment. A panel creates its widgets with addHead, addGrid and addTotals, then fills the list
 * with showRows, which dereferences the grid and the totals, so both must exist by then. Each
 * row's index in the panel's own list travels in a hidden cell, which ties the grid's current row
 * back to its record. The dialog builds its fields first, reads the instalment when it starts, and
 * on confirming tests the typed lines before handing them to apply().
 */
#include "documents/screens/instalment_panels.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "documents/screens/view_head.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/list_note.h"

namespace nax::documents::screens {

void setUpPanel(Form& form) {
  form.button(Form::Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  setButtonTips(form);
  showCompanyName(form);
}

Picture amountPicture() { return Picture::decimal(2, false); }

InstalmentFrame::InstalmentFrame(const char* objectName, const char* title) : Panel(objectName, title) {}

// The status line is the panel's own while it is open.
InstalmentFrame::~InstalmentFrame() { messages().status(""); }

// Fields not asked for stay null: description_ without withDescription, issued_ without
// withIssueDate. The span is counted once the first row is complete: with both options that row
// has four fields, so span is 4 and column 6 takes the stretch; with neither, 2 and 4.
void InstalmentFrame::addHead(bool withIssueDate, const char* party, bool withDescription) {
  auto* head = new QGridLayout;
  bodyLayout()->addLayout(head);
  FieldRows rows(head, body());
  std::vector<QWidget*> document;
  if (withDescription) document.push_back(description_ = valueField(body(), "", Picture::text(20), 20));
  document.push_back(type_ = valueField(body(), "", Picture::text(7, true), 7));
  document.push_back(number_ = valueField(body(), "", Picture::integer(false), 7));
  if (withIssueDate) document.push_back(issued_ = valueField(body(), "", Picture::date(), 10));
  rows.add("Comprobante", document);
  account_ = valueField(body(), "", Picture::integer(true), 7);
  name_ = valueField(body(), "", Picture::text(30, true), 30);
  const int span = static_cast<int>(document.size());
  rows.add(party, {account_, name_}, span);
  head->setColumnStretch(span + 2, 1);
}

void InstalmentFrame::addGrid(const std::vector<Grid::Column>& columns, Grid* own) {
  grid_ = own ? own : new Grid(body());
  bodyLayout()->addWidget(grid_, 1);
  for (const Grid::Column& c : columns) grid_->addColumn(c.caption, c.picture, c.width);
  // Added after the panel's own columns because showRows appends the place as the last cell, so a
  // row must bring exactly one cell per visible column.
  place_ = grid_->addColumn("", Picture::integer());
  grid_->setColumnHidden(place_, true);
  if (!own) {
    grid_->onActivated([this](int) { enter(); });
    // Qt tells the main Enter key and the keypad's apart, so both are bound.
    bindKey(QKeySequence(Qt::Key_Return), [this] { enter(); });
    bindKey(QKeySequence(Qt::Key_Enter), [this] { enter(); });
  }
  // Set for a grid of the panel's own too, so the status line follows the current row whoever
  // handles Enter.
  grid_->onCurrentRowChanged([this](int) { showCurrent(); });
}

// Captions start at column 1 because column 0 holds "Totales" on the row below. Rows 0 and 1 are
// taken, so lines added to the returned layout start at row 2.
QGridLayout* InstalmentFrame::addTotals(const char* amount, const char* paid, const char* ordered) {
  auto* totals = new QGridLayout;
  bodyLayout()->addLayout(totals);
  totalAmount_ = valueField(body(), "", amountPicture(), 12);
  totalPaid_ = valueField(body(), "", amountPicture(), 12);
  totalOrdered_ = valueField(body(), "", amountPicture(), 12);
  totals->addWidget(new QLabel(qs(amount), body()), 0, 1);
  totals->addWidget(new QLabel(qs(paid), body()), 0, 2);
  totals->addWidget(new QLabel(qs(ordered), body()), 0, 3);
  totals->addWidget(new QLabel(QStringLiteral("Totales"), body()), 1, 0);
  totals->addWidget(totalAmount_, 1, 1);
  totals->addWidget(totalPaid_, 1, 2);
  totals->addWidget(totalOrdered_, 1, 3);
  totals->setColumnStretch(4, 1);
  return totals;
}

// Rows given to showRows must follow this order with seven cells each; the place becomes the
// eighth.
void InstalmentFrame::addPaidRows(const char* typeCaption) {
  addGrid({{" VT ", Picture::text(3, true)},
           {" Fecha ", Picture::date()},
           {typeCaption, Picture::text(7, true)},
           {" Nro ", Picture::integer(false, 7), 7},
           {" Monto ", amountPicture(), 11},
           {" Pagado ", amountPicture(), 11},
           {" Ordenado ", amountPicture(), 11}});
  addTotals(" Monto ", " Pagado ", " Ordenado ");
}

void InstalmentFrame::showRows(std::vector<Grid::Row> rows, const Decimal& amount, const Decimal& paid,
                               const Decimal& ordered, bool limitExceeded) {
  // Numbered before the grid can sort them: the third row gets 2 and keeps it wherever it moves.
  // The cell must hold a long long, the type currentPlace() asks for, or std::get throws.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].emplace_back(std::in_place_type<long long>, static_cast<long long>(i));
  totalAmount_->setValue(amount);
  totalPaid_->setValue(paid);
  totalOrdered_->setValue(ordered);
  grid_->setRows(std::move(rows));
  if (limitExceeded) messages().exclaim(Grid::kLimitText);
  // Asks the grid for its count, so it has to come after setRows.
  showEmptyListNote(grid_->rowCount() == 0);
  showCurrent();
}

// If a sort brings the record at place 2 to the top, grid row 0 answers 2. Test for -1 before
// indexing the panel's list with the result.
int InstalmentFrame::currentPlace() const {
  int r = grid_->currentRow();
  if (r < 0) return -1;
  return static_cast<int>(std::get<long long>(grid_->cell(r, place_)));
}

// statusAt() gets only the place of a current row, never -1; without a row the status line is not
// written.
void InstalmentFrame::showCurrent() {
  if (int p = currentPlace(); p >= 0) messages().status(statusAt(p));
}

namespace {

constexpr const char* kBadDate = "Fecha Inválida";
constexpr const char* kBadAmount = "Importe Inválido";

// Puts the instalment's type into a type field each time it takes the
// focus, by keyboard or by mouse.
class TypeOnFocus : public QObject {
 public:
  // The parent deletes this filter, so nobody else has to keep it. The type is copied, while the
  // field is only pointed to.
  TypeOnFocus(QObject* parent, TextField* field, const std::string& type)
      : QObject(parent), field_(field), type_(type) {
    field->installEventFilter(this);
  }
  // Replaces whatever the field held and selects it, so typing overwrites it. Answering false lets
  // the field go on to handle the focus event itself.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == field_ && e->type() == QEvent::FocusIn) {
      field_->setValue(type_);
      field_->selectAll();
    }
    return false;
  }

 private:
  TextField* field_;
  std::string type_;
};

}  // namespace

InstalmentChangeForm::InstalmentChangeForm(const char* objectName, const char* title,
                                           const std::vector<ShownValue>& document,
                                           const std::vector<ShownValue>& instalment, const std::string& vencTipo,
                                           const FieldLimit& amountLimit)
    : Dialog(objectName, title), vencTipo_(vencTipo) {
  auto* g = new QGridLayout;
  bodyLayout()->addLayout(g);
  // Answers the first free column, which puts the amount right after the instalment's values:
  // three values fill columns 0 to 2 and amountField_ goes in 3.
  auto show = [&](const std::vector<ShownValue>& values, int line) {
    int column = 0;
    for (const ShownValue& v : values) {
      auto* f = valueField(body(), "", v.picture, v.chars);
      f->setValue(v.value);
      g->addWidget(f, line, column++);
    }
    return column;
  };
  show(document, 0);
  const int amountColumn = show(instalment, 1);
  amountField_ = valueField(body(), "", amountPicture(), 12);
  g->addWidget(amountField_, 1, amountColumn);
  g->addWidget(new QLabel(QStringLiteral("Nuevos Vencimientos"), body()), 2, 0, 1, 3);
  // Rows 0 to 2 hold the document, the instalment and the heading, so the new lines take rows 3
  // and 4.
  for (int line = 0; line < 2; ++line) {
    types_[line] = new TextField(3, true, body());
    dates_[line] = new DateField(body());
    dates_[line]->setMinimumWidth(dates_[line]->fontMetrics().horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
    amounts_[line] = new DecimalField(2, body());
    types_[line]->setObjectName(line ? QStringLiteral("Vtip2") : QStringLiteral("Vtip"));
    dates_[line]->setObjectName(line ? QStringLiteral("Fch2") : QStringLiteral("Fch"));
    amounts_[line]->setObjectName(line ? QStringLiteral("Monto2") : QStringLiteral("Monto"));
    amounts_[line]->setLimit(amountLimit);
    amounts_[line]->setCaption(line ? "el Segundo Vencimiento" : "el Primer Vencimiento");
    amounts_[line]->setValue(Decimal(0));
    g->addWidget(types_[line], 3 + line, 0);
    g->addWidget(dates_[line], 3 + line, 1);
    g->addWidget(amounts_[line], 3 + line, 2);
    new TypeOnFocus(this, types_[line], vencTipo);
  }
  // Each call starts from the field the one before ended on; Qt needs them in this order to make
  // one chain.
  setTabOrder(types_[0], dates_[0]);
  setTabOrder(dates_[0], amounts_[0]);
  setTabOrder(amounts_[0], types_[1]);
  setTabOrder(types_[1], dates_[1]);
  setTabOrder(dates_[1], amounts_[1]);
  // Leaving the last field forward confirms; a failed test keeps the
  // cursor there.
  amounts_[1]->onValid([this] {
    confirm();
    return false;
  });
}

// The permission test and the reading wait until here because they are pure virtual: this class's
// constructor could not reach the derived dialog's versions. mayOpen() gives its own reason, so a
// refusal just closes.
void InstalmentChangeForm::onStart() {
  setUpPanel(*this);
  if (!mayOpen()) {
    closeForm();
    return;
  }
  read();
  // Both lines start with the instalment's type, so a line entered
  // without visiting its type field never goes out blank.
  types_[0]->setValue(vencTipo_);
  types_[1]->setValue(vencTipo_);
  types_[0]->setFocus();
}

// confirm() tests against these same two members, so a refresh also renews what the new lines are
// checked with, and leaves the typed lines alone.
void InstalmentChangeForm::read() {
  readInstalment(amount_, issued_);
  amountField_->setValue(amount_);
}

void InstalmentChangeForm::confirm() {
  // The last field's handler also leads here, so a call that comes while the dialog is closing
  // must not apply the change again.
  if (isClosing()) return;
  NewInstalments in;
  std::optional<Date> d1 = dates_[0]->value(), d2 = dates_[1]->value();
  // From here on both dates can be dereferenced; the test of m1 and m2 below does the same for the
  // amounts.
  if (!d1 || !d2) {
    messages().exclaim(kBadDate);
    return;
  }
  // Leaving the second amount confirms: the first says here what it does
  // not take, as leaving it would have.
  for (DecimalField* amount : amounts_)
    if (!amount->accepts()) {
      amount->setFocus();
      return;
    }
  std::optional<Decimal> m1 = amounts_[0]->value(), m2 = amounts_[1]->value();
  if (!m1 || !m2) {
    messages().exclaim(kBadAmount);
    return;
  }
  // The type goes on in capitals however it was typed: "ab" becomes "AB".
  in.type1 = us(qs(types_[0]->value()).toUpper());
  in.type2 = us(qs(types_[1]->value()).toUpper());
  in.date1 = *d1;
  in.date2 = *d2;
  in.amount1 = *m1;
  in.amount2 = *m2;
  // Runs last because it needs both lines complete; it compares them with the amount and issue
  // date of the latest read().
  if (std::string p = problem(amount_, issued_, in); !p.empty()) {
    messages().exclaim(p);
    return;
  }
  // A change that wrote nothing says why; the caller reads the rows again
  // either way.
  if (std::string told = apply(in); !told.empty()) messages().exclaim(told);
  closeForm(1);
}

}  // namespace nax::documents::screens
