// "Ver Vencim. Afectados": the instalment rows that a payment-side document
// wrote, under its own key and under the documents it paid, with the totals
// of the rows shown. Rows of the document's own kind may be moved or split
// by an entitled user.
#include <QGridLayout>
#include <QLabel>

#include "common/station_context.h"
#include "platform/core/session.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::duedates {
namespace screens {
namespace {

constexpr const char* kNoRight = "No tiene Permiso para Modificar Vencimientos ";

class WVerVAfcForm : public Panel {
 public:
  WVerVAfcForm(std::string& docuTip, int& docuNro)
      : Panel("WVerVAfc", "Ver Vencim. Afectados"), docuTip_(docuTip), docuNro_(docuNro) {
    setHelpTopic(264019);
    resize(820, 460);
    auto* head = new QGridLayout;
    bodyLayout()->addLayout(head);
    head->addWidget(new QLabel(QStringLiteral("Comprobante"), body()), 0, 0);
    type_ = valueField(body(), Picture::text(7, true), 7);
    number_ = valueField(body(), Picture::integer(false), 7);
    head->addWidget(type_, 0, 1);
    head->addWidget(number_, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Cliente"), body()), 1, 0);
    account_ = valueField(body(), Picture::integer(true), 7);
    name_ = valueField(body(), Picture::text(30, true), 30);
    head->addWidget(account_, 1, 1);
    head->addWidget(name_, 1, 2, 1, 2);
    head->setColumnStretch(4, 1);

    grid_ = new Grid(body());
    bodyLayout()->addWidget(grid_, 1);
    grid_->addColumn(" VT ", Picture::text(3, true));
    grid_->addColumn(" Fecha ", Picture::date());
    grid_->addColumn(" Tipo  ", Picture::text(7, true));
    grid_->addColumn(" Nro ", Picture::integer(false, 7), 7);
    grid_->addColumn(" Monto ", amountPicture(), 11);
    grid_->addColumn(" Pagado ", amountPicture(), 11);
    grid_->addColumn(" Ordenado ", amountPicture(), 11);
    // The place of the row in the list read, which a sort by a heading
    // leaves with its record.
    index_ = grid_->addColumn("", Picture::integer());
    grid_->setColumnHidden(index_, true);
    grid_->onActivated([this](int) { enter(); });
    // Enter runs on the current row, or on none over an empty grid.
    bindKey(QKeySequence(Qt::Key_Return), [this] { enter(); });
    bindKey(QKeySequence(Qt::Key_Enter), [this] { enter(); });
    grid_->onCurrentRowChanged([this](int) { showCurrent(); });

    auto* totals = new QGridLayout;
    bodyLayout()->addLayout(totals);
    totalAmount_ = valueField(body(), amountPicture(), 12);
    totalPaid_ = valueField(body(), amountPicture(), 12);
    totalOrdered_ = valueField(body(), amountPicture(), 12);
    totals->addWidget(new QLabel(QStringLiteral(" Monto "), body()), 0, 1);
    totals->addWidget(new QLabel(QStringLiteral(" Pagado "), body()), 0, 2);
    totals->addWidget(new QLabel(QStringLiteral(" Ordenado "), body()), 0, 3);
    totals->addWidget(new QLabel(QStringLiteral("Totales"), body()), 1, 0);
    totals->addWidget(totalAmount_, 1, 1);
    totals->addWidget(totalPaid_, 1, 2);
    totals->addWidget(totalOrdered_, 1, 3);
    totals->setColumnStretch(4, 1);

    addButton("Visualizar", "visualizar", [this] { visualizar(); });
    addMenuAction(Menu::Acciones, "visualizar", {}, [this] { visualizar(); });
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
      bindKey(QKeySequence(k), [] {});
  }

  ~WVerVAfcForm() override { status_.clear(); }

 protected:
  void onStart() override {
    setUpPanel(*this);
    type_->setValue(docuTip_);
    number_->setValue(static_cast<long long>(docuNro_));
    std::string userName(10, ' ');
    common::PGetUsua(user_, userName);
    load();
    grid_->setFocus();
  }

  void refresh() override { load(); }
  void confirm() override { enter(); }

 private:
  void load() {
    list_ = loadAffectedDueDates(docuTip_, docuNro_);
    std::vector<Grid::Row> rows;
    rows.reserve(list_.rows.size());
    for (size_t i = 0; i < list_.rows.size(); ++i) {
      const DueDateRow& r = list_.rows[i];
      rows.push_back({r.key.vencTipo, r.key.docuFchVto, r.key.docuTip, static_cast<long long>(r.key.docuNro),
                      r.amount, r.paid, r.ordered, static_cast<long long>(i)});
    }
    // The customer is the one of the panel's own document; a document
    // without its header shows the account of the rows instead.
    int account = accountNumber_;
    std::string name = accountName_;
    if (!documentAccount(docuTip_, docuNro_, account, name) && !list_.rows.empty()) {
      account = list_.rows.back().account;
      name = list_.rows.back().accountName;
    }
    accountNumber_ = account;
    accountName_ = name;
    account_->setValue(static_cast<long long>(accountNumber_));
    name_->setValue(accountName_);
    totalAmount_->setValue(list_.totalAmount);
    totalPaid_->setValue(list_.totalPaid);
    totalOrdered_->setValue(list_.totalOrdered);
    grid_->setRows(std::move(rows));
    if (list_.limitExceeded) messages().exclaim(kGridLimitText);
    status_.empty(grid_->rowCount() == 0);
    showCurrent();
  }

  const DueDateRow* current() const {
    int r = grid_->currentRow();
    if (r < 0) return nullptr;
    return &list_.rows.at(static_cast<size_t>(std::get<long long>(grid_->cell(r, index_))));
  }

  void showCurrent() {
    if (const DueDateRow* r = current()) status_.show(affectedRowStatus(*r));
  }

  void enter() {
    const DueDateRow* r = current();
    // Only the rows of a document of the panel's own kind.
    if (!r || !sameKind(r->key.docuTip, docuTip_)) {
      messages().exclaim(notAllowedText(docuTip_));
      return;
    }
    // Read afresh each time, and granted only by an explicit row.
    if (!dueDateModifyRight(user_)) {
      messages().exclaim(kNoRight);
      return;
    }
    InstalmentKey k = r->key;
    WModiVto(k.docuTip, k.docuNro, k.docuFchVto, k.docuAsoTip, k.docuAsoNro, k.vencTipo);
    load();
  }

  void visualizar() {
    std::string text = voucherNumberText(docuNro_);
    openPaymentDocuments(docuTip_, text, accountNumber_);
  }

  std::string& docuTip_;
  int& docuNro_;
  int user_ = 0;
  int accountNumber_ = 0;
  std::string accountName_;
  DueDateList list_;
  StatusLine status_;
  int index_ = 0;  // the hidden column
  Grid* grid_ = nullptr;
  ValueField *type_ = nullptr, *number_ = nullptr, *account_ = nullptr, *name_ = nullptr;
  ValueField *totalAmount_ = nullptr, *totalPaid_ = nullptr, *totalOrdered_ = nullptr;
};

}  // namespace
}  // namespace screens

void WVerVAfc(std::string& docuTip, int& docuNro) { nax::screens::runForm<screens::WVerVAfcForm>(docuTip, docuNro); }

}  // namespace nax::duedates
