// WAnioCuenta, "Flujo de Cuenta": one account's credit figures, its
// retention totals and, month by month for twelve months, the instalments
// due, the part settled and the monthly credit left. Read only.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "terminal/account_flow.h"
#include "terminal/member_credit.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::terminal::screens {

using namespace nax::screens;

namespace {

// Used for both text and fill of a cell, which makes its figure invisible.
const QColor kGrey{192, 192, 192};
const QColor kGreen{0, 128, 0};

// The flow is opened once, in onStart, and kept in flow_. A refresh reads only the account's row
// again, so the retention totals, their dates and the situation stay as they were at opening,
// while the credit figures and the month list are drawn anew.
class WAnioCuentaForm : public Panel {
 public:
  explicit WAnioCuentaForm(int& account) : Panel("WAnioCuenta", "Flujo de Cuenta"), account_(account) {
    setHelpTopic(262178);
    setCompanyName("Flujo de Cuenta");

    auto* line1 = new QHBoxLayout;
    number_ = valueField(body(), "account", Picture::integer(true));
    number_->setMaximumWidth(110);
    name_ = valueField(body(), "name", Picture::text(30, true));
    line1->addWidget(number_);
    line1->addWidget(name_, 1);
    bodyLayout()->addLayout(line1);
    auto* line2 = new QHBoxLayout;
    habilitation_ = valueField(body(), "habilitation", Picture::integer(false, 6));  // six digits
    habilitation_->setMaximumWidth(110);
    habilitationName_ = valueField(body(), "habilitationName", Picture::text(40, true));
    situation_ = valueField(body(), "situation", Picture::text(25));
    line2->addWidget(habilitation_);
    line2->addWidget(habilitationName_, 2);
    line2->addWidget(situation_, 1);
    bodyLayout()->addLayout(line2);

    auto* g = new QGridLayout;
    const Picture amount = Picture::decimal(2, false);
    FieldRows rows(g, body());
    rows.add("Crédito Mensual", {monthly_ = valueField(body(), "monthlyCredit", amount)});
    rows.add("Disponible Mensual", {availableMonth_ = valueField(body(), "availableMonth", amount)});
    rows.add("Tope de Crédito Global", {global_ = valueField(body(), "globalCredit", amount)});
    rows.add("Utilizado Global", {owed_ = valueField(body(), "owed", amount)});
    rows.add("Disponible Global", {availableGlobal_ = valueField(body(), "availableGlobal", amount)});
    rows.add("Retención Vencida", {overdue_ = valueField(body(), "overdue", amount)});
    rows.add("Impagos", {unpaid_ = valueField(body(), "unpaid", amount),
                         unpaidDate_ = valueField(body(), "unpaidDate", Picture::date())});
    rows.add("Retención en Curso", {current_ = valueField(body(), "current", amount),
                                    currentDate_ = valueField(body(), "currentDate", Picture::date())});
    rows.add("Retención a Vencer", {upcoming_ = valueField(body(), "upcoming", amount),
                                    upcomingDate_ = valueField(body(), "upcomingDate", Picture::date())});
    g->setColumnStretch(3, 1);
    bodyLayout()->addLayout(g);

    grid_ = new Grid(body());
    grid_->addColumn("Mes", Picture::text(10), 10);
    grid_->addColumn("Ventas", Picture::decimal(3, false), 12);
    grid_->addColumn("Devoluciones", Picture::decimal(2, false), 13);
    grid_->addColumn("Disponible", Picture::decimal(2, false), 13);
    // The grid asks for the style through this callback, with columns counted from 0: 0 is "Mes",
    // 1 "Ventas", 2 "Devoluciones" and 3 "Disponible". A column added before the last one shifts
    // the numbers cellStyle tests.
    grid_->setCellStyle([this](int r, int c) { return cellStyle(r, c); });
    bodyLayout()->addWidget(grid_, 1);
    bodyLayout()->addWidget(new QLabel(
        QStringLiteral("Los disponibles futuros son teóricos y no incluyen reserva de cuotas fijas ni variables."),
        body()));

    button(Button::Refresh)->setVisible(false);
    button(Button::Help)->setVisible(false);
    panelIdLabel()->setVisible(true);
    resize(760, 820);
  }

 protected:
  // The fields set here are the ones showAccount does not touch; they come from flow_ and are
  // written this once.
  void onStart() override {
    openAccountFlow(account_, Clock::today(), flow_);
    situation_->setValue(flow_.situation);
    overdue_->setValue(flow_.buckets.overdue);
    unpaid_->setValue(flow_.unpaid);
    unpaidDate_->setValue(flow_.lastCollected);
    current_->setValue(flow_.buckets.current);
    currentDate_->setValue(flow_.currentPeriodEnd);
    upcoming_->setValue(flow_.buckets.upcoming);
    upcomingDate_->setValue(flow_.firstMonthEnd);
    panelIdLabel()->setVisible(false);
    // The row the flow was opened with is shown as it was read; a refresh
    // reads it again.
    showAccount(flow_.found, flow_.row);
  }
  void refresh() override { load(); }

 private:
  // The row is read into a local, so flow_.row keeps the one from the opening.
  void load() {
    FlowAccount a;
    const bool found = loadFlowAccount(account_, a);
    showAccount(found, a);
  }

  // Shared by the opening and the refresh. When the account is not found the fields keep what they
  // showed, but the list is emptied, because `rows` is handed to the grid outside the test.
  void showAccount(bool found, const FlowAccount& a) {
    std::vector<Grid::Row> rows;
    if (found) {
      number_->setValue(a.account);
      name_->setValue(a.name);
      habilitation_->setValue(a.habilitation);
      habilitationName_->setValue(a.habilitationName);
      monthly_->setValue(a.monthlyCredit);
      availableMonth_->setValue(a.availableMonth);
      // Set on every showing, in both directions: a refresh that brings the amount from 8 to 500
      // takes the warning off again.
      availableMonth_->setWarning(lowAvailable(a.availableMonth));
      global_->setValue(a.globalCredit);
      owed_->setValue(a.owed);
      availableGlobal_->setValue(a.availableGlobal);
      availableGlobal_->setWarning(lowAvailable(a.availableGlobal));
      // The months are worked out from the buckets of the opening and the monthly credit just
      // read, so a changed credit shows in the list after a refresh although the buckets are the
      // old ones.
      for (const FlowMonth& m : flowMonths(flow_.buckets, a.monthlyCredit))
        rows.push_back({m.label, m.sales, m.returns, m.available});
      messages().status("");
    }
    grid_->setRows(std::move(rows));
    // Must follow setRows, since it goes by the rows the grid now holds.
    showEmptyListNote(grid_->rowCount() == 0);
  }

  // Runs for any cell the grid asks about, so it depends only on the cell's row and column and the
  // figures in the grid.
  CellStyle cellStyle(int r, int c) const {
    CellStyle s;
    const Decimal value = cellDecimal(grid_->cell(r, c));
    // A zero in "Ventas" or "Devoluciones" becomes a plain grey block, so that only months with
    // movement show figures there.
    if ((c == 1 || c == 2) && value.isZero()) {
      s.text = kGrey;
      s.fill = kGrey;
    } else if (c == 3) {
      // The colour of "Disponible" depends first on the "Ventas" cell of the same row. A month
      // with no sales is green even when 8 is available; with sales of 300 and 8 available it
      // takes the warning colour, and with 500 available it keeps the default style.
      if (cellDecimal(grid_->cell(r, 1)).isZero()) {
        s.text = kGreen;
        s.fill = Qt::white;
      } else if (lowAvailable(value)) {
        s.text = kWarningText;
        s.fill = Qt::white;
      }
    }
    return s;
  }

  // A reference to the caller's variable, not a copy: it must outlive the form, and a refresh
  // reads whichever account it holds at that moment.
  int& account_;
  // Filled by openAccountFlow in onStart; showAccount needs its buckets, so it must not run before
  // that.
  AccountFlow flow_;
  ValueField *number_, *name_, *habilitation_, *habilitationName_, *situation_, *monthly_, *availableMonth_,
      *global_, *owed_, *availableGlobal_, *overdue_, *unpaid_, *unpaidDate_, *current_, *currentDate_,
      *upcoming_, *upcomingDate_;
  Grid* grid_;
};

}  // namespace

void WAnioCuenta(int& account) { runForm<WAnioCuentaForm>(account); }

}  // namespace nax::terminal::screens
