// WVRKCredCl, "Cambio de Crédito del Cliente": the account's credit figures
// beside its habilitation and grade, and the change of its monthly credit,
// the grade dependence and the retention ceiling. The screen writes
// nothing itself: a confirmed change goes to PvrkCreCl, "Ajustar" to
// pfixglobal. Whether the user may change the credit is decided on
// confirmation.
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "terminal/credit_change.h"
#include "terminal/credit_change_view.h"
#include "terminal/owed_amount.h"
#include "terminal/screens/leave_forward.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::terminal::screens {

using namespace nax::screens;

namespace {

// A list of choices, each with its one-letter code. It hands over the code
// it was given until the person touches it; from then on the code of the
// choice it shows.
class CodeList : public QComboBox {
 public:
  // The captions are added in the order of choices_, so an index of the box is also an index into
  // choices_. The loop reads the member because the parameter has been moved from by then.
  CodeList(std::vector<std::pair<std::string, std::string>> choices, QWidget* parent)
      : QComboBox(parent), choices_(std::move(choices)) {
    for (const auto& [code, caption] : choices_) addItem(qs(caption));
    // `activated` comes only from the person's choice, not from setCurrentIndex, so setStored does
    // not trigger take.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { take(); });
  }
  // A code outside the list shows the first choice but is kept as it is: with "S" and "N" as
  // choices, a stored "" shows "Si" while code() still returns "".
  void setStored(const std::string& code) {
    code_ = code;
    int index = 0;
    for (size_t i = 0; i < choices_.size(); ++i)
      if (choices_[i].first == code) index = static_cast<int>(i);
    setCurrentIndex(index);
  }
  // The shown choice becomes the code.
  void take() {
    // The index is -1 when nothing is selected; it is raised to 0, which needs a list with at
    // least one choice.
    code_ = choices_[static_cast<size_t>(std::max(0, currentIndex()))].first;
    // Called after code_ is set, so the callback can read the new code through code().
    if (onTaken) onTaken();
  }
  const std::string& code() const { return code_; }
  std::function<void()> onTaken;

 protected:
  // Leaving the list counts as touching it, even without a change: a stored "" that shows the
  // first choice becomes that choice's code.
  void focusOutEvent(QFocusEvent* e) override {
    take();
    QComboBox::focusOutEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // A function key does not move the focus, so focusOutEvent would not have taken the shown
    // choice before the key is acted on.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) take();
    QComboBox::keyPressEvent(e);
  }

 private:
  std::vector<std::pair<std::string, std::string>> choices_;
  std::string code_;
};

// view_ carries the account's figures between the steps: onStart fills it, the fields are drawn
// from it, confirm and ceilingPreview read it, and adjust updates its recomputed amount. What the
// person enters lives in the two lists, the two amount fields and the letter, and is read only on
// confirmation or when a list is taken.
class WVRKCredClForm : public Transaction {
 public:
  explicit WVRKCredClForm(int& account) : Transaction("WVRKCredCl", "Cambio de Crédito del Cliente"), account_(account) {
    setHelpTopic(262386);
    titleBand()->setVisible(false);
    const Picture amount = Picture::decimal(2, false);
    // Each number as wide as its picture's longest value: the account
    // "999,999", codes of six and four digits, the grade's factor of three
    // and its bounds of seven.

    auto* g = new QGridLayout;
    // caption writes in column 0 of the current row; the last widget of each row moves the counter
    // on with row++, so a caption has to come before the widget that closes its row.
    int row = 0;
    auto caption = [&](const char* text) { g->addWidget(new QLabel(qs(text), body()), row, 0); };

    caption("Cliente");
    auto* who = new QHBoxLayout;
    who->addWidget(number_ = valueField(body(), "account", Picture::mask("999,999")));
    number_->setMaximumWidth(100);
    who->addWidget(name_ = valueField(body(), "name", Picture::text(30, true)), 2);
    who->addWidget(status_ = valueField(body(), "status", Picture::text(25)), 1);
    g->addLayout(who, row++, 1, 1, 3);

    caption("Crédito mensual");
    g->addWidget(monthly_ = valueField(body(), "monthlyCredit", amount), row, 1);
    auto* owedBox = new QGroupBox(QStringLiteral("Adeudado"), body());
    auto* ob = new QVBoxLayout(owedBox);
    ob->addWidget(owedStored_ = valueField(owedBox, "owedStored", amount));
    ob->addWidget(owedRecomputed_ = valueField(owedBox, "owedRecomputed", amount));
    // The box spans two rows, beside "Crédito mensual" and the first "Global", so the next row
    // must leave column 2 free.
    g->addWidget(owedBox, row, 2, 2, 1);
    ++row;
    caption("Global");
    g->addWidget(global_ = valueField(body(), "globalCredit", amount), row++, 1);
    caption("Disponible Mensual");
    g->addWidget(availableMonth_ = valueField(body(), "availableMonth", amount), row++, 1);
    caption("Global");
    g->addWidget(availableGlobal_ = valueField(body(), "availableGlobal", amount), row++, 1);

    caption("Habilitación");
    auto* habi = new QHBoxLayout;
    habi->addWidget(habilitation_ = valueField(body(), "habilitation", Picture::integer(false, 6)));
    habilitation_->setMaximumWidth(100);
    habi->addWidget(habilitationName_ = valueField(body(), "habilitationName", Picture::text(40, true)), 1);
    g->addLayout(habi, row++, 1, 1, 3);
    caption("Area");
    g->addWidget(area_ = valueField(body(), "area", Picture::integer(false, 4)), row++, 1);
    caption("Grado");
    auto* grade = new QHBoxLayout;
    grade->addWidget(grade_ = valueField(body(), "grade", Picture::integer(false, 4)));
    grade_->setMaximumWidth(70);
    grade->addWidget(gradeName_ = valueField(body(), "gradeName", Picture::text(40, true)), 3);
    gradeName_->setMinimumWidth(220);
    grade->addWidget(factor_ = valueField(body(), "gradeFactor", Picture::integer(false, 3)));
    factor_->setMaximumWidth(50);
    grade->addWidget(minimum_ = valueField(body(), "gradeMinimum", Picture::integer(false, 7)));
    minimum_->setMaximumWidth(90);
    grade->addWidget(maximum_ = valueField(body(), "gradeMaximum", Picture::integer(false, 7)));
    maximum_->setMaximumWidth(90);
    g->addLayout(grade, row++, 1, 1, 3);

    caption("Crédito depende del Grado");
    creditBasis_ = new CodeList({{"S", "Si"}, {"N", "No"}}, body());
    creditBasis_->setObjectName(QStringLiteral("creditBasis"));
    g->addWidget(creditBasis_, row++, 1);
    caption("Tope de Retención depende de ");
    ceilingBasis_ = new CodeList(
        {{"S", "del Grado"}, {"N", "Propio"}, {"H", "de la Habilitación"}, {"C", "del Cierre"}}, body());
    ceilingBasis_->setObjectName(QStringLiteral("ceilingBasis"));
    // Runs whenever the list is taken, also on mere loss of focus, but not from setStored; the
    // opening therefore calls showCeilingField itself.
    ceilingBasis_->onTaken = [this] { showCeiling(); };
    g->addWidget(ceilingBasis_, row, 1);
    ceiling_ = new DecimalField(2, body());
    ceiling_->setLimit(columnLimit("DEUDOR", "DeudAdeuCa", false).upTo(9));  // "999999999.99"
    ceiling_->setObjectName(QStringLiteral("ceiling"));
    ceiling_->setCaption("Tope de Retención");
    g->addWidget(ceiling_, row++, 2);
    caption("Crédito mensual");
    newMonthly_ = new DecimalField(2, body());
    newMonthly_->setLimit(columnLimit("DEUDOR", "DeudWindMN", false).upTo(9));  // "999999999.99"
    newMonthly_->setObjectName(QStringLiteral("newMonthlyCredit"));
    newMonthly_->setCaption("Crédito mensual");
    g->addWidget(newMonthly_, row++, 1);
    caption("Pulse 'S' para Confirmar ->");
    letter_ = new TextField(1, true, body());
    letter_->setObjectName(QStringLiteral("letter"));
    letter_->setMaximumWidth(40);
    // Leaving the letter forward (Tab, Enter) confirms; Shift+Tab and the
    // mouse do not.
    new LeaveForward(letter_, [this] { confirm(); });
    g->addWidget(letter_, row++, 1);
    g->setColumnStretch(3, 1);
    bodyLayout()->addLayout(g);
    bodyLayout()->addStretch(1);

    QPushButton* ok = button(Button::Confirm);
    ok->setText(QString());
    ok->setIcon(icon(Icon::Confirm));
    ok->setToolTip(QStringLiteral("Confirmar"));
    setButtonTips(*this);
    button(Button::Refresh)->setVisible(false);
    command(Command::Help)->setShortcut(QKeySequence(Qt::Key_F1));
    bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { confirm(); });
    addMenuAction(Menu::Acciones, "Ajustar", QKeySequence(Qt::Key_F11), [this] { adjust(); });
    resize(860, 580);
  }

 protected:
  void onStart() override {
    openCreditChangeView(account_, view_);
    // Starting from "N" means that confirming without typing "S" only reads the figures again and
    // stores nothing.
    letter_->setValue("N");
    owedStored_->setValue(view_.owedStored);
    owedRecomputed_->setValue(view_.owedRecomputed);
    availableGlobal_->setValue(view_.availableGlobal);
    status_->setValue(view_.statusText);
    creditBasis_->setStored(view_.creditBasis);
    ceilingBasis_->setStored(view_.ceilingBasis);
    ceiling_->setValue(Decimal(0));
    ceiling_->setReadOnly(true);
    showFigures();
    // The new amount starts as the stored one, so a confirmation that changes only a list passes
    // the monthly credit on unchanged. It is set here and not in showFigures, where a reread would
    // overwrite what was typed.
    newMonthly_->setValue(view_.monthlyCredit);
    // A blank basis is treated as "S" for the field's state only; the list keeps the blank code
    // until it is touched. With `false` the amount is left alone.
    showCeilingField(view_.ceilingBasis.empty() ? "S" : view_.ceilingBasis, false);
    creditBasis_->setFocus();
  }
  void refresh() override { reread(); }

  void confirm() override {
    // Tested before the letter, so a user without the right has the form closed even when the
    // letter is "N".
    if (!mayConfirmCreditChange(view_)) {
      messages().info("Nax", "No tiene permiso para cambiar el crédito al cliente");
      closeForm(0);
      return;
    }
    if (letter_->value() == "S") {
      // An amount that is not one ("-", ".", ",", the decimal comma of
      // "15000,50") or that the picture cannot hold is refused, never
      // stored as 0 or as 1500050.
      const std::optional<Decimal> ceiling = ceiling_->value(), monthly = newMonthly_->value();
      if (!ceiling || !monthly) {
        // When both amounts are refused, the monthly credit is the one named and given the focus;
        // the ceiling is named only once the monthly credit is good.
        DecimalField* refused = monthly ? ceiling_ : newMonthly_;
        messages().exclaim(refused->refusal());
        refused->setFocus();
        return;
      }
      Decimal ceilingAmount = *ceiling;
      // The codes come from code(), so a list nobody touched passes the stored code and not the
      // choice it shows. The global credit cannot be edited here and goes in as last read into
      // view_.
      PvrkCreCl(account_, *monthly, view_.globalCredit, creditBasis_->code(), ceilingBasis_->code(), ceilingAmount);
      closeForm(1);
      return;
    }
    // Any letter other than "S" ends here: the form stays open, and the lists and amounts entered
    // are kept.
    reread();
  }

 private:
  void reread() {
    rereadCreditChangeView(account_, view_);
    showFigures();
  }

  // Draws only the fields a reread renews. The status, both owed amounts and the global available
  // amount are set in onStart and are not redrawn here, and neither are the fields the person
  // fills in.
  void showFigures() {
    number_->setValue(account_);
    name_->setValue(view_.name);
    monthly_->setValue(view_.monthlyCredit);
    global_->setValue(view_.globalCredit);
    availableMonth_->setValue(view_.availableMonth);
    habilitation_->setValue(view_.habilitation);
    habilitationName_->setValue(view_.habilitationName);
    area_->setValue(view_.area);
    grade_->setValue(view_.grade);
    gradeName_->setValue(view_.gradeName);
    factor_->setValue(view_.bounds.factor);
    minimum_->setValue(view_.bounds.minimum);
    maximum_->setValue(view_.bounds.maximum);
  }

  void showCeiling() { showCeilingField(ceilingBasis_->code(), true); }

  // The ceiling of a basis: "Propio" keeps the amount in the field and lets
  // it be typed; the others show their preview read-only.
  void showCeilingField(const std::string& basis, bool set) {
    const bool own = basis == "N";
    ceiling_->setReadOnly(!own);
    // With NoFocus both Tab and the mouse pass over the field while its amount is not the person's
    // to type.
    ceiling_->setFocusPolicy(own ? Qt::StrongFocus : Qt::NoFocus);
    if (own) {
      QPalette p = palette();
      p.setColor(QPalette::Base, Qt::white);
      p.setColor(QPalette::Text, Qt::black);
      ceiling_->setPalette(p);
    } else {
      // Puts the form's own palette back, or the white of "Propio" would stay on a read-only
      // field.
      ceiling_->setPalette(palette());
    }
    // With 1500 typed under "Propio", choosing "de la Habilitación" replaces it with that basis's
    // preview. Going back to "Propio" keeps the preview as the starting amount; the 1500 does not
    // return.
    if (set && !own) ceiling_->setValue(ceilingPreview(basis, view_, Decimal(0)));
  }

  void adjust() {
    // With equal amounts there is nothing to store, so no lock is taken and no sum is read.
    if (view_.owedStored != view_.owedRecomputed) {
      // pfixglobal takes the account by non-const reference; the copy keeps the caller's account
      // out of its reach.
      int account = account_;
      pfixglobal(account, view_.owedRecomputed);
      // pfixglobal sums the documents again, so its result can differ from the amount shown: 1150
      // may come back as 1140 after a new payment. When the adjustment is given up the variable
      // keeps its value, and the field shows 1150 as before.
      owedRecomputed_->setValue(view_.owedRecomputed);
    }
  }

  // The caller's variable, held by reference; it must outlive the form.
  int& account_;
  CreditChangeView view_;
  ValueField *number_, *name_, *status_, *monthly_, *owedStored_, *owedRecomputed_, *global_, *availableMonth_,
      *availableGlobal_, *habilitation_, *habilitationName_, *area_, *grade_, *gradeName_, *factor_, *minimum_,
      *maximum_;
  CodeList *creditBasis_, *ceilingBasis_;
  DecimalField *ceiling_, *newMonthly_;
  TextField* letter_;
};

}  // namespace

void WVRKCredCl(int& account) { runForm<WVRKCredClForm>(account); }

}  // namespace nax::terminal::screens
