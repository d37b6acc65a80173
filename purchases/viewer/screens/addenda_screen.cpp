// "Ver Adenda" of a purchase document: a short header that names the
// document and its addenda in a read-only box of fixed pitch. The key
// fields always show the key; a document not found (or without its
// supplier row) leaves everything else blank, the company line too.
#include <QLabel>
#include <QPlainTextEdit>

#include "documents/screens/view_head.h"
#include "platform/screens/application.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "purchases/viewer/purchase_addenda.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

using nax::screens::Picture;

class WcVerAdendaForm : public nax::screens::Panel {
 public:
  WcVerAdendaForm(std::string& type, int& number, int& supplier)
      : Panel("WcVerAdenda", "Ver Adenda"), type_(type), number_(number), supplier_(supplier),
        head_(bodyLayout(), this) {
    setHelpTopic(262536);
    resize(820, 560);
    titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));
    using Item = documents::screens::HeadItem;
    documents::screens::layLines(
        head_, {{Item::caption("Comprobante"), Item::field("CDocuTip", Picture::text(7, true), 7),
                 Item::field("CDocuNro", Picture::integer(false), 7), Item::caption("de Fecha"),
                 Item::field("CDocuFchEm", Picture::date(), 10), Item::caption("Moneda"),
                 Item::field("cDocuSimbM", Picture::text(5), 5)},
                {Item::caption("Proveedor"), Item::field("Nro_acreed", Picture::integer(true), 7),
                 Item::field("Nom_acreed", Picture::text(30, true), 30)}});
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("cDocuAdend"));
    text_->setReadOnly(true);
    text_->setFont(nax::screens::fixedPitchFont());
    bodyLayout()->addWidget(text_, 1);
    nax::screens::setButtonTips(*this);
  }

 protected:
  void onStart() override {
    documents::screens::showCompanyName(*this);
    reload();
    text_->setFocus();
  }
  void refresh() override { reload(); }

 private:
  void reload() {
    const PurchaseAddenda a = readPurchaseAddenda({type_, number_, supplier_});
    head_.set("CDocuTip", type_);
    head_.set("CDocuNro", number_);
    head_.set("Nro_acreed", supplier_);
    head_.set("CDocuFchEm", a.CDocuFchEm);
    head_.set("cDocuSimbM", a.cDocuSimbM);
    head_.set("Nom_acreed", a.Nom_acreed);
    text_->setPlainText(nax::screens::qs(a.cDocuAdend));
    // A document not found blanks the company line as well, until the
    // screen opens again.
    if (!a.found) setCompanyName("");
  }

  std::string& type_;
  int& number_;
  int& supplier_;
  nax::screens::FieldLines head_;
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace

void WcVerAdenda(std::string& type, int& number, int& supplier) {
  nax::screens::runForm<WcVerAdendaForm>(type, number, supplier);
}

}  // namespace nax::purchases::viewer::screens
