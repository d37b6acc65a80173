/*
 * Draws one purchase document and passes buttons, keys and menu entries to an InvoicePanel, which
 * holds the key, the header, the rows and the current line. The constructor first completes the
 * table of calls through which that object opens other screens, then builds the fields, the grid
 * and the actions. After an action, show() copies the header values into the fields and fillRows()
 * rebuilds the grid if the load count has moved. Selection travels the other way, from the grid's
 * row to the current line. An action may close the form, so redrawing comes after a test of
 * isClosing().
 */
#include "purchases/invoicepanel/screens/invoice_panel_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "common/fixed_text.h"
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "kernel/text.h"
#include "platform/money/date.h"
#include "platform/screens/application.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"
#include "products/statistics/screens/statistics_screens.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/invoicepanel/confirm_checks.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::invoicepanel::screens {
namespace {

using nax::screens::Picture;
const Picture kWhole = Picture::integer(false);

// The panel's own components and the screens below it that it opens, in
// the shape the panel's working calls them.
InvoicePanelCalls ownCalls() {
  // Each lambda unpacks the InvoiceKey into the three separate references the screens take, so a
  // callee that changes one of them changes the caller's key directly. The close call is not set
  // here because it needs the form itself; trddncr and pnewresg get no call of their own here
  // either.
  InvoicePanelCalls c;
  c.tfclin = [](InvoiceKey& k, int& line, const std::string& mode, int& step) {
    tfclin(k.CDocuTip, k.CDocuNro, k.Nro_acreed, line, mode, step);
  };
  c.tfcre = [](InvoiceKey& k) { tfcre(k.CDocuTip, k.CDocuNro, k.Nro_acreed); };
  c.tclintx = [](InvoiceKey& k, int& line, int& lastLine, int& lastText, int limit) {
    tclintx(k.CDocuTip, k.CDocuNro, k.Nro_acreed, line, lastLine, lastText, limit);
  };
  c.wcuadro = [](Decimal& master, Decimal& quantity, Decimal& price, InvoiceKey& k, int& line, int& vatCode,
                 int& lastLine) {
    wcuadro(master, quantity, price, k.CDocuTip, k.CDocuNro, k.Nro_acreed, line, vatCode, lastLine);
  };
  c.wbonificar = [](InvoiceKey& k, int& line) { wbonificar(k.CDocuTip, k.CDocuNro, k.Nro_acreed, line); };
  c.tvrkcvenci = [](InvoiceKey& k, int& code) { tvrkcvenci(k.CDocuTip, k.CDocuNro, k.Nro_acreed, code); };
  c.wconfdoc = [](int& request) { wconfdoc(request); };
  c.WVerCuadro = [](Decimal& master, InvoiceKey& k, int& line) {
    viewer::screens::WVerCuadro(master, k.CDocuTip, k.CDocuNro, k.Nro_acreed, line);
  };
  c.WcVerCab = [](std::string& type, int& number, int& supplier) { viewer::screens::WcVerCab(type, number, supplier); };
  c.WcVerVenc = [](InvoiceKey& k) { duedates::screens::WcVerVenc(k.CDocuTip, k.CDocuNro, k.Nro_acreed); };
  c.WAnioProd = [](Decimal& product) { products::statistics::screens::WAnioProd(product); };
  c.PcPrint = [](InvoiceKey& k, int code, int& status) {
    driver::PcPrint(k.CDocuTip, k.CDocuNro, k.Nro_acreed, code, status);
  };
  return c;
}

// A column that takes no typing: its editor never opens.
class NoEditor : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// Replaces a call of the panel's own when another one was given. An empty slot tests false and
// leaves the own call in place, so a caller can replace one screen and keep the rest.
template <class F>
void take(F& slot, const F& given) {
  if (given) slot = given;
}

}  // namespace

void WvrkCFactur(std::string& type, int& number, int& supplier) {
  // The form lives in this function, so its logic and key still exist after run() returns and can
  // be read back below.
  WvrkCFacturForm form(type, number, supplier);
  form.run();
  // The key as the panel's callees left it.
  type = form.logic().key().CDocuTip;
  number = form.logic().key().CDocuNro;
  supplier = form.logic().key().Nro_acreed;
}

// Builds in a fixed order: the calls, the logic that takes them over, then the widgets. The order
// of the widget calls is also the order on screen: head lines, grid, lower lines.
WvrkCFacturForm::WvrkCFacturForm(std::string& type, int& number, int& supplier, InvoicePanelCalls given)
    : Panel(kPanelId, kPanelCaption), type_(type), number_(number), supplier_(supplier), head_(bodyLayout(), this),
      lower_(bodyLayout(), this) {
  setHelpTopic(262383);
  resize(1280, 640);
  InvoicePanelCalls calls = ownCalls();
  take(calls.tfclin, given.tfclin);
  take(calls.tfcre, given.tfcre);
  take(calls.tclintx, given.tclintx);
  take(calls.wcuadro, given.wcuadro);
  take(calls.WVerCuadro, given.WVerCuadro);
  take(calls.wbonificar, given.wbonificar);
  take(calls.WcVerCab, given.WcVerCab);
  take(calls.WAnioProd, given.WAnioProd);
  take(calls.tvrkcvenci, given.tvrkcvenci);
  take(calls.WcVerVenc, given.WcVerVenc);
  take(calls.wconfdoc, given.wconfdoc);
  take(calls.PcPrint, given.PcPrint);
  take(calls.trddncr, given.trddncr);
  take(calls.pnewresg, given.pnewresg);
  // Set after the given calls are taken, so closing goes to this form whatever the caller passed
  // in.
  calls.close = [this] { closeForm(); };
  // The table is moved into the logic, so a slot changed in `calls` after this line would have no
  // effect. The callbacks registered below use logic_.
  logic_ = std::make_unique<InvoicePanel>(InvoiceKey{type, number, supplier}, std::move(calls));

  head_.line();
  head_.caption("Usuario");
  // Hidden, yet still a field: show() fills it by this name, as it does the hidden branch code
  // further on.
  head_.field("UCod", Picture::integer(false), 3)->setVisible(false);
  head_.field("UsuaNom", Picture::text(10), 10)->setToolTip(QStringLiteral("Nombre de Usuario para Nax"));
  head_.caption("Puesto");
  head_.field("Puesto", Picture::text(10), 10)->setToolTip(QStringLiteral("Nombre de la Estación de Trabajo"));
  head_.caption("Sucursal");
  head_.field("SCod", Picture::integer(false), 3)->setVisible(false);
  head_.field("Sucu", Picture::text(15), 15)->setToolTip(QStringLiteral("Sucursal Activa"));
  head_.caption("Fecha");
  head_.field("Today", Picture::text(8), 8)->setToolTip(QStringLiteral("Fecha del Puesto"));
  head_.line();
  head_.caption("Comprobante");
  head_.field("CDocuTip", Picture::text(7, true), 7);
  head_.field("CDocuDes", Picture::text(20), 20);
  head_.field("CDocuNro", kWhole, 7);
  head_.caption("Emisión");
  head_.field("CDocuFchEm", Picture::date(true), 10);
  head_.caption("Asociado a");
  head_.field("CDocuAfcTi", Picture::text(7, true), 7);
  head_.field("CDocuAfcDes", Picture::text(20), 20);
  head_.field("CDocuAfcNr", kWhole, 7);
  head_.line();
  head_.caption("Moneda");
  head_.field("CDocuMoned", kWhole, 2);
  head_.field("Simbolo_mo", Picture::text(5), 5);
  head_.caption("Proveedor");
  head_.field("Nro_acreed", Picture::integer(true), 7);
  head_.field("Nom_acreed", Picture::text(30, true), 30);
  // The line's layout is kept because the status box is not one of the FieldLines fields and has
  // to be inserted by hand.
  auto* state = head_.line();
  head_.caption("Estado");
  status_ = new QComboBox(this);
  status_->setObjectName(QStringLiteral("CDocuStatu"));
  const char* items[] = {"Borrador", "Confirmada", "En Curso", "Cerrada"};
  // Status codes start at -1 while the captions start at 0, hence s + 1: code 1 takes items[2],
  // "En Curso". The code is stored as item data so that show() can find the entry by status and
  // not by position.
  for (int s = -1; s <= 2; ++s) status_->addItem(QString::fromUtf8(items[s + 1]), s);
  status_->setEnabled(false);
  status_->setFocusPolicy(Qt::NoFocus);
  // Index count() - 1 puts the box before the last item of the line, not after it.
  state->insertWidget(state->count() - 1, status_);

  grid_ = new nax::screens::Grid(this);
  grid_->setObjectName(QStringLiteral("lines"));
  // The order of these columns must match both the Column enum and the row list in fillRows(),
  // since cells are addressed by position. A column added in one place alone would shift the
  // values after it under the wrong headings.
  grid_->addColumn(" Nro. ", kWhole, 3);
  grid_->addColumn(" Código ", Picture::text(17), 17);
  grid_->addColumn(" Descripción Producto ", Picture::text(40, true), 40);
  grid_->addColumn(" Cantidad ", Picture::decimal(3, false), 11);
  grid_->addColumn(" Precio ", Picture::decimal(4, false), 13);
  grid_->addColumn(" Bonif.% ", Picture::decimal(2, false), 5);
  grid_->addColumn(" Desc.% ", Picture::decimal(2, false), 5);
  grid_->addColumn(" IVA % ", Picture::decimal(2, false), 5);
  grid_->addColumn(" Neto ", Picture::decimal(2, false), 12);
  grid_->addColumn(" Subtotal ", Picture::decimal(2, false), 12);
  grid_->addColumn(" Utilidad (Prod) ", Picture::decimal(2, false), 6);
  grid_->addColumn(" Utilidad (Ordc) ", Picture::decimal(2, false), 6);
  grid_->addColumn(" Depósito ", kWhole, 3);
  grid_->addColumn(" Seq ", Picture::decimal(3, false), 11);
  grid_->addColumn("CDocuIvaLi", kWhole);
  grid_->addColumn("ProdMastCo", Picture::decimal(0, false));
  grid_->addColumn("Des_famili", Picture::text(30));
  grid_->addColumn("SFamDesc", Picture::text(30));
  // Columns 14 to 17, from the VAT code to the subfamily, still receive their values from
  // fillRows() but are not displayed.
  for (int c = kVatCode; c <= kSubfamily; ++c) grid_->setColumnHidden(c, true);
  // Only "Subtotal" takes typing; what is typed stays in its row until
  // the next load and nothing reads it.
  grid_->setEditable(true);
  // Qt views do not take ownership of a delegate set for a column, so the grid is made its parent
  // and deletes it. One instance serves all the columns that refuse typing.
  auto* noEditor = new NoEditor(grid_);
  for (int c = 0; c <= kSubfamily; ++c)
    if (c != kSubtotal) grid_->setItemDelegateForColumn(c, noEditor);
  grid_->onCurrentRowChanged([this](int row) {
    // While fillRows() replaces the rows, row changes reported by the grid are not choices of the
    // user and must not overwrite the logic's current line. The range test covers a grid with no
    // current row.
    if (filling_ || row < 0 || row >= grid_->rowCount()) return;
    // The grid may have been sorted: its row finds the panel's by number.
    const int line = nax::screens::cellInt(grid_->cell(row, kLine));
    const auto& rows = logic_->rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].CDocuNroLi == line) logic_->setCurrent(static_cast<int>(i));
  });
  bodyLayout()->addWidget(grid_, 1);
  setMainGrid(grid_);

  lower_.line();
  lower_.caption("Depósito");
  lower_.field("CDocuDepos", kWhole, 3);
  lower_.field("DepDes", Picture::text(30), 30);
  lower_.caption("Carpeta");
  lower_.field("CarpTipo", Picture::text(4, true), 4);
  lower_.field("CarpNro", kWhole, 9);
  lower_.caption("Sucursal");
  lower_.field("SucuCod", kWhole, 3);
  lower_.caption("Sector");
  lower_.field("Cod_sector", kWhole, 3);
  lower_.caption("Sección");
  lower_.field("Cod_seccio", kWhole, 3);
  lower_.line();
  lower_.caption("Observaciones");
  lower_.field("CDocuComen", Picture::text(60), 60);
  lower_.line();
  lower_.caption("");
  lower_.field("CDocuCom2", Picture::text(110), 110);

  // No Renovar or Ayuda button here: renewing is a menu entry.
  button(Button::Refresh)->setVisible(false);
  button(Button::Help)->setVisible(false);
  nax::screens::setButtonTips(*this, nax::screens::TipSpelling::Accented);
  struct Action {
    const char* button;
    const char* tip;
    // A pointer to the member function lets a single loop wire up every button; act() later calls
    // it on the logic.
    void (InvoicePanel::*run)();
  };
  for (const Action& a : {Action{"Agregar", "Agregar Líneas", &InvoicePanel::agregar},
                          Action{"Confirmar", "Confirmar Orden", &InvoicePanel::confirmar},
                          Action{"Editar", "Modificar Cabezal", &InvoicePanel::editar},
                          Action{"Modificar", "Modificar Línea", &InvoicePanel::modificar},
                          Action{"Asociado", "Asociado", &InvoicePanel::asociado},
                          Action{"Eliminar", "Eliminar Línea", &InvoicePanel::eliminar},
                          Action{"Cuadro", "Cuadro de Talles", &InvoicePanel::cuadro},
                          Action{"Detalles de Línea", "F5=Ingresar Detalles de Líneas", &InvoicePanel::detallesLinea},
                          Action{"flujo", "flujo", &InvoicePanel::flujo},
                          Action{"Bonificar", "Ingresar Cantidades Bonificadas", &InvoicePanel::bonificar}}) {
    // The pointer is copied because `a` refers to an element of a temporary list that is gone once
    // the loop ends, long before the button is pressed.
    auto run = a.run;
    // The caption is kept beside the button as its key: actionButton() and the logic's
    // buttonDisabled() are both asked by this exact text, so changing a caption means changing
    // those names too.
    buttons_.emplace_back(a.button, addButton(a.button, a.tip, [this, run] { act(run); }));
  }
  struct Entry {
    const char* caption;
    QKeySequence key;
    void (InvoicePanel::*run)();
  };
  // The same member functions as the buttons, reached by menu and key. An entry with an empty key
  // sequence has no shortcut and is run from the menu.
  for (const Entry& e : {Entry{"Eliminar", QKeySequence(Qt::Key_F3), &InvoicePanel::eliminar},
                         Entry{"Editar", {}, &InvoicePanel::editar},
                         Entry{"Detalles Línea", QKeySequence(Qt::Key_F5), &InvoicePanel::detallesLinea},
                         Entry{"Agregar", QKeySequence(Qt::Key_F6), &InvoicePanel::agregar},
                         Entry{"Confirmar", QKeySequence(Qt::Key_F8), &InvoicePanel::confirmar},
                         Entry{"flujo", QKeySequence(Qt::Key_F10), &InvoicePanel::flujo},
                         Entry{"Cuadro", QKeySequence(Qt::Key_F11), &InvoicePanel::cuadro},
                         Entry{"Modificar", {}, &InvoicePanel::modificar},
                         Entry{"Bonificar", {}, &InvoicePanel::bonificar},
                         Entry{"Asociado", {}, &InvoicePanel::asociado}}) {
    // Copied for the same reason as for the buttons: the lambda outlives the list.
    auto run = e.run;
    addMenuAction(Menu::Acciones, e.caption, e.key, [this, run] { act(run); });
  }
  // These three keys are bound to an empty action, so on this panel they do nothing.
  for (Qt::Key k : {Qt::Key_F4, Qt::Key_F9, Qt::Key_F12}) bindKey(QKeySequence(k), [] {});
}

// Compares exact captions, including case and accents, and returns null for an unknown name.
// show() relies on "Confirmar" being in the list.
QPushButton* WvrkCFacturForm::actionButton(const std::string& name) const {
  for (const auto& [n, b] : buttons_)
    if (n == name) return b;
  return nullptr;
}

// The document is opened before the company title, rows and header are read from the logic. Focus
// goes to the grid last, once it has its rows.
void WvrkCFacturForm::onStart() {
  logic_->open();
  nax::screens::showCompanyName(*this, logic_->companyTitle);
  fillRows();
  show();
  grid_->setFocus();
}

// Loads again through the logic and then redraws. keepPosition is passed on to the load; refresh()
// asks for false.
void WvrkCFacturForm::reload(bool keepPosition) {
  logic_->load(keepPosition);
  fillRows();
  show();
}

void WvrkCFacturForm::act(void (InvoicePanel::*action)()) {
  ((*logic_).*action)();
  // An action can reach closeForm() through the close call, and a closing form is not redrawn.
  if (isClosing()) return;
  fillRows();
  show();
}

bool WvrkCFacturForm::runByName(const std::string& name) {
  // Handled before the panel's actions and without redrawing, since it changes no document data.
  if (name == "Panel Id On/Off" || toUpper(name) == toUpper("Panel Id On/Off")) {
    togglePanelId();
    return true;
  }
  // Returns whether the logic knew the name. It is asked before the standard commands, so a name
  // known to both runs the panel's action.
  if (logic_->dispatch(name)) {
    if (!isClosing()) {
      fillRows();
      show();
    }
    return true;
  }
  struct Standard {
    const char* name;
    Command command;
  };
  // The names are stored in capitals because just the incoming name is converted: "renovar"
  // becomes "RENOVAR" and triggers Refresh. A new entry in lower case would never match.
  for (const Standard& s : {Standard{"AYUDA", Command::Help}, Standard{"CERRAR", Command::Close},
                            Standard{"RENOVAR", Command::Refresh}, Standard{"PRIMERO", Command::First},
                            Standard{"ANTERIOR", Command::Previous}, Standard{"SIGUIENTE", Command::Next},
                            Standard{"ULTIMO", Command::Last}})
    if (toUpper(name) == s.name) {
      trigger(s.command);
      return true;
    }
  return false;
}

void WvrkCFacturForm::fillRows() {
  // With no new load since the last fill, the grid is left alone, so the sort order and whatever
  // was typed under "Subtotal" survive an action that loaded nothing.
  if (shownLoad_ == logic_->loadCount()) return;
  shownLoad_ = logic_->loadCount();
  // Covers both setRows and setCurrentRow, so that the handler in the constructor ignores the
  // changes they cause. Cleared only after the logic's own current row has been put back.
  filling_ = true;
  std::vector<nax::screens::Grid::Row> rows;
  for (const InvoiceLineRow& l : logic_->rows())
    rows.push_back({l.CDocuNroLi, formatPicture(l.Cod_prod, "999999999 999 999"), l.Des_prod, l.CDocuCanti, l.CPrecio,
                    l.CDocuBoniL, l.CDocuDescL, l.CPor_iva, l.CDocuNetoL, l.subtotal, l.ProdMargen, l.cLinMargen,
                    l.Cod_deposi, l.CDocuCantF, l.CDocuIvaLi, l.ProdMastCo, l.Des_famili, l.SFamDesc});
  grid_->setRows(std::move(rows));
  // A negative index means that no line is current, and the grid's selection is then not touched.
  if (logic_->current() >= 0) grid_->setCurrentRow(logic_->current());
  filling_ = false;
  nax::screens::showEmptyListNote(logic_->rows().empty());
}

// Copies values from the logic to the fields and loads nothing, so it can be called after each
// action. Fields are found by name: the names here must be those given in the constructor.
void WvrkCFacturForm::show() {
  const InvoicePanel& p = *logic_;
  const InvoiceHeader& h = p.header();
  head_.set("UCod", p.userCode);
  head_.set("UsuaNom", p.userName);
  head_.set("Puesto", p.station);
  head_.set("SCod", p.branchCode);
  // Cut to the 15 characters the field was built for.
  head_.set("Sucu", common::cutChars(p.branchName, 15));
  head_.set("Today", Clock::today().dmy2());
  head_.set("CDocuTip", p.key().CDocuTip);
  head_.set("CDocuDes", p.typeDescription());
  head_.set("CDocuNro", p.key().CDocuNro);
  head_.set("CDocuFchEm", h.CDocuFchEm);
  head_.set("CDocuAfcTi", h.CDocuAfcTi);
  head_.set("CDocuAfcDes", p.associatedDescription());
  head_.set("CDocuAfcNr", h.CDocuAfcNr);
  head_.set("CDocuMoned", h.CDocuMoned);
  head_.set("Simbolo_mo", h.Simbolo_mo);
  head_.set("Nro_acreed", p.key().Nro_acreed);
  head_.set("Nom_acreed", h.Nom_acreed);
  // findData looks for the status code stored with each item and returns -1 if there is none. A
  // status such as 5 would therefore leave the box on its previous entry.
  const int item = status_->findData(h.CDocuStatu);
  if (item >= 0) status_->setCurrentIndex(item);
  lower_.set("CDocuDepos", h.CDocuDepos);
  lower_.set("CarpTipo", h.CarpTipo);
  lower_.set("CarpNro", h.CarpNro);
  lower_.set("SucuCod", h.SucuCod);
  lower_.set("Cod_sector", h.Cod_sector);
  lower_.set("Cod_seccio", h.Cod_seccio);
  lower_.set("CDocuComen", h.CDocuComen);
  lower_.set("CDocuCom2", h.CDocuCom2);
  // A disabled button stays so while the panel is open.
  for (const auto& [name, b] : buttons_)
    if (p.buttonDisabled(name)) b->setEnabled(false);
  // Hidden, not just disabled, for any right other than 1, and nothing in this form shows the
  // button again.
  if (p.confirmRight() != 1) actionButton("Confirmar")->setVisible(false);
}

}  // namespace nax::purchases::invoicepanel::screens
