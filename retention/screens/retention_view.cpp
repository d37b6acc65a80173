// WRetVen2, "Ver Retención Prevista": the rows of a computed retention list
// that a run would retain, with pending amount and interest in national
// currency and their totals. It stores nothing and hands its parameters
// back as they came; the due dates of a row's document and the printout
// open from here.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "retention/retention_view_rows.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/due_date_screens.h"

namespace nax::retention::screens {

using namespace nax::screens;

namespace {

// The panel lives in a function-local static, so it is constructed at the first call, even if
// setDueDatePanel runs during static initialisation. It stays empty until one is set.
DueDatePanel& dueDatePanel() {
  static DueDatePanel panel;
  return panel;
}

// Keeps references to the caller's variables, which have to outlive the form, and computes its
// rows from list_ on every load, so the grid is only a display copy.
class WRetVen2Form : public Panel {
 public:
  WRetVen2Form(Date& retentionDate, int& habilitation, int& account, Decimal& rate, array& list, int& rows)
      : Panel("WRetVen2", "Ver Retención Prevista"),
        date_(retentionDate), habilitation_(habilitation), account_(account), rate_(rate), list_(list), rows_(rows) {
    setHelpTopic(263353);
    menuBar()->setVisible(false);

    auto* head = new QHBoxLayout;
    dateField_ = valueField(body(), "retentionDate", Picture::date());
    habilitationField_ = valueField(body(), "habilitation", Picture::integer(false, 6));
    habilitationField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accountField_ = valueField(body(), "account", Picture::integer(true, 7));
    accountField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (ValueField* f : {dateField_, habilitationField_, accountField_}) {
      f->setMaximumWidth(110);
      head->addWidget(f);
    }
    head->addStretch(1);
    bodyLayout()->addLayout(head);

    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("grid"));
    // The column order is a contract: load() fills the cells in this order, and showDueDates()
    // reads the type from column 1 and the number from column 2.
    grid_->addColumn(" fvto ", Picture::date());
    grid_->addColumn(" tipo ", Picture::text(7, true));
    grid_->addColumn(" nro ", Picture::integer(false, 7));
    grid_->addColumn(" mon ", Picture::integer(false, 2));
    grid_->addColumn(" vtip ", Picture::text(3, true));
    grid_->addColumn(" monto ", Picture::decimal(2, false, 12));
    grid_->addColumn(" interes ", Picture::decimal(2, false, 12));
    // The rows may be typed over; that changes only what shows until the
    // next load, except that Vencim takes the current row as it stands.
    grid_->setEditable(true);
    bodyLayout()->addWidget(grid_, 1);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totalPending_ = valueField(body(), "totalAmount", Picture::decimal(2, false, 12));
    totalInterest_ = valueField(body(), "totalInterest", Picture::decimal(2, false, 12));
    for (ValueField* f : {totalPending_, totalInterest_}) {
      f->setReadOnly(false);  // typing changes only what shows, until the next refresh
      f->setFocusPolicy(Qt::StrongFocus);
      f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      f->setMaximumWidth(120);
      totals->addWidget(f);
    }
    bodyLayout()->addLayout(totals);

    dueDates_ = addButton("", "Ver Información", [this] { showDueDates(); });
    dueDates_->setObjectName(QStringLiteral("vencim"));
    dueDates_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    print_ = addButton("", "Imprimir", [this] { print(); });
    print_->setObjectName(QStringLiteral("imprimir"));
    print_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setButtonTips(*this, TipSpelling::Accented);
    resize(860, 480);
  }

  Grid* grid() const { return grid_; }

 protected:
  // PUsPuSu fills six values at once, of which only the company name is used here. load() comes
  // last, once the buttons and the title are set.
  void onStart() override {
    dueDates_->setEnabled(true);
    print_->setEnabled(true);
    int user = 0, branch = 0;
    std::string userName, station, branchName, company;
    common::PUsPuSu(user, userName, station, branch, branchName, company);
    setCompanyName(std::string(rtrimBlanks(company)));
    titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
    // The call toggles, so it is made only while the id shows; otherwise it would turn the id on.
    if (panelIdShown()) togglePanelId();
    load();
  }
  void onShown() override { grid_->setFocus(); }
  void refresh() override { load(); }

 private:
  // Rebuilds the grid, the head fields and the totals from the caller's data, which drops whatever
  // was typed over them. It serves both the start and a refresh.
  void load() {
    bool truncated = false;
    // The grid takes at most kRowLimit rows; truncated comes back true when the list had more, and
    // the person is then told.
    const RetentionView view = retentionViewRows(list_, rows_, rate_, Grid::kRowLimit, &truncated);
    std::vector<Grid::Row> rows;
    rows.reserve(view.rows.size());
    for (const RetentionViewRow& r : view.rows)
      rows.push_back({r.due, r.docType, r.docNumber, r.currency,
                      r.instalmentType, r.pending.round(2), r.interest.round(2)});
    grid_->setRows(std::move(rows));
    if (truncated) messages().exclaim(Grid::kLimitText);
    dateField_->setValue(date_);
    habilitationField_->setValue(habilitation_);
    accountField_->setValue(account_);
    totalPending_->setValue(view.totalPending);
    totalInterest_->setValue(view.totalInterest);
    if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
    // This asks view.rows because rows was moved into the grid and its content can no longer be
    // relied on.
    showEmptyListNote(view.rows.empty());
    grid_->setFocus();
  }

  // Without a current row the panel opens with an empty type and number 0. A panel set through
  // setDueDatePanel takes precedence over duedates::WVerVenc.
  void showDueDates() {
    std::string type;
    int number = 0;
    if (int r = grid_->currentRow(); r >= 0) {
      type = grid_->text(r, 1);
      number = cellInt(grid_->cell(r, 2));
    }
    if (DueDatePanel& panel = dueDatePanel())
      panel(type, number);
    else
      duedates::WVerVenc(type, number);
    update();
  }

  // Pretven2 works from list_, not from the grid, so typed-over cells do not reach the paper. The
  // current row is noted before and selected again afterwards if it still exists.
  void print() {
    const int at = grid_->currentRow();
    // "SCR" is neither "PRN" nor "FIL", so Pretven2 shows the preview.
    std::string output = "SCR";
    Pretven2(date_, habilitation_, account_, rate_, list_, rows_, output);
    if (at >= 0 && at < grid_->rowCount()) grid_->setCurrentRow(at);
    update();
  }

  Date& date_;
  int& habilitation_;
  int& account_;
  Decimal& rate_;
  array& list_;
  int& rows_;
  ValueField *dateField_, *habilitationField_, *accountField_, *totalPending_, *totalInterest_;
  Grid* grid_;
  QPushButton *dueDates_, *print_;
};

}  // namespace

// Replaces the panel for later openings of the due dates; an empty one brings back
// duedates::WVerVenc.
void setDueDatePanel(DueDatePanel panel) { dueDatePanel() = std::move(panel); }

// Installing the hooks on every call does no harm, because hooks already set are kept. The form
// can live on the stack and hold references, as run() returns only when the screen closes.
void WRetVen2(Date& retentionDate, int& habilitation, int& account, Decimal& rate, array& list, int& rows) {
  installRetentionScreens();
  WRetVen2Form form(retentionDate, habilitation, account, rate, list, rows);
  form.run();
}

}  // namespace nax::retention::screens
