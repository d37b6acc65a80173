/*
 * Lays out a document's header fields over a grid of its lines and opens the line report from that
 * grid. The constructor only builds the layout; onStart calls load, which fills both parts, and a
 * refresh or a finished enterAction loads them again. type_ and number_ refer to the caller's
 * variables, so these must outlive the form.
 */
#include "sales/viewer/screens/sales_lines_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/screens/list_note.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {

using nax::screens::Picture;

void WvVerLin(std::string& type, int& number) { nax::screens::runForm<WvVerLinForm>(type, number); }

WvVerLinForm::WvVerLinForm(std::string& type, int& number)
    : Panel("WvVerLin", "Ver Líneas Comprob. Ventas"), type_(type), number_(number), head_(bodyLayout(), this) {
  setHelpTopic(264074);
  resize(1250, 620);
  auto* body = bodyLayout();

  head_.line();
  layDocument(head_);
  head_.caption("Status");
  head_.field("Stat", kWhole, 2);

  head_.line();
  layAssociated(head_);

  head_.line();
  layAccount(head_);
  head_.caption("Corredor");
  head_.field("Cod_corred", kWhole, 3);

  head_.line();
  layNet(head_);
  head_.caption("Impuestos");
  head_.field("DocuIva", kAmount, 12);

  head_.line();
  layDiscounts(head_);
  layTotals(head_);

  head_.line();
  head_.caption("Observaciones");
  head_.field("DocuComent", Picture::text(60), 60);

  // The columns are added in the order of enum Column, and addRow in load gives its values in that
  // same order. A column put in the middle has to change all three places, or lineOf and the FOB
  // heading would address the wrong cells.
  grid_ = new nax::screens::OptionGrid(this);
  grid_->setObjectName(QStringLiteral("lines"));
  grid_->addColumn(" Op. ", Picture::text(1, true), 3);
  grid_->addColumn(" # ", kWhole, 3);
  grid_->addColumn(" Código ", Picture::text(17), 17);
  grid_->addColumn(" Descripción del Producto ", Picture::text(40, true), 40);
  grid_->addColumn(" Dep ", kWhole, 3);
  grid_->addColumn(" Cantidad ", Picture::decimal(4, false), 12);
  grid_->addColumn(" Precio ", Picture::decimal(5, false), 14);
  grid_->addColumn(" Perfil ", kWhole, 4);
  grid_->addColumn(" Vendedor ", kWhole, 3);
  grid_->addColumn(" Dev.Prev. ", Picture::decimal(4, false), 12);
  grid_->addColumn(" Dev.Real. ", Picture::decimal(4, false), 12);
  grid_->addColumn("Precio2", Picture::decimal(5, false), 14);
  grid_->setColumnHidden(kPrice2, true);
  grid_->horizontalHeader()->setSectionsMovable(false);
  body->addWidget(grid_, 1);
  setMainGrid(grid_);
  // Enter runs the marks only from the option column, while a double click runs them whatever the
  // column.
  grid_->onEnter([this](int column) {
    if (column == kOp) enterAction();
  });
  grid_->onDoubleClick([this] { enterAction(); });

  button(Button::Confirm)->setVisible(true);
  nax::screens::setButtonTips(*this);
  addButton("Mas Información", "1=Ver mas Información de una Línea", [this] { moreInformation(); });
  addMenuAction(Menu::Acciones, "Mas Informacion", {}, [this] { moreInformation(); });
}

void WvVerLinForm::onStart() {
  showCompanyName(*this);
  load();
  grid_->setFocus();
}

void WvVerLinForm::load() {
  header_ = loadLinesHeader(type_, number_);
  const LinesHeader& h = header_;
  auto set = [this](const char* name, const nax::screens::Cell& v) { head_.set(name, v); };
  showDocumentFigures(head_, h);
  set("DocuTip", type_);
  set("DocuNro", number_);
  set("Stat", h.stat);

  grid_->beginLoad();
  loadSalesLines(type_, number_, [this](const SalesLine& l) {
    // The option cell starts empty, so a reload drops the marks typed before it.
    return grid_->addRow({std::string(), l.DocuNroLin,
                          formatPicture(l.Cod_prod, "999999999 999 999"), l.Des_prod,
                          l.Cod_deposi, l.DocuCantid, l.Precio,
                          l.DLinPlazo, l.DLinVend, l.DLinDevoPr,
                          l.DLinDevoRe, l.Precio2});
  });
  grid_->endLoad();
  // The price of an export folder is its FOB price; the heading is set by
  // the first line the screen ever loads and then kept.
  if (firstLine_ && grid_->rowCount() > 0) {
    // Cleared even when the folder is not an export one; an empty load leaves it set, so the first
    // load with rows decides.
    firstLine_ = false;
    if (exportFolder(h.CarpTipo)) grid_->setCaption(kPrice, " Precio FOB");
  }
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

int WvVerLinForm::lineOf(int row) const {
  return nax::screens::cellInt(grid_->cell(row, kLine));
}

void WvVerLinForm::enterAction() {
  const int remembered = grid_->currentRow();
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
      // PvMasInf takes non-const references; the copies keep anything it writes away from the
      // caller's variables behind type_ and number_.
      std::string t = type_;
      int n = number_;
      int lin = lineOf(r);
      PvMasInf(t, n, lin);
    } else if (!op.empty()) {
      messages().exclaim(kUnknownOptionText);
    }
  });
  grid_->setCurrentRow(remembered);
  load();
}

void WvVerLinForm::moreInformation() {
  std::string t = type_;
  int n = number_;
  int lin = grid_->currentRow() >= 0 ? lineOf(grid_->currentRow()) : 0;
  PvMasInf(t, n, lin);
}

}  // namespace nax::sales::viewer::screens
