#include "sales/duedates/screens/panel_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/list_note.h"
#include "retention/instalment_reference.h"
#include "sales/duedates/credit_reference.h"
#include "sales/viewer/screens/option_grid.h"

namespace nax::duedates::screens {

void setUpPanel(Form& form) {
  form.button(Form::Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  setButtonTips(form);
  sales_viewer::showCompanyName(form);
}

Picture amountPicture() { return Picture::decimal(2, false); }

DueDateFrame::DueDateFrame(const char* objectName, const char* title) : Panel(objectName, title) {}

// The status line is the panel's own while it is open.
DueDateFrame::~DueDateFrame() { messages().status(""); }

void DueDateFrame::addHead(bool withIssueDate) {
  auto* head = new QGridLayout;
  bodyLayout()->addLayout(head);
  FieldRows rows(head, body());
  type_ = valueField(body(), "", Picture::text(7, true), 7);
  number_ = valueField(body(), "", Picture::integer(false), 7);
  if (withIssueDate) {
    issued_ = valueField(body(), "", Picture::date(), 10);
    rows.add("Comprobante", {type_, number_, issued_});
  } else {
    rows.add("Comprobante", {type_, number_});
  }
  account_ = valueField(body(), "", Picture::integer(true), 7);
  name_ = valueField(body(), "", Picture::text(30, true), 30);
  const int span = withIssueDate ? 3 : 2;
  rows.add("Cliente", {account_, name_}, span);
  head->setColumnStretch(span + 2, 1);
}

void DueDateFrame::addGrid(const std::vector<Grid::Column>& columns) {
  grid_ = new Grid(body());
  bodyLayout()->addWidget(grid_, 1);
  for (const Grid::Column& c : columns) grid_->addColumn(c.caption, c.picture, c.width);
  place_ = grid_->addColumn("", Picture::integer());
  grid_->setColumnHidden(place_, true);
  grid_->onActivated([this](int) { enter(); });
  bindKey(QKeySequence(Qt::Key_Return), [this] { enter(); });
  bindKey(QKeySequence(Qt::Key_Enter), [this] { enter(); });
  grid_->onCurrentRowChanged([this](int) { showCurrent(); });
}

QGridLayout* DueDateFrame::addTotals(const char* amount, const char* paid, const char* ordered) {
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

void DueDateFrame::showList(const std::function<Grid::Row(const DueDateRow&)>& cells) {
  std::vector<Grid::Row> rows;
  rows.reserve(list_.rows.size());
  for (size_t i = 0; i < list_.rows.size(); ++i) {
    Grid::Row row = cells(list_.rows[i]);
    row.emplace_back(std::in_place_type<long long>, static_cast<long long>(i));
    rows.push_back(std::move(row));
  }
  totalAmount_->setValue(list_.totalAmount);
  totalPaid_->setValue(list_.totalPaid);
  totalOrdered_->setValue(list_.totalOrdered);
  grid_->setRows(std::move(rows));
  if (list_.limitExceeded) messages().exclaim(Grid::kLimitText);
  showEmptyListNote(grid_->rowCount() == 0);
  showCurrent();
}

const DueDateRow* DueDateFrame::current() const {
  int r = grid_->currentRow();
  if (r < 0) return nullptr;
  return &list_.rows.at(static_cast<size_t>(std::get<long long>(grid_->cell(r, place_))));
}

void DueDateFrame::showCurrent() {
  if (const DueDateRow* r = current()) messages().status(rowStatus(*r));
}

void openPaymentDocuments(const std::string& voucherType, std::string& voucherNumber, int account) {
  paydocs::PverDoc2015(voucherType, voucherNumber, account);
}

std::string instalmentReferenceText(const InstalmentKey& key, int profile) {
  // Credit-side documents are referenced by the due dates' own count.
  if (!retention::creditReferenceInstalled()) retention::setCreditReference(PVCuota2);
  std::string reference;
  retention::PVCuota(key.docuTip, key.docuNro, key.docuAsoTip, key.docuAsoNro, profile, key.vencTipo, key.docuFchVto,
                     reference);
  int number = 0;
  retention::PNrodeCuota(key.docuTip, key.docuNro, key.docuFchVto, key.vencTipo, number);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", number);
  return reference + buf;
}

}  // namespace nax::duedates::screens
