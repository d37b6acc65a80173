// "Ver Vencimientos": the instalment rows of one purchase document under a
// head that names the document and its supplier, with the totals of the
// rows shown. A user who holds the right hands one instalment of the
// document itself or of its purchase order to "Modificar Vto Compras",
// with option "1" or Modificar; the grid is read again afterwards.
#include <QAction>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/screens/option_grid.h"
#include "purchases/duedates/instalment_lists.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "sales/duedates/screens/panel_parts.h"
#include "sales/viewer/screens/option_grid.h"

namespace nax::purchases::duedates {
namespace screens {
namespace {

using namespace nax::screens;
using sales::duedates::screens::amountPicture;
using sales::duedates::screens::InstalmentFrame;

constexpr const char* kAssociatedText = "No se Permite Modificar Vencimiento de Comprobante Asociado";

class WcVerVencForm : public InstalmentFrame {
 public:
  WcVerVencForm(const std::string& docuTip, int docuNro, int acreed)
      : InstalmentFrame("WcVerVenc", "Ver Vencimientos"), docuTip_(docuTip), docuNro_(docuNro), acreed_(acreed) {
    setHelpTopic(262540);
    resize(1000, 480);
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
    modifyButton_ = addButton("Modificar", "1=Modificar Vencimiento", [this] { modificar(); });
    addMenuAction(Menu::Acciones, "Modificar", {}, [this] { modificar(); });
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
      bindKey(QKeySequence(k), [] {});
  }

 protected:
  void onStart() override {
    sales::duedates::screens::setUpPanel(*this);
    type_->setValue(docuTip_);
    number_->setValue(docuNro_);
    account_->setValue(acreed_);
    // Read once: a right granted or taken away shows at the next opening.
    right_ = instalmentModifyRight();
    modifyButton_->setEnabled(right_);
    load();
    grid_->setFocus();
  }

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
    if (!right_) {
      messages().exclaim(kNoRightText);
      return;
    }
    const InstalmentRow* r = current();
    const std::string option = r ? options_->option(grid_->currentRow()) : std::string();
    if (option == "1") {
      if (mayModifyFromDocument(docuTip_, r->key.asoTip))
        modify(*r);
      else
        messages().exclaim(notAllowedText(r->key.asoTip));
    } else if (!option.empty() && option != " ") {
      messages().exclaim(sales::viewer::screens::kUnknownOptionText);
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
    if (!right_) {
      messages().exclaim(kNoRightText);
      return;
    }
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
  bool right_ = false;
  DocumentInstalments list_;
  OptionGrid* options_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
};

}  // namespace
}  // namespace screens

void WcVerVenc(const std::string& docuTip, int docuNro, int acreed) {
  nax::screens::runForm<screens::WcVerVencForm>(docuTip, docuNro, acreed);
}

}  // namespace nax::purchases::duedates
