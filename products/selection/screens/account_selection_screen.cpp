// WSelImpu: a heading, an account and a heading name, handed on confirm to
// the chart-of-accounts browser by heading (wrplan) or by account (wiplan);
// and the two browsers, one list of accounts with their heading names.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QPushButton>

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/selection/screens/selection_screens.h"
#include "products/viewer/screens/panel_start.h"

namespace nax::products::selection::screens {
namespace {

using nax::screens::Grid;
using nax::screens::Picture;

// A heading code (`Cod_rubro`): nine digits in groups of 1, 1, 2, 2 and 3.
const std::string kHeadingMask = "9,9,99,99,999";

// Collects the three start values and runs one browser on confirm. `code_` refers to the caller's
// variable and is written only in confirm(), so closing the panel any other way leaves it as it
// came.
class WSelImpuForm : public nax::screens::Panel {
 public:
  WSelImpuForm(Decimal& code, const PlanBrowser& byHeading, const PlanBrowser& byAccount)
      : Panel("WSelImpu", "Seleccionar Imputación"), code_(code), byHeading_(byHeading), byAccount_(byAccount) {
    setHelpTopic(0);
    auto* lay = bodyLayout();
    auto line = [&](const char* text, QWidget* field) {
      auto* l = new QHBoxLayout;
      lay->addLayout(l);
      l->addWidget(nax::screens::caption(text, this));
      l->addWidget(field);
      l->addStretch(1);
    };
    name_ = new nax::screens::TextField(30, true, this);
    name_->setObjectName(QStringLiteral("Nom_rubro"));
    account_ = new nax::screens::DecimalField(3, this);
    account_->setObjectName(QStringLiteral("Cod_imputa"));
    account_->setPictureLimits(4, false);
    // The heading takes up to nine digits under the mask "9,9,99,99,999":
    // it is typed with or without its commas and shows grouped once left.
    heading_ = new nax::screens::TextField(static_cast<int>(kHeadingMask.size()), false, this);
    heading_->setObjectName(QStringLiteral("Cod_rubro"));
    // Commas are accepted anywhere and only the digits are counted, so both "110203004" and
    // "1,1,02,03,004" can be typed. The field's 13 characters are just enough for nine digits with
    // the mask's four commas.
    heading_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(,*[0-9]){0,9},*")), heading_));
    connect(heading_, &QLineEdit::editingFinished, this, [this] {
      // The commas are stripped before formatting, so leaving the field again regroups the same
      // digits. An empty field stays empty instead of showing a formatted zero.
      const std::string digits = headingDigits();
      heading_->setValue(digits.empty() ? "" : nax::screens::format(Decimal(digits), headingPicture()));
    });
    line("Descripción   : :", name_);
    line("Imputación  >=", account_);
    line("Rubro          >=", heading_);
    setTabOrder(name_, account_);
    // The heading has to stay last in the tab order, because leaving it forward is what confirms
    // the panel.
    setTabOrder(account_, heading_);
    // Leaving the heading forward, by Tab or Enter, confirms while no mouse
    // button is held; Shift+Tab only moves back.
    heading_->onValid([this] {
      // A click on another field or button takes the focus while the mouse button is still down.
      // Without this test, that click would open a browser.
      if (QApplication::mouseButtons() != Qt::NoButton) return true;
      confirm();
      return false;
    });
    button(Button::Confirm)->setVisible(true);
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar el Item Seleccionado"));
    button(Button::Refresh)->setVisible(false);
  }

 protected:
  void onStart() override { viewer::screens::startViewerPanel(*this); }
  void onShown() override { name_->setFocus(); }
  void confirm() override {
    // Both the button and leaving the heading lead here, so a call that arrives once the panel is
    // closing must not open a second browser.
    if (isClosing()) return;
    const std::string typed = headingDigits();
    // std::stoll throws on an empty string, hence the explicit 0. The digits count as a plain
    // number without padding: "1,1" gives 11, and the browser starts from heading 11.
    long long heading = typed.empty() ? 0 : std::stoll(typed);
    Decimal account = account_->value().value_or(Decimal(0));
    std::string name = name_->value();
    const PlanBrowser& browser =
        accountBrowserFor(heading, account) == AccountBrowser::Heading ? byHeading_ : byAccount_;
    // The browser works on local copies, and of these only `account` is used afterwards. An empty
    // function is skipped, which leaves the typed account in place.
    if (browser) browser(heading, account, name);
    // `account` still holds the typed value if the browser was left without a choice. Typing
    // 4111.010 and pressing Esc there hands back 4111.010; with only a heading typed it is 0, and
    // the caller's code is kept.
    code_ = accountHandedBack(code_, account);
    closeForm(1);
  }
  // The panel has no list: the moves of "Ver" change nothing.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  static Picture headingPicture() { return Picture::mask(kHeadingMask); }
  // The digits of the heading typed, without the mask's commas.
  std::string headingDigits() const {
    std::string digits;
    for (char c : heading_->value())
      if (c >= '0' && c <= '9') digits += c;
    return digits;
  }

  Decimal& code_;
  PlanBrowser byHeading_, byAccount_;
  nax::screens::TextField* name_ = nullptr;
  nax::screens::DecimalField* account_ = nullptr;
  nax::screens::TextField* heading_ = nullptr;
};

// One form serves both browsers, with `by_` deciding the title, the start value and the order. The
// three references are input and output at once: refresh() reads its start from them, and
// confirm() writes the chosen row into them.
class PlanBrowserForm : public nax::screens::Panel {
 public:
  PlanBrowserForm(AccountBrowser by, long long& heading, Decimal& account, std::string& headingName)
      : Panel(by == AccountBrowser::Heading ? "wrplan" : "wiplan",
              by == AccountBrowser::Heading ? "Plan de Cuentas por Rubro" : "Plan de Cuentas por Imputación"),
        by_(by), heading_(heading), account_(account), headingName_(headingName) {
    resize(560, 440);
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->addColumn(" Imputación ", Picture::decimal(3, false), 9);
    grid_->addColumn(" Rubro ", Picture::mask(kHeadingMask), 13);
    grid_->addColumn(" Descripción ", Picture::text(30, true), 30);
    grid_->onActivated([this](int) { confirm(); });
    bodyLayout()->addWidget(grid_, 1);
    button(Button::Confirm)->setVisible(true);
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar el Item Seleccionado"));
  }

 protected:
  void onStart() override {
    viewer::screens::startViewerPanel(*this);
    refresh();
  }
  void onShown() override { grid_->setFocus(); }
  void refresh() override {
    grid_->beginLoad();
    // The start values change only in confirm(), just before closing, so each refresh lists from
    // the same point. By heading, the received account plays no part in the read, and by account
    // the heading plays none.
    readPlanAccounts(by_, heading_, account_, [this](const PlanAccount& a) {
      // The result of addRow goes back to the reader as its signal to go on, so a false from the
      // grid stops the read. The order of the cells must match the columns added in the
      // constructor.
      return grid_->addRow({a.account, a.heading, a.headingName});
    });
    grid_->endLoad();
    nax::screens::showEmptyListNote(grid_->rowCount() == 0);
  }
  void confirm() override {
    const int r = grid_->currentRow();
    // With no current row, as on an empty list, the form still closes but the caller's three
    // values stay as received.
    if (r >= 0) {
      account_ = nax::screens::cellDecimal(grid_->cell(r, 0));
      heading_ = nax::screens::cellInt(grid_->cell(r, 1));
      headingName_ = common::fixedWidth(nax::screens::cellOr<std::string>(grid_->cell(r, 2), ""), 30);
    }
    closeForm(1);
  }

 private:
  AccountBrowser by_;
  long long& heading_;
  Decimal& account_;
  std::string& headingName_;
  Grid* grid_ = nullptr;
};

}  // namespace

void WSelImpu(Decimal& code, const PlanBrowser& byHeading, const PlanBrowser& byAccount) {
  nax::screens::runForm<WSelImpuForm>(code, byHeading, byAccount);
}
// Both browsers have the same type, so swapping these arguments would compile and open the wrong
// one: the heading browser comes first.
void WSelImpu(Decimal& code) { WSelImpu(code, wrplan, wiplan); }

void wrplan(long long& heading, Decimal& account, std::string& headingName) {
  nax::screens::runForm<PlanBrowserForm>(AccountBrowser::Heading, heading, account, headingName);
}
void wiplan(long long& heading, Decimal& account, std::string& headingName) {
  nax::screens::runForm<PlanBrowserForm>(AccountBrowser::Account, heading, account, headingName);
}

}  // namespace nax::products::selection::screens
