// "Resumen del Comprobante": what one sales document amounts to, read only:
// its key, issue date, customer and currency, its total and pending amount,
// and its instalments counted, summed and the next one pending. The key is
// handed back as it came.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "sales/duedates/document_summary.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"

namespace nax::sales::duedates::screens {
namespace {

// Shows one summary without editing it. Opening and refreshing take the same path: load by the
// stored key, then hand the whole result to display.
class WvResumenForm : public Dialog {
 public:
  // Builds the empty fields and their layout only; nothing is read from the database until
  // onStart.
  WvResumenForm(const std::string& docuTip, int docuNro)
      : Dialog("wvresumen", "Resumen del Comprobante"), docuTip_(docuTip), docuNro_(docuNro) {
    grid_ = new QGridLayout;
    bodyLayout()->addLayout(grid_);
    FieldRows rows(grid_, body());
    type_ = valueField(body(), "DocuTip", Picture::text(7, true), 7);
    number_ = valueField(body(), "DocuNro", Picture::integer(false), 7);
    rows.add("Comprobante", {type_, number_});
    notFound_ = new QLabel(body());
    notFound_->setObjectName(QStringLiteral("NoExiste"));
    // Placed by hand in grid row 0, across columns 3 and 4, and not through FieldRows. A change in
    // the order or width of the rows has to leave those cells free.
    grid_->addWidget(notFound_, 0, 3, 1, 2);
    issued_ = valueField(body(), "DocuFchEmi", Picture::date(), 10);
    rows.add("Emisión", {issued_});
    account_ = valueField(body(), "Nro_deudor", Picture::integer(true), 7);
    name_ = valueField(body(), "Nom_deudor", Picture::text(30, true), 30);
    rows.add("Cliente", {account_, name_}, 3);
    currency_ = valueField(body(), "Moneda", Picture::text(5), 5);
    rows.add("Moneda", {currency_});
    total_ = valueField(body(), "DocuTotal", amountPicture(), 12);
    pending_ = valueField(body(), "DocuPend", amountPicture(), 12);
    rows.add("Total", {total_});
    rows.add("Pendiente", {pending_});
    instalments_ = valueField(body(), "Cuotas", Picture::integer(false), 4);
    pendingInstalments_ = valueField(body(), "CuotasPend", Picture::integer(false), 4);
    rows.add("Cuotas", {instalments_});
    rows.add("Cuotas pendientes", {pendingInstalments_});
    due_ = valueField(body(), "Monto", amountPicture(), 12);
    paid_ = valueField(body(), "Pagado", amountPicture(), 12);
    owed_ = valueField(body(), "Saldo", amountPicture(), 12);
    rows.add("Monto de las cuotas", {due_});
    rows.add("Pagado", {paid_});
    rows.add("Saldo de las cuotas", {owed_});
    nextDue_ = valueField(body(), "ProxVto", Picture::date(), 10);
    rows.add("Próximo vencimiento", {nextDue_});
    // Gives column 4 the stretch, so extra width goes there before it widens columns without one.
    grid_->setColumnStretch(4, 1);
  }

 protected:
  void onStart() override {
    setUpPanel(*this);
    // Nothing here is confirmed: Enter closes as Esc does.
    button(Button::Confirm)->hide();
    // Comes after the panel is set up, and the values are loaded here for the first time.
    display(loadDocumentSummary(docuTip_, docuNro_));
  }

  // Reads the database again instead of redrawing old values, so changes committed since the last
  // read can show.
  void refresh() override { display(loadDocumentSummary(docuTip_, docuNro_)); }
  void confirm() override { closeForm(); }

  // No grid to move.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

 private:

  // Fills the form from one summary and may run many times on the same widgets, so it must leave
  // nothing behind from the run before.
  void display(const DocumentSummary& s) {
    type_->setValue(s.docuTip);
    number_->setValue(s.docuNro);
    // The text is set in both cases, so a message from an earlier read disappears once the
    // document is found.
    notFound_->setText(s.found ? QString() : qs(kNoDocumentText));
    // Every field except the key is blanked before the test below. If a document was shown and is
    // gone at the next refresh, its old amounts would otherwise stay beside the not-found text. A
    // field added to the form belongs in this list too.
    for (ValueField* f : {issued_, account_, name_, currency_, total_, pending_, instalments_, pendingInstalments_,
                          due_, paid_, owed_, nextDue_})
      f->setValue(db::Null{});
    // From here on the values describe a real document; without one the fields stay blank and do
    // not show zeros.
    if (!s.found) return;
    issued_->setValue(s.issued);
    account_->setValue(s.account);
    name_->setValue(s.accountName);
    // A currency without a symbol is shown by its number, so code 2 with an empty symbol appears
    // as "2".
    currency_->setValue(s.currencySymbol.empty() ? std::to_string(s.currency) : s.currencySymbol);
    total_->setValue(s.total);
    pending_->setValue(s.pending);
    instalments_->setValue(s.instalments);
    pendingInstalments_->setValue(s.pendingInstalments);
    due_->setValue(s.due);
    paid_->setValue(s.paid);
    owed_->setValue(s.owed);
    // An empty date means there is no next due date to show, and the field keeps the null set
    // above.
    if (!s.nextDue.empty()) nextDue_->setValue(s.nextDue);
  }

  // The key is held by value because each refresh reads with it again, and no change can reach the
  // caller through it.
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

// The dialog works on a copy: whatever happens in it, the caller's key
// stays as it was.
void wvresumen(std::string& docuTip, int& docuNro) {
  nax::screens::runForm<WvResumenForm>(docuTip, docuNro);
}

}  // namespace nax::sales::duedates::screens
