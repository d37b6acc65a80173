// WSocCred, "Crédito del Socio": one account's credit limits, what is used
// of them, the retention ceiling and the current and next closings. It only
// reads; the print, the flow and the change of credit start from here.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/rights.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "terminal/member_credit.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::terminal::screens {

using namespace nax::screens;

namespace {

// The screen itself; `redirect` says whether the 'PILU' site's rule of
// handing the account to its own credit view applies (that view is this
// screen without the redirection).
class WSocCredForm : public Panel {
 public:
  WSocCredForm(int& account, bool redirect)
      : Panel("WSocCred", "Crédito del Socio"), account_(account), redirect_(redirect) {
    setHelpTopic(263658);
    bodyLayout()->addWidget(makeBanner(body(), "Crédito del Socio", 36));

    auto* top = new QHBoxLayout;
    number_ = valueField(body(), "account", Picture::integer(true));
    number_->setMaximumWidth(110);
    name_ = valueField(body(), "name", Picture::text(30, true));
    top->addWidget(number_);
    top->addWidget(name_, 1);
    bodyLayout()->addLayout(top);

    auto* g = new QGridLayout;
    const Picture amount = Picture::decimal(2, false);
    FieldRows rows(g, body());
    rows.add("Crédito Mensual", {monthly_ = valueField(body(), "monthlyCredit", amount)});
    rows.add("Crédito Disponible del Mes", {availableMonth_ = valueField(body(), "availableMonth", amount)});
    rows.add("Tope de Crédito Global", {global_ = valueField(body(), "globalCredit", amount)});
    rows.add("Utilizado Global", {owed_ = valueField(body(), "owed", amount)});
    rows.add("Disponible Global", {availableGlobal_ = valueField(body(), "availableGlobal", amount)});
    rows.add("Tope Retención", {ceiling_ = valueField(body(), "ceiling", amount),
                                basis_ = valueField(body(), "ceilingBasis", Picture::text(20))});
    rows.add("Cierre Actual", {current_ = valueField(body(), "currentClosing", Picture::date())});
    rows.add("Próximo Cierre", {next_ = valueField(body(), "nextClosing", Picture::date())});
    g->setColumnStretch(3, 1);
    bodyLayout()->addLayout(g);
    bodyLayout()->addStretch(1);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("F8=Imprimir              F10=Flujo Anual"), body()));

    // The print button comes first, so Enter on the opened screen prints.
    printButton_ = addButton("", "Confirmar", [this] { print(true); });
    printButton_->setIcon(icon(Icon::Print));
    printButton_->setObjectName(QStringLiteral("print"));
    creditButton_ = addButton("", "Modificar Crédito", [this] { changeCredit(); });
    creditButton_->setIcon(icon(Icon::Credit));
    creditButton_->setObjectName(QStringLiteral("credit"));
    flowButton_ = addButton("", "Flujo", [this] { flow(); });
    flowButton_->setIcon(icon(Icon::Flow));
    flowButton_->setObjectName(QStringLiteral("flow"));
    button(Button::Refresh)->setVisible(false);
    button(Button::Help)->setVisible(false);
    setButtonTips(*this);

    addMenuAction(Menu::Acciones, "Imprimir", QKeySequence(Qt::Key_F8), [this] { print(false); });
    addMenuAction(Menu::Acciones, "Flujo", QKeySequence(Qt::Key_F10), [this] { flow(); });
    addMenuAction(Menu::Acciones, "Cambio de Credito", QKeySequence(Qt::Key_F9), [this] { changeCredit(); });
    bindKey(QKeySequence(Qt::Key_Return), [this] { print(false); });
    bindKey(QKeySequence(Qt::Key_Enter), [this] { print(false); });
    resize(640, 460);
  }

 protected:
  void onStart() override {
    std::string company;
    common::PGetNemp(company);
    setCompanyName(std::string(rtrimBlanks(company)));
    const Date today = Clock::today();
    // The credit row comes with the closing dates; a refresh reads it again.
    loadMemberCredit(account_, today, credit_, closings_);
    common::PTienePermiso(kCreditMenu, kCreditOption, right_);
    if (right_ == 0) creditButton_->setVisible(false);
    int pilu = 0;
    common::PesPilun(pilu);
    if (pilu == 1) {
      flowButton_->setVisible(false);
      const MemberCredit& c = credit_;
      if (c.found && redirect_) {
        if (c.status.empty() || c.status == "A" || c.status == "R")
          wsoccred2(account_);
        else
          messages().exclaim("La Cuenta no está Activa");
        closeForm(0);
        return;
      }
    }
    showCredit();
  }
  void refresh() override { load(); }
  void confirm() override { print(false); }

 private:
  // The 'PILU' site's credit view of an account: this screen, shown
  // without the site's redirection.
  static void wsoccred2(int& account) {
    WSocCredForm form(account, false);
    form.run();
  }

  void load() {
    loadMemberCredit(account_, credit_);
    showCredit();
  }

  void showCredit() {
    number_->setValue(account_);
    name_->setValue(credit_.name);
    monthly_->setValue(credit_.monthlyCredit);
    availableMonth_->setValue(credit_.availableMonth);
    availableMonth_->setWarning(lowAvailable(credit_.availableMonth));
    global_->setValue(credit_.globalCredit);
    owed_->setValue(credit_.owed);
    availableGlobal_->setValue(credit_.availableGlobal);
    availableGlobal_->setWarning(lowAvailable(credit_.availableGlobal));
    ceiling_->setValue(credit_.ceiling);
    basis_->setValue(creditBasisText(credit_.ceilingBasis));
    current_->setValue(closings_.current);
    next_->setValue(closings_.next);
  }

  // The projected retention straight to the printer, dated at the end of
  // the month before the previous closing.
  void print(bool fromButton) {
    const Date base = retentionReportDate(account_, Clock::today());
    if (const auto& report = terminalScreenLinks().RRetPrev) report(account_, base, "N", "N", "PRN");
    if (fromButton) load();
  }

  void flow() { WAnioCuenta(account_); }

  void changeCredit() {
    const std::string refusal = creditChangeRefusal(account_, right_ == 1, credit_.status);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      return;
    }
    WVRKCredCl(account_);
  }

  int& account_;
  bool redirect_;
  int right_ = 0;
  CreditClosings closings_;
  MemberCredit credit_;
  ValueField *number_, *name_, *monthly_, *availableMonth_, *global_, *owed_, *availableGlobal_, *ceiling_,
      *basis_, *current_, *next_;
  QPushButton *printButton_, *creditButton_, *flowButton_;
};

}  // namespace

TerminalScreenLinks& terminalScreenLinks() {
  static TerminalScreenLinks links;
  return links;
}

void WSocCred(int& account) {
  WSocCredForm form(account, true);
  form.run();
}

}  // namespace nax::terminal::screens
