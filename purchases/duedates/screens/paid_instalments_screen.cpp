// "Ver Vtos. de Documentos Pago": the instalment rows that one payment-side
// purchase document created or paid, with the totals of the rows shown.
// "Ver Documento" opens the document's payment papers; a user who holds the
// right hands a row of a document of the payment's own kind to
// "Modificar Vto Compras", and the grid is read again afterwards.
#include <QPushButton>

#include "common/fixed_text.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/core/session.h"
#include "purchases/duedates/instalment_lists.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/duedates/screens/purchase_frame.h"

namespace nax::purchases::duedates::screens {
namespace {

using namespace nax::screens;

class WcVerVAfForm : public PurchaseFrame {
 public:
  WcVerVAfForm(const std::string& asoTip, int asoNro, int acreed)
      : PurchaseFrame("WcVerVAf", "Ver Vtos. de Documentos Pago"), asoTip_(asoTip), asoNro_(asoNro),
        acreed_(acreed) {
    setHelpTopic(262539);
    resize(900, 460);
    addHead(false, "Proveedor");
    addPaidRows(" Tipo ");

    addButton("Visualizar", "Ver Documento", [this] { visualizar(); });
    addModify("Modificar Vencimiento", [this] { modificar(); });
    addMenuAction(Menu::Acciones, "visualizar", {}, [this] { visualizar(); });
  }

 protected:
  void onStart() override { start(asoTip_, asoNro_, acreed_); }

  void load() override {
    list_ = loadPaidInstalments(asoTip_, asoNro_, acreed_);
    if (!list_.rows.empty()) name_->setValue(list_.Nom_acreed);
    std::vector<Grid::Row> rows;
    rows.reserve(list_.rows.size());
    for (const InstalmentRow& r : list_.rows)
      rows.push_back({r.key.vencTipo, r.key.fchVt, r.key.docuTip, r.key.docuNro, r.CDocuMonto, r.CDocuPagad,
                      r.CVencDocum});
    showRows(std::move(rows), list_.TotMont, list_.TotPaga, list_.TotOrd, list_.limitExceeded);
  }

  std::string statusAt(int place) const override { return paidRowStatus(list_.rows.at(static_cast<size_t>(place))); }

  // Enter and Confirmar change nothing here.
  void enter() override {}

 private:
  void modificar() {
    // Only rows of a document of the payment's own kind; without a row the
    // type is blank and no kind matches.
    const int p = currentPlace();
    if (p < 0 || !mayModifyFromAffected(list_.rows.at(static_cast<size_t>(p)).key.docuTip, asoTip_)) {
      messages().exclaim(notAllowedText(asoTip_));
      return;
    }
    const PurchaseInstalmentKey k = list_.rows.at(static_cast<size_t>(p)).key;
    WcModVto(k.docuTip, k.docuNro, k.acreed, k.fchVt, k.asoTip, k.asoNro, k.vencTipo);
    load();
  }

  // The papers of the payment document itself, whichever row is current.
  void visualizar() {
    std::string number = voucherNumberText(asoNro_);
    paydocs::screens::PverDoc2015(common::fixedWidth(asoTip_, 7), number, acreed_);
  }

  std::string asoTip_;
  int asoNro_, acreed_;
  PaidInstalments list_;
};

}  // namespace

void WcVerVAf(const std::string& asoTip, int asoNro, int acreed) {
  nax::screens::runForm<WcVerVAfForm>(asoTip, asoNro, acreed);
}

}  // namespace nax::purchases::duedates::screens
