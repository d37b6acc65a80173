// "Ver Vencimientos": the instalment rows of one purchase document under a
// head that names the document and its supplier, with the totals of the
// rows shown. A user who holds the right hands one instalment of the
// document itself or of its purchase order to "Modificar Vto Compras",
// with option "1" or Modificar; the grid is read again afterwards.
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/option_grid.h"
#include "platform/screens/panel_notes.h"
#include "purchases/duedates/instalment_lists.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/duedates/screens/purchase_frame.h"

namespace nax::purchases::duedates::screens {
namespace {

using namespace nax::screens;
using documents::screens::amountPicture;

constexpr const char* kAssociatedText = "No se Permite Modificar Vencimiento de Comprobante Asociado";

class WcVerVencForm : public PurchaseFrame {
 public:
  WcVerVencForm(const std::string& docuTip, int docuNro, int acreed)
      : PurchaseFrame("WcVerVenc", "Ver Vencimientos"), docuTip_(docuTip), docuNro_(docuNro), acreed_(acreed) {
    setHelpTopic(262540);
    resize(1100, 480);
    addHead(true, "Proveedor", true);
    options_ = new OptionGrid(body());
    addGrid({{" Op. ", Picture::text(1, true)},
             {" VT ", Picture::text(3, true)},
             {" Fecha ", Picture::date()},
             {" Tipo ", Picture::text(7, true)},
             {" Nro. ", Picture::integer(false, 7), 7},
             {" Monto ", amountPicture(), 11},
             {" Pagado ", amountPicture(), 11},
             {" Document ", amountPicture(), 11},
             {" Perf ", Picture::integer(false, 3)}},
            options_);
    // Enter acts in the option column only; a double click on any cell.
    options_->onEnter([this](int column) {
      if (column == 0) enter();
    });
    options_->onDoubleClick([this] { enter(); });
    addTotals(" Monto ", " Pagado ", " Document ");

    button(Button::Confirm)->setVisible(true);
    addModify("1=Modificar Vencimiento", [this] { modificar(); });
  }

 protected:
  void onStart() override { start(docuTip_, docuNro_, acreed_); }

  void load() override {
    list_ = loadDocumentInstalments(docuTip_, docuNro_, acreed_);
    // The head takes the document's values from its rows, and keeps the
    // last ones when none is read.
    if (!list_.rows.empty()) {
      description_->setValue(list_.CDocuDes);
      issued_->setValue(list_.CDocuFchEm);
      name_->setValue(list_.Nom_acreed);
    }
    std::vector<Grid::Row> rows;
    rows.reserve(list_.rows.size());
    for (const InstalmentRow& r : list_.rows)
      rows.push_back({std::string(), r.key.vencTipo, r.key.fchVt, r.key.asoTip, r.key.asoNro, r.CDocuMonto,
                      r.CDocuPagad, r.CVencDocum, r.CVencPlazC});
    showRows(std::move(rows), list_.TotMon, list_.TotPag, list_.TotDoc, list_.limitExceeded);
  }

  // The grid's rows carry no text for the status line of their own.
  std::string statusAt(int) const override { return ""; }

  // Option "1" modifies the row's instalment; the grid is read again
  // whatever the option was.
  void enter() override {
    if (!holdsRight()) return;
    const InstalmentRow* r = current();
    const std::string option = r ? options_->option(grid_->currentRow()) : std::string();
    if (option == "1") {
      if (mayModifyFromDocument(docuTip_, r->key.asoTip))
        modify(*r);
      else
        messages().exclaim(notAllowedText(r->key.asoTip));
    } else if (!option.empty() && option != " ") {
      messages().exclaim(kUnknownOptionText);
    }
    load();
  }

 private:
  const InstalmentRow* current() const {
    int p = currentPlace();
    return p < 0 ? nullptr : &list_.rows.at(static_cast<size_t>(p));
  }

  // Modificar acts on the current row whatever options were typed.
  void modificar() {
    // Without a row the associated type is blank and belongs to no
    // document: nothing is modified.
    const InstalmentRow* r = current();
    if (!r || !mayModifyFromDocument(docuTip_, r->key.asoTip)) {
      messages().exclaim(kAssociatedText);
      return;
    }
    modify(*r);
    load();
  }

  // The row's own key: the grid is read again afterwards, so the copy
  // outlives the rows it came from.
  void modify(const InstalmentRow& row) {
    const PurchaseInstalmentKey k = row.key;
    WcModVto(k.docuTip, k.docuNro, k.acreed, k.fchVt, k.asoTip, k.asoNro, k.vencTipo);
  }

  std::string docuTip_;
  int docuNro_, acreed_;
  DocumentInstalments list_;
  OptionGrid* options_ = nullptr;
};

}  // namespace

void WcVerVenc(const std::string& docuTip, int docuNro, int acreed) {
  nax::screens::runForm<WcVerVencForm>(docuTip, docuNro, acreed);
}

}  // namespace nax::purchases::duedates::screens
