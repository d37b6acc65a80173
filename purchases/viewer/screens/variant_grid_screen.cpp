/*
 * Lists the variants of one master product with their quantity on a purchase document, and the
 * total under them. onStart() shows the master code once and calls load(), which fills the grid
 * and the total and is also what a refresh runs. The master and the document's key are references
 * to the caller's variables, which must outlive the form.
 */
#include "purchases/viewer/screens/variant_grid_screen.h"

#include <QHBoxLayout>
#include <QLabel>

#include "documents/screens/view_head.h"
#include "kernel/number_format.h"
#include "platform/screens/list_note.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

using nax::screens::Picture;

// Shared by the "cant" column and the total field, so both show quantities alike.
const Picture kQuantity = Picture::decimal(3, false);

}  // namespace

void WVerCuadro(Decimal& master, std::string& type, int& number, int& supplier, int& line) {
  nax::screens::runForm<WVerCuadroForm>(master, type, number, supplier, line);
}

WVerCuadroForm::WVerCuadroForm(Decimal& master, std::string& type, int& number, int& supplier, int& line)
    : Panel("WVerCuadro", "Ver Cuadro"), master_(master), type_(type), number_(number), supplier_(supplier) {
  (void)line;  // nothing here depends on the line the grid was opened from
  setHelpTopic(263892);
  resize(1000, 520);
  titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));

  auto* head = new QHBoxLayout;
  head->addWidget(nax::screens::caption("Producto Maestro", this));
  masterField_ = nax::screens::valueField(this, "ProdMastCo", Picture::decimal(0, false), 10);
  head->addWidget(masterField_);
  head->addStretch(1);
  bodyLayout()->addLayout(head);

  grid_ = new nax::screens::Grid(this);
  grid_->setObjectName(QStringLiteral("variants"));
  // Same order as enum Column and as the values load() passes to addRow(); the hidden columns
  // below are picked by those numbers.
  grid_->addColumn("cant", kQuantity, 11);
  grid_->addColumn("Texto", Picture::text(kVariantTextWidth), 60);
  grid_->addColumn("Descripción del Producto", Picture::text(40, true), 40);
  grid_->addColumn("Producto", Picture::text(17), 17);
  grid_->addColumn("Talle", Picture::text(3, true), 4);
  grid_->addColumn("Color", Picture::text(4, true), 5);
  grid_->addColumn("TalleDes", Picture::text(20));
  grid_->addColumn("ColrCod", Picture::integer());
  grid_->setColumnHidden(kSizeName, true);
  grid_->setColumnHidden(kColourCode, true);
  // What is typed in "cant" and "Texto" stays on screen until the next load.
  grid_->setEditable(true);
  bodyLayout()->addWidget(grid_, 1);
  setMainGrid(grid_);

  auto* foot = new QHBoxLayout;
  totalField_ = nax::screens::valueField(this, "totCant", kQuantity, 11);
  foot->addWidget(totalField_);
  foot->addStretch(1);
  bodyLayout()->addLayout(foot);

  nax::screens::setButtonTips(*this, nax::screens::TipSpelling::Accented);
  addMenuAction(Menu::Acciones, "elegir", {}, [this] { update(); });
}

void WVerCuadroForm::onStart() {
  documents::screens::showCompanyName(*this);
  // Set here and not in load(), which leaves this field alone.
  masterField_->setValue(master_);
  load();
  grid_->setFocus();
}

void WVerCuadroForm::load() {
  grid_->beginLoad();
  // Sets total_ while handing over the rows, so the total field is written after it. In the demo,
  // master 60002000 on REMI 7020 gives six variants and a total of 19, the first with 15 from two
  // lines.
  loadVariants(master_, {type_, number_, supplier_}, total_, [this](const VariantRow& v) {
    return grid_->addRow({v.cant, v.text, v.Des_prod, formatPicture(v.Cod_prod, "999999999 999 999"), v.TalleCod,
                          v.ColrAbrv, v.TalleDes, v.ColrCod});
  });
  grid_->endLoad();
  totalField_->setValue(total_);
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

}  // namespace nax::purchases::viewer::screens
