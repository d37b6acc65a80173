// "Línea de Compras": one line of an unconfirmed purchase document, new
// ("INS") or as stored ("UPD"); Siguiente and Anterior store it and hand
// the panel the step to the next or previous line.
#include <QPushButton>

#include "platform/core/session.h"
#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/invoicepanel/screens/transaction_parts.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using namespace nax::screens;

// Serves both modes with the same entries; "UPD" adds the stored values and the two step buttons.
// The outcome for the panel is the step, set just before the form closes.
class TfclinForm : public Transaction {
 public:
  TfclinForm(const InvoiceKey& key, int& line, const std::string& mode, int& step)
      : Transaction("tfclin", "Línea de Compras"), key_(key), line_(line), mode_(mode), step_(step) {
    // A new line has no number yet, so 0 is passed in place of one.
    FieldRows rows = keyRows(*this, key, mode == "UPD" ? line : 0);
    rows.add("Producto", {product_ = decimalEntry(body(), "Cod_prod", 0, "Producto")});
    rows.add("Cantidad", {quantity_ = columnEntry(body(), "CDOCUL", "CDocuCanti", 3, "Cantidad")});
    rows.add("Precio", {price_ = columnEntry(body(), "CDOCUL", "CPrecio", 4, "Precio")});
    rows.add("Desc.%", {discount_ = columnEntry(body(), "CDOCUL", "CDocuDescL", 2, "Desc.%")});
    rows.add("Bonif.%", {bonus_ = columnEntry(body(), "CDOCUL", "CDocuBoniL", 2, "Bonif.%")});
    rows.add("IVA", {vat_ = decimalEntry(body(), "CDocuIvaLi", 0, "IVA")});
    rows.add("Depósito", {depot_ = decimalEntry(body(), "Cod_deposi", 0, "Depósito")});
    vat_->setPictureLimits(3, false);
    depot_->setPictureLimits(3, false);
    product_->setPictureLimits(15, false);
    // Stepping needs a stored line to step from, so a new line gets no such buttons.
    if (mode == "UPD") {
      // They store as Confirmar does: a field that does not take what it
      // holds says so first.
      addButton("Anterior", "Anterior", [this] {
        if (entriesAccept()) store(-1);
      });
      addButton("Siguiente", "Siguiente", [this] {
        if (entriesAccept()) store(1);
      });
    }
    // Set at the start so that leaving without storing hands back 0, whatever the caller's
    // variable held before.
    step_ = 0;
  }

 protected:
  void onStart() override {
    LineEntry e;
    // The mode is tested first, so nothing is read for a new line and its entries stay as they
    // were created.
    if (mode_ == "UPD" && readLineEntry(key_, line_, e)) {
      product_->setValue(e.Cod_prod);
      quantity_->setValue(e.CDocuCanti);
      price_->setValue(e.CPrecio);
      discount_->setValue(e.CDocuDescL);
      bonus_->setValue(e.CDocuBoniL);
      vat_->setValue(Decimal(e.CDocuIvaLi));
      depot_->setValue(Decimal(e.Cod_deposi));
    }
    product_->setFocus();
  }
  // Step 0 stores the line and closes without asking the panel to move.
  void confirm() override { store(0); }

 private:
  // Checks the entries, saves, and only then sets the step and closes. Siguiente calls this with
  // 1: if saveLine refuses nothing, step_ becomes 1 and the panel can go on to the next line.
  void store(int step) {
    LineEntry e;
    auto product = product_->value(), quantity = quantity_->value(), price = price_->value(),
         discount = discount_->value(), bonus = bonus_->value(), vat = vat_->value(), depot = depot_->value();
    // Each value is empty when its entry holds no valid number. They are all tested before the
    // first is dereferenced, and the form stays open for correction.
    if (!product || !quantity || !price || !discount || !bonus || !vat || !depot) {
      messages().exclaim("Valor Inválido");
      return;
    }
    e.Cod_prod = *product;
    e.CDocuCanti = *quantity;
    e.CPrecio = *price;
    e.CDocuDescL = *discount;
    e.CDocuBoniL = *bonus;
    // The VAT code and the depot are typed in decimal entries but stored as whole numbers.
    e.CDocuIvaLi = static_cast<int>(vat->toInteger());
    e.Cod_deposi = static_cast<int>(depot->toInteger());
    const std::string refusal = saveLine(key_, mode_, line_, e);
    if (!refusal.empty()) {
      messages().exclaim(refusal);
      if (!closesTransaction(refusal)) return;
      // The refusal ends the form without the line having been stored, so the requested step is
      // dropped and the panel gets 0 instead of moving on.
      step = 0;
    }
    step_ = step;
    closeForm(1);
  }

  // A copy, since tfclin() passes a temporary key.
  InvoiceKey key_;
  int& line_;
  std::string mode_;
  // The caller's variable; it is written in the constructor and again at the end of store().
  int& step_;
  DecimalField *product_, *quantity_, *price_, *discount_, *bonus_, *vat_, *depot_;
};

}  // namespace

void tfclin(std::string& type, int& number, int& supplier, int& line, const std::string& mode, int& step) {
  runForm<TfclinForm>(InvoiceKey{type, number, supplier}, line, mode, step);
}

}  // namespace nax::purchases::invoicepanel::screens
