// WSelSFam: the subfamilies of one family, narrowed by a starting code and
// a name pattern, confirming the current row's code. Each call builds its
// own list, so a list opened again from the family transaction that this
// one opened stands on its own.
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QIntValidator>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/viewer/screens/panel_start.h"
#include "products/viewer/screens/viewer_screens.h"
#include "products/viewer/subfamily_list.h"

namespace nax::products::viewer::screens {
namespace {

using nax::screens::Grid;
using nax::screens::Picture;

// Holds the caller's family and subfamily by reference, so a change shows there at once. Only
// confirm() writes the subfamily, which is why other ways of closing leave it as it was; the
// family can change only through the Agregar link.
class WSelSFamForm : public nax::screens::Transaction {
 public:
  WSelSFamForm(int& family, int& subfamily)
      : Transaction("WSelSFam", "Seleccionar SubFamilia"), family_(family), subfamily_(subfamily),
        head_(bodyLayout(), this) {
    setHelpTopic(263616);
    resize(620, 480);
    head_.line();
    head_.caption("Selección de SubFamilia en Familia");
    head_.field("Cod_famili", Picture::integer(), 3);
    QHBoxLayout* line = head_.line();
    code_ = new nax::screens::TextField(6, false, this);
    code_->setObjectName(QStringLiteral("codeFilter"));
    // The validator lets the field stand empty while typing, so refresh() has to deal with a blank
    // code before it converts the text.
    code_->setValidator(new QIntValidator(0, 999999, code_));
    // Inserting at count() - 1 puts each widget before the line's last item, so they stand in the
    // order they are added.
    line->insertWidget(line->count() - 1, new QLabel(QStringLiteral("Código >="), this));
    line->insertWidget(line->count() - 1, code_);
    line->insertWidget(line->count() - 1, new QLabel(QStringLiteral("Nombre ::"), this));
    name_ = new nax::screens::TextField(static_cast<int>(kSubfamilyNameWidth), true, this);
    name_->setObjectName(QStringLiteral("nameFilter"));
    line->insertWidget(line->count() - 1, name_);
    code_->setValue("0");
    for (auto* f : {code_, name_}) {
      // textEdited comes from the user's typing and not from setValue(); it only marks the list as
      // stale, so no query runs at each key.
      connect(f, &QLineEdit::textEdited, this, [this] { reloadPending_ = true; });
      f->onValid([] { return true; });
    }
    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->addColumn(" Subfamilia ", Picture::integer(false, 6));
    grid_->addColumn(" Abreviación ", Picture::text(6), 6);
    grid_->addColumn(" Descripción ", Picture::text(30, true), 30);
    grid_->addColumn(" Atrib ", Picture::text(5), 5);
    grid_->onActivated([this](int) { confirm(); });
    grid_->installEventFilter(this);
    bodyLayout()->addWidget(grid_, 1);
    // F1 in the subfamily column has its own topic.
    setContextHelp([this] { return grid_->hasFocus() && grid_->currentIndex().column() == 0 ? 327933 : 0; });
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar el Item Seleccionado"));
    addButton("Agregar", "Ingresar Datos", [this] { add(); });
    addMenuAction(Menu::Acciones, "Agregar", QKeySequence(Qt::Key_F6), [this] { add(); });
  }

 protected:
  void onStart() override {
    startViewerPanel(*this, nax::screens::TipSpelling::Accented);
    head_.set("Cod_famili", family_);
    refresh();
  }
  // The list is already loaded by onStart(), and with reloadPending_ false the focus set here
  // brings no second query.
  void onShown() override {
    grid_->setFocus();
    grid_->first();
  }
  void refresh() override {
    reloadPending_ = false;
    const std::string code = trimBlanks(code_->value());
    // A blank code counts as 0, since stoll throws on empty text.
    const long long from = code.empty() ? 0 : std::stoll(code);
    // The row lambda below reads these columns by position, counted from 0: SFamCod is 8, SFamAbrv
    // 7, SFamDesc 6. Reordering the SELECT means changing those numbers too.
    auto& q = db::Default().stmt(
        "WSelSFam:1",
        "SELECT Cod_famili, StkActua, PdxActua, CstActua, ComActua, VenActua, SFamDesc, SFamAbrv, SFamCod "
        "FROM SUBFAM WHERE Cod_famili = ? AND SFamCod >= ? AND SFamDesc LIKE ? ORDER BY Cod_famili, SFamCod");
    q.exec(family_, from, common::nameFilterPattern(name_->value(), kSubfamilyNameWidth));
    // Columns 4, 5, 1, 2, 3 are Com, Ven, Stk, Pdx, Cst, the order subfamilyAttributes() expects.
    grid_->load(q, [](db::Statement& st) {
      return Grid::Row{st.i(8), st.s(7), st.s(6), subfamilyAttributes(st.s(4), st.s(5), st.s(1), st.s(2), st.s(3))};
    });
    q.close();
    nax::screens::showEmptyListNote(grid_->rowCount() == 0);
  }
  void confirm() override {
    const int r = grid_->currentRow();
    subfamily_ = r < 0 ? 0 : nax::screens::cellInt(grid_->cell(r, 0));
    closeForm(1);
  }
  // A filter changed reloads the list as the focus goes into it.
  bool eventFilter(QObject* o, QEvent* e) override {
    // The reload runs before the grid handles the event, which is still passed on so that the
    // focus change goes through.
    if (o == grid_ && e->type() == QEvent::FocusIn && reloadPending_) refresh();
    return Transaction::eventFilter(o, e);
  }

 private:
  void add() {
    auto& link = productViewerLinks().TFamipa;
    if (!link) {
      messages().exclaim("Función no disponible en esta versión");
      return;
    }
    // The link takes the family by reference and may change it, so the heading and the list are
    // both set again from family_.
    link(family_);
    head_.set("Cod_famili", family_);
    refresh();
  }

  int& family_;
  int& subfamily_;
  nax::screens::FieldLines head_;
  nax::screens::TextField* code_ = nullptr;
  nax::screens::TextField* name_ = nullptr;
  Grid* grid_ = nullptr;
  bool reloadPending_ = false;
};

}  // namespace

// The static local is built on the first call and shared from then on, so a slot filled through
// this reference is seen by later lists.
ProductViewerLinks& productViewerLinks() {
  static ProductViewerLinks links;
  return links;
}

void WSelSFam(int& family, int& subfamily) { nax::screens::runForm<WSelSFamForm>(family, subfamily); }

}  // namespace nax::products::viewer::screens
