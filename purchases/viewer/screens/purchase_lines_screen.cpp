/*
 * Shows the lines of one purchase document in a grid under a short header and starts the actions
 * on them. The constructor lays out the fields, columns and callbacks; onStart() fills them
 * through load(), which refresh() and enterAction() run again. What the actions and cell colours
 * need travels in the grid's own cells, some of them hidden. The document's key stays in the
 * caller's variables, held by reference, and the screens opened from here get copies of it.
 */
#include "purchases/viewer/screens/purchase_lines_screen.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/fixed_text.h"
#include "documents/screens/view_head.h"
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"
#include "products/form/screens/form_screens.h"
#include "products/statistics/screens/statistics_screens.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

using nax::screens::Picture;

const Picture kWhole = Picture::integer(false);
const QColor kMaroon{128, 0, 0}, kSilver{192, 192, 192}, kGreen{0, 128, 0}, kWhite{255, 255, 255};

}  // namespace

void WcVerLin(std::string& type, int& number, int& supplier) {
  nax::screens::runForm<WcVerLinForm>(type, number, supplier);
}

WcVerLinForm::WcVerLinForm(std::string& type, int& number, int& supplier)
    : Panel("WcVerLin", "Ver Líneas Comprobante"), type_(type), number_(number), supplier_(supplier),
      head_(bodyLayout(), this) {
  setHelpTopic(262538);
  resize(1200, 600);
  titleBand()->setToolTip(QStringLiteral("Nombre de la Empresa"));

  using Item = documents::screens::HeadItem;
  documents::screens::layLines(head_, {{Item::caption("Líneas del Comprobante"),
                                        Item::field("CDocuTip", Picture::text(7, true), 7),
                                        Item::field("CDocuNro", kWhole, 7), Item::caption("de Fecha"),
                                        Item::field("CDocuFchEm", Picture::date(), 10)}});
  auto* state = head_.line();
  head_.caption("Estado");
  status_ = new QComboBox(this);
  status_->setObjectName(QStringLiteral("CDocuStatu"));
  // Each item carries its status number as data, so load() can find it by value: -1 sits at index
  // 0 and 2 at index 3.
  for (int s = -1; s <= 2; ++s) status_->addItem(nax::screens::qs(confirm::statusName(s)), s);
  status_->setEnabled(false);
  status_->setFocusPolicy(Qt::NoFocus);
  state->insertWidget(state->count() - 1, status_);
  documents::screens::layItems(head_, {Item::caption("Proveedor"), Item::field("Nro_acreed", Picture::integer(true), 7),
                                       Item::field("Nom_acreed", Picture::text(30, true), 30), Item::caption("en"),
                                       Item::field("cDocuSimbM", Picture::text(5), 5)});

  grid_ = new nax::screens::OptionGrid(this);
  grid_->setObjectName(QStringLiteral("lines"));
  // The columns follow the order of enum Column, and load() passes its row values in that order
  // too. Cells are read back by those numbers, so a new column has to go into all three places.
  grid_->addColumn(" Op. ", Picture::text(1, true), 3);
  grid_->addColumn(" # ", kWhole, 3);
  grid_->addColumn(" Producto ", Picture::text(17), 17);
  grid_->addColumn(" Asignado ", Picture::text(16), 16);
  grid_->addColumn(" Descripción del Producto ", Picture::text(40, true), 40);
  grid_->addColumn(" Dep. ", kWhole, 3);
  grid_->addColumn(" Cantidad ", Picture::decimal(3, false), 11);
  grid_->addColumn(" Precio ", Picture::decimal(4, false), 13);
  grid_->addColumn("texto", Picture::text(kLineTextWidth));
  grid_->addColumn("ProdMastCo", Picture::decimal(0, false));
  grid_->addColumn("Des_famili", Picture::text(30));
  grid_->addColumn("SFamDesc", Picture::text(30));
  grid_->addColumn("CDocuCantF", Picture::decimal(3, false));
  grid_->addColumn("CLinFlag", kWhole);
  // Columns 8 to 13 feed the colours, the status line and sizeGrid(), so they are hidden and not
  // left out.
  for (int c = kText; c <= kLineFlag; ++c) grid_->setColumnHidden(c, true);
  grid_->horizontalHeader()->setSectionsMovable(false);
  // The two cases look at different columns, so one row can show both: maroon on silver for an
  // inactive line, green on white for a partly invoiced quantity.
  grid_->setCellStyle([this](int row, int col) {
    nax::screens::CellStyle style;
    if ((col == kLine || col == kDescription) && inactiveLine(nax::screens::cellInt(grid_->cell(row, kLineFlag)))) {
      style.text = kMaroon;
      style.fill = kSilver;
    } else if (col == kQuantity &&
               partlyInvoiced(nax::screens::cellDecimal(grid_->cell(row, kInvoiced)), typeStart_)) {
      style.text = kGreen;
      style.fill = kWhite;
    }
    return style;
  });
  // Enter starts the action only from the option column; a double click does so without looking at
  // the column.
  grid_->onEnter([this](int column) {
    if (column == kOp) enterAction();
  });
  grid_->onDoubleClick([this] { enterAction(); });
  grid_->onCurrentRowChanged([this](int row) { showRowMessage(row); });
  bodyLayout()->addWidget(grid_, 1);
  setMainGrid(grid_);

  button(Button::Confirm)->setVisible(true);
  button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar"));
  nax::screens::setButtonTips(*this);
  addButton("Más Información", "1=Más Información", [this] { moreInformation(); });
  addButton("flujo", "flujo", [this] { flow(); });
  addButton("Producto", "Producto", [this] { product(); });
  addMenuAction(Menu::Acciones, "Mas Información", {}, [this] { moreInformation(); });
  addMenuAction(Menu::Acciones, "flujo", QKeySequence(Qt::Key_F10), [this] { flow(); });
  addMenuAction(Menu::Acciones, "Cuadro", QKeySequence(Qt::Key_F11), [this] { sizeGrid(); });
  addMenuAction(Menu::Acciones, "Producto", {}, [this] { product(); });
}

void WcVerLinForm::onStart() {
  documents::screens::showCompanyName(*this);
  // Has to be set before load(), because the quantity colour tests against it: "REMI" becomes
  // "RE".
  typeStart_ = common::cutChars(type_, 2);
  load();
  grid_->setFocus();
}

void WcVerLinForm::load() {
  head_.set("CDocuTip", type_);
  head_.set("CDocuNro", number_);
  head_.set("Nro_acreed", supplier_);
  grid_->beginLoad();
  // This call fills document_ as well as handing over the rows, so the date, supplier name,
  // currency symbol and status can only be shown after it.
  loadPurchaseLines({type_, number_, supplier_}, document_, [this](const PurchaseLineRow& l) {
    // The option cell starts empty, so a reload drops the marks typed before it.
    return grid_->addRow({std::string(), l.CDocuNroLi, formatPicture(l.Cod_prod, "999999999 999 999"),
                          l.DSTK_COD_P, l.Des_prod, l.Cod_deposi, l.CDocuCanti, l.CPrecio, l.texto, l.ProdMastCo,
                          l.Des_famili, l.SFamDesc, l.CDocuCantF, l.CLinFlag});
  });
  grid_->endLoad();
  head_.set("CDocuFchEm", document_.CDocuFchEm);
  head_.set("Nom_acreed", document_.Nom_acreed);
  head_.set("cDocuSimbM", document_.Simbolo_mo);
  // For a status outside -1 to 2, such as 3, findData() gives -1 and the combo shows no item.
  const int item = status_->findData(document_.CDocuStatu);
  status_->setCurrentIndex(item);
  if (grid_->rowCount() > 0) showRowMessage(0);
  nax::screens::showEmptyListNote(grid_->rowCount() == 0);
}

// Rebuilds from the hidden cells just the three fields set below; if rowMessage() comes to use
// another one, it must be filled here too. A row outside the grid leaves the status line as it is.
void WcVerLinForm::showRowMessage(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  PurchaseLineRow r;
  r.texto = nax::screens::cellOr<std::string>(grid_->cell(row, kText), "");
  r.Des_famili = nax::screens::cellOr<std::string>(grid_->cell(row, kFamily), "");
  r.SFamDesc = nax::screens::cellOr<std::string>(grid_->cell(row, kSubfamily), "");
  messages().status(rowMessage(r));
}

bool WcVerLinForm::canClose() {
  messages().status("");
  return true;
}

int WcVerLinForm::lineOf(int row) const { return nax::screens::cellInt(grid_->cell(row, kLine)); }

// The product code as the "Producto" cell shows it, its blanks taken out.
Decimal WcVerLinForm::productOf(int row) const {
  // The cell holds the code in groups, so "60 002 001" becomes "60002001" before it turns into a
  // number. An empty cell gives 0.
  std::string digits;
  for (char c : nax::screens::cellOr<std::string>(grid_->cell(row, kProduct), ""))
    if (c != ' ') digits += c;
  return digits.empty() ? Decimal(0) : Decimal(digits);
}

void WcVerLinForm::enterAction() {
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
      // PCMasInf() takes references, and type_, number_ and supplier_ are the caller's own
      // variables, so it works on copies.
      std::string t = type_;
      int n = number_, s = supplier_, lin = lineOf(r);
      PCMasInf(t, n, s, lin);
    } else if (!op.empty()) {
      messages().exclaim(nax::screens::kUnknownOptionText);
    }
  });
  // Runs after the walk and not inside it, because it replaces the rows being walked.
  load();
}

// While the grid is empty the line actions have no line to act on: they
// open nothing, and no product form opens on product 0.
void WcVerLinForm::moreInformation() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  std::string t = type_;
  int n = number_, s = supplier_, lin = lineOf(row);
  PCMasInf(t, n, s, lin);
  grid_->setCell(row, kLine, lin);
}

void WcVerLinForm::flow() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  Decimal product = productOf(row);
  products::statistics::screens::WAnioProd(product);
  // Uses the same picture as load(), so the cell keeps its look and productOf() can read it again.
  grid_->setCell(row, kProduct, formatPicture(product, "999999999 999 999"));
}

void WcVerLinForm::sizeGrid() {
  const int row = grid_->currentRow();
  // No current row counts as master 0. It ends in the same message as a product without a master,
  // and lineOf() below is never asked for row -1.
  Decimal master = row < 0 ? Decimal(0) : nax::screens::cellDecimal(grid_->cell(row, kMaster));
  if (master <= Decimal(0)) {
    messages().exclaim(kNoMasterText);
    return;
  }
  std::string t = type_;
  int n = number_, s = supplier_, lin = lineOf(row);
  WVerCuadro(master, t, n, s, lin);
  grid_->setCell(row, kLine, lin);
}

void WcVerLinForm::product() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // A local copy, since the form takes the code by reference; the cell is written from it once the
  // form returns.
  Decimal product = productOf(row);
  products::form::screens::TProdMini(product);
  grid_->setCell(row, kProduct, formatPicture(product, "999999999 999 999"));
}

}  // namespace nax::purchases::viewer::screens
