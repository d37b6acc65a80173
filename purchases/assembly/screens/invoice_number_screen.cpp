// WpideNroFCRE: the number field and the buttons; the decision on the
// number is the assembly library's. Enter only moves the focus: F8, the
// Confirmar button and the menu entry confirm.
#include <QLabel>
#include <QPushButton>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "purchases/assembly/invoice_number.h"
#include "purchases/assembly/screens/assembly_screens.h"

namespace nax::purchases::assembly::screens {
namespace {

using namespace nax::screens;

class InvoiceNumberForm : public Transaction {
 public:
  InvoiceNumberForm(int& supplier, int& ok, int& number)
      : Transaction("WpideNroFCRE", "pide Nro FCRE"), supplier_(supplier), ok_(ok), number_(number) {
    setHelpTopic(263140);
    bodyLayout()->addWidget(caption("Se Requiere un Número de Factura del Proveedor", body()));
    bodyLayout()->addWidget(caption("Ingrese el Nro de FCRE", body()));
    field_ = new DecimalField(0, body());
    field_->setObjectName(QStringLiteral("VNro"));
    field_->setPictureLimits(7, false);
    field_->setCaption("el Nro de FCRE");
    field_->setAlignment(Qt::AlignRight);
    field_->setValue(Decimal(0));
    bodyLayout()->addWidget(field_);
    bodyLayout()->addWidget(caption("F8=Confirmar", body()));
    // F8 confirms as Confirmar does: a number the field refuses is told first.
    addMenuAction(Menu::Acciones, "Confirmar", Qt::Key_F8, [this] { trigger(Command::Confirm); });
    addMenuAction(Menu::Acciones, "Elegir", Qt::Key_F4, [] {});
    setButtonTips(*this);
    // This panel writes its Renovar tip in its own words.
    button(Button::Refresh)->setToolTip(QStringLiteral("Refresca Pantalla"));
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar = F8"));
    for (Button b : {Button::Refresh, Button::Confirm, Button::Close, Button::Help}) {
      button(b)->setAutoDefault(false);
      button(b)->setDefault(false);
    }
  }

 protected:
  void onStart() override { ok_ = 0; }
  void onShown() override {
    field_->setFocus();
    field_->selectAll();
  }
  void refresh() override { update(); }
  void confirm() override {
    const int typed = field_->value() ? static_cast<int>(field_->value()->trunc(0).toInteger()) : 0;
    if (confirmInvoiceNumber(supplier_, typed, ok_)) {
      number_ = typed;
      closeForm(1);
    }
  }

 private:
  int& supplier_;
  int& ok_;
  int& number_;
  DecimalField* field_ = nullptr;
};

}  // namespace

void WpideNroFCRE(int& supplier, int& ok, int& number) { runForm<InvoiceNumberForm>(supplier, ok, number); }

}  // namespace nax::purchases::assembly::screens
