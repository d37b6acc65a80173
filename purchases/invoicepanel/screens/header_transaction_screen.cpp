// "Cabezal de Compras": the issue date, the two header discounts, the
// depot and the notes of an unconfirmed purchase document; never its key.
#include "platform/core/session.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/screens/transaction_parts.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens;

// Reads the stored values into the entries when it starts and sends them back as one HeaderEntry
// on confirm. The key is shown but has no entry that could change it.
class TfcreForm : public Transaction {
 public:
  explicit TfcreForm(const InvoiceKey& key) : Transaction("tfcre", "Cabezal de Compras"), key_(key) {
    FieldRows rows = keyRows(*this, key, 0);
    issued_ = new DateField(body());
    issued_->setObjectName(QStringLiteral("CDocuFchEm"));
    rows.add("Emisión", {issued_});
    rows.add("Descuentos", {d1_ = columnEntry(body(), "CDOCUM", "CDocuDto1", 2, "Descuentos", false),
                            d2_ = columnEntry(body(), "CDOCUM", "CDocuDto2", 2, "Descuentos", false)});
    rows.add("Depósito", {depot_ = decimalEntry(body(), "CDocuDepos", 0, "Depósito")});
    depot_->setPictureLimits(3, false);
    note1_ = new TextField(60, false, body());
    note1_->setObjectName(QStringLiteral("CDocuComen"));
    note2_ = new TextField(110, false, body());
    note2_->setObjectName(QStringLiteral("CDocuCom2"));
    rows.add("Observaciones", {note1_});
    // The blank caption sets the second note under the first, as part of the same "Observaciones".
    rows.add("", {note2_});
  }

 protected:
  void onStart() override {
    HeaderEntry e;
    // A document that cannot be read closes the form at once, so empty entries can never be saved
    // over its header.
    if (!readHeaderEntry(key_, e)) {
      messages().exclaim(kNoDocumentText);
      closeForm();
      return;
    }
    issued_->setValue(e.CDocuFchEm);
    d1_->setValue(e.CDocuDto1);
    d2_->setValue(e.CDocuDto2);
    depot_->setValue(Decimal(e.CDocuDepos));
    note1_->setValue(e.CDocuComen);
    note2_->setValue(e.CDocuCom2);
    issued_->setFocus();
  }
  void confirm() override {
    auto issued = issued_->value();
    auto d1 = d1_->value(), d2 = d2_->value(), depot = depot_->value();
    // An entry whose text gives no value comes back empty. The four are tested together before the
    // first one is dereferenced below, and the form stays open.
    if (!issued || !d1 || !d2 || !depot) {
      messages().exclaim("Valor Inválido");
      return;
    }
    // Filled by position, so the order here must follow the fields of HeaderEntry: date, two
    // discounts, depot, two notes. The depot is typed as a decimal and stored as a whole number.
    HeaderEntry e{*issued, *d1, *d2, static_cast<int>(depot->toInteger()), note1_->value(), note2_->value()};
    const std::string refusal = saveHeader(key_, e);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      // A refusal that leaves the transaction open returns to the entries as typed. One that ends
      // it goes on to the same closeForm(1) as a stored header.
      if (!closesTransaction(refusal)) return;
    }
    closeForm(1);
  }

 private:
  // A copy, because tfcre() builds the form from a temporary key that a reference member could not
  // rely on.
  InvoiceKey key_;
  DateField* issued_;
  DecimalField *d1_, *d2_, *depot_;
  TextField *note1_, *note2_;
};

}  // namespace

void tfcre(std::string& type, int& number, int& supplier) { runForm<TfcreForm>(InvoiceKey{type, number, supplier}); }

}  // namespace nax::purchases::invoicepanel::screens
