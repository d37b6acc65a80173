// The one selection list over a small code table: rows from a starting code
// on, narrowed by the beginning of their name, in code order. A changed
// filter takes effect when the grid is next entered, or at Renovar and
// Agregar; the code passed in neither filters nor positions the list.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/viewer/screens/panel_start.h"
#include "products/selection/screens/selection_screens.h"

namespace nax::products::selection::screens {
namespace {

using nax::screens::Grid;
using nax::screens::Picture;

class WSelListForm : public nax::screens::Panel {
 public:
  WSelListForm(const SelectionList& list, int& code) : Panel(list.object, list.caption), list_(list), code_(code) {
    setHelpTopic(0);
    resize(520, 440);
    auto* filters = new QHBoxLayout;
    bodyLayout()->addLayout(filters);
    filters->addWidget(nax::screens::caption("Código >=", this));
    from_ = new nax::screens::TextField(3, false, this);
    from_->setObjectName(QStringLiteral("codeFilter"));
    from_->setValidator(new QIntValidator(0, 999, from_));
    from_->setValue("0");
    filters->addWidget(from_);
    filters->addWidget(nax::screens::caption(list.nameLabel, this));
    name_ = new nax::screens::TextField(list.nameWidth, true, this);
    name_->setObjectName(QStringLiteral("nameFilter"));
    filters->addWidget(name_);
    filters->addStretch(1);
    for (auto* f : {from_, name_})
      connect(f, &QLineEdit::textEdited, this, [this] { reloadPending_ = true; });

    grid_ = new Grid(body());
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->addColumn(" Código ", Picture::integer(false, 3));
    grid_->addColumn(" Descripción ", Picture::text(list.nameWidth, true), list.nameWidth);
    grid_->onActivated([this](int) { confirm(); });
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Only the VAT list, the narrowest, scrolls sideways.
    if (std::string(list.object) != "WSelIva") grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyLayout()->addWidget(grid_, 1);
    setTabOrder(from_, name_);
    setTabOrder(name_, grid_);

    button(Button::Confirm)->setVisible(true);
    button(Button::Confirm)->setToolTip(QStringLiteral("Confirmar el Item Seleccionado"));
    addButton("Agregar", "Ingresar Datos", [this] { add(true); });
    addMenuAction(Menu::Acciones, "Agregar", QKeySequence(Qt::Key_F6), [this] { add(false); });
    // "Panel Id On/Off" also takes a changed filter into the list.
    connect(command(Command::PanelId), &QAction::triggered, this, [this] {
      if (reloadPending_) refresh();
    });
    // Keys the list leaves without an action.
    for (auto k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
      bindKey(QKeySequence(k), [] {});
  }

 protected:
  void onStart() override {
    viewer::screens::startViewerPanel(*this);
    refresh();
    // The list opens on the row of the code passed in, where it is listed:
    // the row shown as chosen is the one Enter hands back.
    for (int r = 0; r < grid_->rowCount(); ++r)
      if (nax::screens::cellInt(grid_->cell(r, 0)) == code_) {
        grid_->setCurrentRow(r);
        break;
      }
  }
  void onShown() override { grid_->setFocus(); }
  void refresh() override {
    reloadPending_ = false;
    const std::string from = trimBlanks(from_->value());
    grid_->beginLoad();
    readSelectionRows(list_, from.empty() ? 0 : std::stoi(from), name_->value(),
                      [this](const SelectionRow& r) { return grid_->addRow({r.code, r.name}); });
    grid_->endLoad();
    nax::screens::showEmptyListNote(grid_->rowCount() == 0);
  }
  void confirm() override {
    const int r = grid_->currentRow();
    code_ = r < 0 ? 0 : nax::screens::cellInt(grid_->cell(r, 0));
    closeForm(1);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (reloadPending_ && ((o == grid_ && e->type() == QEvent::FocusIn) ||
                           (o == grid_->viewport() && e->type() == QEvent::MouseButtonPress)))
      refresh();
    return Panel::eventFilter(o, e);
  }

 private:
  void add(bool fromButton) {
    QWidget* had = QApplication::focusWidget();
    const std::string master = list_.master;
    if (master == "tivas") tivas(0);
    else if (master == "tmedida") tmedida();
    else if (master == "telabor") telabor();
    else tempaqu();
    refresh();
    // The VAT list gives the focus back to where it was; the others leave it
    // on the button.
    if (fromButton && master == "tivas" && had && had != button(Button::Confirm)) had->setFocus();
  }

  const SelectionList& list_;
  int& code_;
  nax::screens::TextField* from_ = nullptr;
  nax::screens::TextField* name_ = nullptr;
  Grid* grid_ = nullptr;
  bool reloadPending_ = false;
};

}  // namespace

void WSelList(const SelectionList& list, int& code) { nax::screens::runForm<WSelListForm>(list, code); }
void WSelIva(int& code) { WSelList(selIva(), code); }
void WSelMedi(int& code) { WSelList(selMedi(), code); }
void WSelElab(int& code) { WSelList(selElab(), code); }
void WSelEmpa(int& code) { WSelList(selEmpa(), code); }

}  // namespace nax::products::selection::screens
