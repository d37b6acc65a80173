// "Resumen del Comprobante": what one sales document amounts to, read only:
// its key, issue date, customer and currency, its total and pending amount,
// and its instalments counted, summed and the next one pending. The key is
// handed back as it came.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/screens/application.h"
#include "sales/duedates/document_summary.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::sales::duedates {
namespace screens {
namespace {

class WvResumenForm : public Dialog {
 public:
  WvResumenForm(const std::string& docuTip, int docuNro)
      : Dialog("wvresumen", "Resumen del Comprobante"), docuTip_(docuTip), docuNro_(docuNro) {
    grid_ = new QGridLayout;
    bodyLayout()->addLayout(grid_);
    type_ = field("DocuTip", Picture::text(7, true), 7);
    number_ = field("DocuNro", Picture::integer(false), 7);
    line(0, "Comprobante", {type_, number_});
    notFound_ = new QLabel(body());
    notFound_->setObjectName(QStringLiteral("NoExiste"));
    grid_->addWidget(notFound_, 0, 3, 1, 2);
    issued_ = field("DocuFchEmi", Picture::date(), 10);
    line(1, "Emisión", {issued_});
    account_ = field("Nro_deudor", Picture::integer(true), 7);
    name_ = field("Nom_deudor", Picture::text(30, true), 30);
    line(2, "Cliente", {account_, name_});
    currency_ = field("Moneda", Picture::text(5), 5);
    line(3, "Moneda", {currency_});
    total_ = field("DocuTotal", amountPicture(), 12);
    pending_ = field("DocuPend", amountPicture(), 12);
    line(4, "Total", {total_});
    line(5, "Pendiente", {pending_});
    instalments_ = field("Cuotas", Picture::integer(false), 4);
    pendingInstalments_ = field("CuotasPend", Picture::integer(false), 4);
    line(6, "Cuotas", {instalments_});
    line(7, "Cuotas pendientes", {pendingInstalments_});
    due_ = field("Monto", amountPicture(), 12);
    paid_ = field("Pagado", amountPicture(), 12);
    owed_ = field("Saldo", amountPicture(), 12);
    line(8, "Monto de las cuotas", {due_});
    line(9, "Pagado", {paid_});
    line(10, "Saldo de las cuotas", {owed_});
    nextDue_ = field("ProxVto", Picture::date(), 10);
    line(11, "Próximo vencimiento", {nextDue_});
    grid_->setColumnStretch(4, 1);
  }

 protected:
  void onStart() override {
    setUpPanel(*this);
    // Nothing here is confirmed: Enter closes as Esc does.
    button(Button::Confirm)->hide();
    display(loadDocumentSummary(docuTip_, docuNro_));
  }

  void refresh() override { display(loadDocumentSummary(docuTip_, docuNro_)); }
  void confirm() override { closeForm(); }

  // No grid to move.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:
  ValueField* field(const char* name, const Picture& picture, int chars) {
    ValueField* f = valueField(body(), picture, chars);
    f->setObjectName(QString::fromLatin1(name));
    return f;
  }
  void line(int row, const char* caption, std::initializer_list<ValueField*> fields) {
    grid_->addWidget(new QLabel(qs(caption), body()), row, 0);
    int col = 1;
    for (ValueField* f : fields) grid_->addWidget(f, row, col++, 1, f == name_ ? 3 : 1);
  }

  void display(const DocumentSummary& s) {
    type_->setValue(s.docuTip);
    number_->setValue(static_cast<long long>(s.docuNro));
    notFound_->setText(s.found ? QString() : qs(kNoDocumentText));
    for (ValueField* f : {issued_, account_, name_, currency_, total_, pending_, instalments_, pendingInstalments_,
                          due_, paid_, owed_, nextDue_})
      f->setValue(db::Null{});
    if (!s.found) return;
    issued_->setValue(s.issued);
    account_->setValue(static_cast<long long>(s.account));
    name_->setValue(s.accountName);
    currency_->setValue(s.currencySymbol.empty() ? std::to_string(s.currency) : s.currencySymbol);
    total_->setValue(s.total);
    pending_->setValue(s.pending);
    instalments_->setValue(static_cast<long long>(s.instalments));
    pendingInstalments_->setValue(static_cast<long long>(s.pendingInstalments));
    due_->setValue(s.due);
    paid_->setValue(s.paid);
    owed_->setValue(s.owed);
    if (!s.nextDue.empty()) nextDue_->setValue(s.nextDue);
  }

  std::string docuTip_;
  int docuNro_;
  QGridLayout* grid_ = nullptr;
  QLabel* notFound_ = nullptr;
  ValueField *type_ = nullptr, *number_ = nullptr, *issued_ = nullptr, *account_ = nullptr, *name_ = nullptr,
             *currency_ = nullptr, *total_ = nullptr, *pending_ = nullptr, *instalments_ = nullptr,
             *pendingInstalments_ = nullptr, *due_ = nullptr, *paid_ = nullptr, *owed_ = nullptr,
             *nextDue_ = nullptr;
};

}  // namespace
}  // namespace screens

// The dialog works on a copy: whatever happens in it, the caller's key
// stays as it was.
void wvresumen(std::string& docuTip, int& docuNro) {
  nax::screens::runForm<screens::WvResumenForm>(docuTip, docuNro);
}

}  // namespace nax::sales::duedates
