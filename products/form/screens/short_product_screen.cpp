// TProdMini, "Productos Abreviada": the widgets of the short product form
// bound to what ProdMiniForm decides. Every cursor move into a control goes
// through the form's sweep first, so the save runs before the grid takes
// the cursor and a refusing field takes the cursor back.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <map>

#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "products/form/product_codes.h"
#include "products/form/screens/frame_screen.h"
#include "products/form/screens/form_screens.h"
#include "products/form/short_product_form.h"

namespace nax::products::form::screens {

using namespace nax::screens;
using namespace prodmini;

namespace {

constexpr const char* kNotAvailable = "Función no disponible en esta versión";

// The order is part of the contract: the combo box is filled in this sequence and the index it
// reports is used directly to pick the code from this table. The code is also stored as item data,
// which the redraw searches.
const std::vector<std::pair<const char*, const char*>> kLabelKinds = {
    {kLabelNone, "No se emite etiqueta"},
    {kLabelWithCashPrice, "Se emite con precio contado"},
    {kLabelWithoutPrice, "Se emite sin precio de venta"}};

std::string numberText(int v) { return v == 0 ? std::string("0") : std::to_string(v); }

// The widgets hold no state of their own that counts: typing, focus moves and buttons are passed
// to form_, and redraw() then copies the form's values back into them. Level 0 is the product's
// fields and level 1 the barcode grid. The drawing_ flag separates changes made by the redraw from
// those made by the person, and any new signal handler that feeds the form must respect that
// difference.
class TProdMiniForm : public FrameScreen<ProdMiniForm> {
 public:
  // The same variable goes to the form's logic and to product_, which keeps a reference, so the
  // caller's Decimal must outlive the screen.
  explicit TProdMiniForm(Decimal& product) : FrameScreen("TProdMini", "Productos Abreviada", product), product_(product) {
    setHelpTopic(425);
    auto* g = new QGridLayout;
    int row = 0;
    auto captionAt = [&](const char* text, int r, int c) { g->addWidget(caption(text, body()), r, c); };

    // The banner's context fields.
    auto* banner = new QHBoxLayout;
    addStationFields(banner, "Fecha del Puesto");
    g->addLayout(banner, row++, 0, 1, 4);

    captionAt("Producto", row, 0);
    g->addWidget(code_ = valueField(body(), kCode, Picture::text(17), 17), row++, 1);

    captionAt("Alternativo", row, 0);
    alternate_ = entry(kAlternate, 15, true);
    g->addWidget(alternate_, row, 1);
    archive_ = new QPushButton(QStringLiteral("Archivar"), body());
    archive_->setObjectName(QStringLiteral("archivar"));
    // Without focus of its own, a click on the button leaves the cursor in its field and sends no
    // focus event through eventFilter.
    archive_->setFocusPolicy(Qt::NoFocus);
    archive_->setAutoDefault(false);
    connect(archive_, &QPushButton::clicked, this, [this] { archive(); });
    g->addWidget(archive_, row++, 2);

    description_ = entry(kDescription, 40, true);
    abbreviation_ = entry(kAbbreviation, 10, true);
    captionAt("Abreviada", row, 0);
    g->addWidget(abbreviation_, row++, 1);
    captionAt("Descripción", row, 0);
    g->addWidget(description_, row++, 1, 1, 2);

    captionAt("Proveedor", row, 0);
    supplier_ = entry(kSupplier, 8, false);
    g->addWidget(supplier_, row, 1);
    g->addWidget(supplierName_ = valueField(body(), kSupplierName, Picture::text(30), 30), row++, 2);

    captionAt("Asignado", row, 0);
    assigned_ = entry(kAssigned, 16, false);
    g->addWidget(assigned_, row++, 1);

    captionAt("Familia", row, 0);
    g->addWidget(family_ = valueField(body(), kFamily, Picture::text(3), 3), row, 1);
    g->addWidget(familyName_ = valueField(body(), kFamilyName, Picture::text(30), 30), row++, 2);

    captionAt("SubFamilia", row, 0);
    subfamily_ = entry(kSubfamily, 6, false);
    g->addWidget(subfamily_, row, 1);
    g->addWidget(subfamilyName_ = valueField(body(), kSubfamilyName, Picture::text(30), 30), row++, 2);

    captionAt("Factor de Empaque", row, 0);
    packing_ = entry(kPacking, 2, false);
    g->addWidget(packing_, row++, 1);

    captionAt("Tipo de Etiqueta", row, 0);
    labelKind_ = new QComboBox(body());
    labelKind_->setObjectName(QString::fromUtf8(kLabelKind));
    for (const auto& [code, text] : kLabelKinds) labelKind_->addItem(qs(text), qs(code));
    // Qt emits activated only for a choice by the person, so the setCurrentIndex in redraw() does
    // not come back here as a pick.
    connect(labelKind_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
      if (i >= 0) form_.pickLabelKind(kLabelKinds[static_cast<size_t>(i)].first);
    });
    watch(labelKind_, kLabelKind);
    g->addWidget(labelKind_, row++, 1, 1, 2);

    captionAt("Códigos de Barra", row, 0);
    grid_ = new QTableWidget(0, 1, body());
    grid_->setObjectName(QString::fromUtf8(kGrid));
    grid_->setHorizontalHeaderLabels({QStringLiteral(" Codigo ")});
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setTabKeyNavigation(false);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    // The redraw sets the current cell too, which would call this again without end if drawing_
    // were not tested. A negative row means the grid has no current cell.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
      if (drawing_ || r < 0) return;
      if (form_.level() == 1) form_.setGridRow(r);
      redraw();
    });
    // Item texts written by the redraw also raise this signal, and the guard keeps them from being
    // taken for typed barcodes. The row is set first because typeBarcode receives only the text
    // and no row.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
      if (drawing_ || form_.level() != 1) return;
      if (item->row() != form_.gridRow()) form_.setGridRow(item->row());
      form_.typeBarcode(us(item->text()));
    });
    watch(grid_, kGrid);
    grid_->installEventFilter(this);
    g->addWidget(grid_, row++, 1, 1, 2);
    g->setColumnStretch(3, 1);
    bodyLayout()->addLayout(g);

    // The cursor goes to the description before the abbreviation, although the abbreviation sits
    // one row higher on the screen.
    setTabOrder(alternate_, description_);
    setTabOrder(description_, abbreviation_);
    setTabOrder(abbreviation_, supplier_);
    setTabOrder(supplier_, assigned_);
    setTabOrder(assigned_, subfamily_);
    setTabOrder(subfamily_, packing_);
    setTabOrder(packing_, labelKind_);
    setTabOrder(labelKind_, grid_);

    // Buttons: pictures, never in the cursor's way.
    QPushButton* ok = button(Button::Confirm);
    ok->setText(QString());
    ok->setToolTip(QStringLiteral("Confirma la Información Ingresada"));
    button(Button::Refresh)->setVisible(false);
    command(Command::Refresh)->setVisible(false);
    QPushButton* out = button(Button::Close);
    out->setText(QString());
    out->setToolTip(QStringLiteral("Vuelve al Diálogo Anterior"));
    // Salir closes at either level; Esc and "Cerrar" leave the grid first.
    disconnect(out, &QPushButton::clicked, this, nullptr);
    // The flag must be set before the close is triggered, since canClose() reads it to skip the
    // step from the grid back to the fields.
    connect(out, &QPushButton::clicked, this, [this] {
      forceClose_ = true;
      trigger(Command::Close);
    });
    QPushButton* helpButton = button(Button::Help);
    helpButton->setText(QString());
    helpButton->setToolTip(QStringLiteral("Ayuda sobre este Dialogo"));
    remove_ = addButton("", "Eliminar", [this] { removeRequest(); });
    remove_->setObjectName(QStringLiteral("eliminar"));
    remove_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    // Clicking one of these must not move the focus, or leaving the field would count as a cursor
    // move.
    for (QPushButton* b : {ok, out, helpButton, remove_}) b->setFocusPolicy(Qt::NoFocus);

    bindKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { confirm(); });
    addMenuAction(Menu::Acciones, "Eliminar", QKeySequence(), [this] { removeRequest(); });
    QAction* archiveEntry = addMenuAction(Menu::Acciones, "Archivar", QKeySequence(), [this] { archive(); });
    // "Acciones": Confirmar, Cerrar, Eliminar, Panel Id On/Off, Archivar.
    menu(Menu::Acciones)->removeAction(command(Command::PanelId));
    // Inserting before the Archivar entry is why that action was kept when it was added; the panel
    // command would otherwise stay ahead of Eliminar.
    menu(Menu::Acciones)->insertAction(archiveEntry, command(Command::PanelId));
    addMenuAction(Menu::Ver, "Seleccionar", QKeySequence(), [this] { act(form_.select()); });
    // The key is bound for the whole screen, so subfamilyList() itself checks that the subfamily
    // field has the focus.
    bindKey(QKeySequence(Qt::Key_F4), [this] { subfamilyList(); });
    setFixedSize(780, 620);
  }

 protected:
  void onStart() override {
    // Must run before openWith(), which shows the context and makes the form's first move. When it
    // answers false the screen closes without reaching either, and the sheet gets a copy of the
    // code so that it cannot alter the caller's variable.
    if (!form_.start()) {
      // Without the product-form right the sheet opens in the form's place.
      Decimal code = product_;
      if (productFormLinks().WVerProd)
        productFormLinks().WVerProd(code);
      else
        messages().exclaim(kNotAvailable);
      closeForm(0);
      return;
    }
    openWith(form_.context());
  }

  bool canClose() override {
    // From the grid, an ordinary close first asks the form to escape. Any answer but Close refuses
    // the closing, and the screen is redrawn with the cursor where the form now has it. At level
    // 0, or with forceClose_ set, this step is skipped.
    if (!forceClose_ && form_.level() == 1) {
      const MoveResult r = form_.escape();
      if (r != MoveResult::Close) {
        redraw();
        placeCursor();
        return false;
      }
    }
    // Past this point the close is accepted: the flag is reset, the form is closed, and only then
    // is its code copied back to the caller.
    forceClose_ = false;
    form_.close();
    product_ = form_.code();
    return true;
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Focus set by placeCursor() arrives with drawing_ on and is ignored. A control already under
    // the form's cursor is not entered again, so regaining focus after a box or another window
    // starts no sweep. If the form refuses the move, act() puts the focus back where the form's
    // cursor stayed.
    if (e->type() == QEvent::FocusIn && !drawing_ && !isClosing()) {
      auto it = controls_.find(watched);
      if (it != controls_.end() && form_.frame().index(it->second) != form_.cursor()) act(form_.enter(it->second));
      selectOnEntry(watched);
    } else if (e->type() == QEvent::KeyPress && watched == grid_) {
      // Tab out of a row that was typed into validates the row, which
      // refuses it; a row left as it was lets the cursor go on.
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          form_.level() == 1) {
        // Returning true consumes the key, so the table neither moves nor ends its edit with it;
        // the redraw then shows the row as the form holds it.
        if (!form_.rowCheck()) {
          redraw();
          return true;
        }
      }
    }
    return Transaction::eventFilter(watched, e);
  }

 private:
  // Builds a text field tied to the form's control of the same name. The lambda keeps the `name`
  // pointer, so it must stay valid as long as the field does, as the constants passed here do.
  TextField* entry(const char* name, int width, bool upper) {
    auto* f = new TextField(width, upper, body());
    f->setObjectName(QString::fromUtf8(name));
    f->setMaxLength(width);
    // Each edit by the person reaches the form at once; textEdited is not emitted for text set by
    // the program, unlike textChanged.
    connect(f, &QLineEdit::textEdited, this, [this, f, name](const QString&) { form_.type(name, f->value()); });
    watch(f, name);
    return f;
  }

  // Closes on the form's own decision, so it asks no escape. The code is handed back before the
  // window goes.
  void closeNow() override {
    form_.close();
    product_ = form_.code();
    closeForm(0);
  }

  void redraw() override {
    // Stays on until the last widget is set, because filling the grid and choosing its cell raise
    // the signals connected in the constructor.
    drawing_ = true;
    const ShortProduct& p = form_.product();
    code_->setValue(productCodeText(p.code));
    date_->setValue(form_.date().empty() ? std::string() : form_.date().dmy2());
    alternate_->setValue(p.alternate);
    description_->setValue(p.description);
    abbreviation_->setValue(p.abbreviation);
    supplier_->setValue(numberText(p.supplier));
    supplierName_->setValue(form_.supplierName());
    assigned_->setValue(p.assigned);
    family_->setValue(numberText(p.family));
    familyName_->setValue(form_.familyName());
    subfamily_->setValue(numberText(p.subfamily));
    subfamilyName_->setValue(form_.subfamilyName());
    packing_->setValue(numberText(p.packing));
    // findData gives -1 for a code that is not in the list, and max turns that into entry 0, "No
    // se emite etiqueta".
    labelKind_->setCurrentIndex(std::max(0, labelKind_->findData(qs(p.labelKind))));
    grid_->setRowCount(form_.gridRows());
    for (int r = 0; r < form_.gridRows(); ++r) {
      auto* item = grid_->item(r, 0);
      // Rows that already have an item reuse it; only a row just added gets a new one, which the
      // table then owns and deletes.
      if (!item) grid_->setItem(r, 0, item = new QTableWidgetItem);
      item->setText(qs(form_.gridText(r)));
    }
    grid_->setCurrentCell(form_.gridRow(), 0);
    showMode(modeLabel(form_.mode()));
    drawing_ = false;
  }

  void removeRequest() { act(form_.remove()); }
  void archive() {
    // This step yields no MoveResult, so it cannot close the form, and the redraw and cursor
    // placement are done here instead of through act().
    form_.archive();
    redraw();
    placeCursor();
  }
  void subfamilyList() {
    // Does nothing from the grid or from another field.
    if (form_.level() != 0 || focusWidget() != subfamily_) return;
    if (!productFormLinks().WSelSFam) {
      messages().exclaim(kNotAvailable);
      return;
    }
    // The list works on local copies that start with the present codes. Whatever they hold
    // afterwards goes through subfamilyChosen(), so the form's product is never written directly.
    int family = form_.product().family, subfamily = form_.product().subfamily;
    productFormLinks().WSelSFam(family, subfamily);
    form_.subfamilyChosen(family, subfamily);
    redraw();
  }

  Decimal& product_;

  ValueField* code_;
  ValueField *supplierName_, *family_, *familyName_, *subfamilyName_;
  TextField *alternate_, *description_, *abbreviation_, *supplier_, *assigned_, *subfamily_, *packing_;
  QComboBox* labelKind_;
  QTableWidget* grid_;
  QPushButton *archive_, *remove_;
};

}  // namespace

// One shared object, created at the first call. Its functions are empty until installed, which is
// what the callers test before using them.
ProductFormLinks& productFormLinks() {
  static ProductFormLinks links;
  return links;
}

void TProdMini(Decimal& product) { runForm<TProdMiniForm>(product); }

}  // namespace nax::products::form::screens
