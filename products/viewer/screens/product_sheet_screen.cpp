// WVerProd: the product sheet. A thin layer over the sheet's values
// (product_sheet.h): six tabs of display fields, the coded check boxes and
// drop-down lists, the page buttons, and the two code lists it opens.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <tuple>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "products/viewer/product_sheet.h"
#include "products/viewer/screens/panel_start.h"
#include "products/viewer/screens/viewer_screens.h"

namespace nax::products::viewer::screens {
namespace {

using nax::screens::FieldLines;
using nax::screens::Picture;

QString qs(const std::string& s) { return QString::fromStdString(s); }

const Picture kProductCode = Picture::mask("999999999 999 999");

// Holds one ProductSheet and the widgets that show it. The build functions create each page once
// and register its widgets by column name in fields_, checks_ and combos_; from then on a load
// fills the sheet and display copies it into everything registered. The only step the other way,
// from widgets to sheet, is takeBack.
class WVerProdForm : public nax::screens::Panel {
 public:
  explicit WVerProdForm(Decimal& product)
      : Panel("WVerProd", "Ver Producto"), product_(product), head_(bodyLayout(), this) {
    setHelpTopic(263992);
    resize(900, 520);
    // Gives every column a value before anything can read the sheet, since at throws for a name
    // that is not in the map.
    resetProductSheet(sheet_);
    head_.line();
    head_.field("Cod_prod", kProductCode, 17);
    head_.field("ProdCodAlt", Picture::text(15, true), 15);
    head_.field("Des_prod", Picture::text(40, true), 40);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    bodyLayout()->addWidget(tabs_, 1);
    // The order of these calls is the order of the tabs, and also of pageButtons_, which the
    // handler below indexes by tab number.
    buildDefinicion();
    buildAtributos();
    buildStock();
    buildObservaciones();
    buildHerencia();
    buildParametros();
    // Moves the focus to the new page's own button, so that pressing it repeatedly walks through
    // the tabs. Connected after the pages are built, so the change that adding the first tab
    // causes does not reach it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
      if (page >= 0 && page < static_cast<int>(pageButtons_.size())) pageButtons_[static_cast<size_t>(page)]->setFocus();
    });

    addButton("CodigoBarra", "CodigoBarra", [this] { barcodes(); });
    addButton("PLU", "PLU", [this] { scaleCodes(); });
    addMenuAction(Menu::Acciones, "Sigue", {}, [this] { nextPage(); });
    addMenuAction(Menu::Acciones, "Inicio", {}, [this] { tabs_->setCurrentIndex(0); });
    addMenuAction(Menu::Acciones, "CodigoBarra", {}, [this] { barcodes(); });
    addMenuAction(Menu::Acciones, "PLU", {}, [this] { scaleCodes(); });
    bindKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { nextPage(); });
  }

 protected:
  void onStart() override {
    startViewerPanel(*this);
    // The names are read before the load on purpose of order: when the product is missing, the
    // load's reset clears them. Read afterwards, a MASTER row of code 0 would be named on an empty
    // sheet.
    readOpeningNames(product_, sheet_);
    loadProductSheet(product_, sheet_);
    if (!sheet_.found) resetProductSheet(sheet_);
    display();
  }
  void onShown() override { pageButtons_[0]->setFocus(); }
  void refresh() override {
    // Has to come before the load; after it, the codes still on show from the last display would
    // replace the ones just read. The names come last because they are looked up by the freshly
    // loaded codes.
    takeBack();
    loadProductSheet(product_, sheet_);
    readShownNames(sheet_);
    display();
  }
  // The sheet has no list to move through.
  void first() override {}
  void previous() override {}
  void next() override {}
  void last() override {}

  bool eventFilter(QObject* o, QEvent* e) override {
    // Set when the notes first get the focus and not cleared afterwards, so a FocusOut counts only
    // once the notes have been entered.
    if (o == notes_ && e->type() == QEvent::FocusIn) heldFocus_ = true;
    // Leaving the notes forward passes the panel-name field, whose check
    // reads the product again.
    if (o == notes_ && e->type() == QEvent::FocusOut && heldFocus_ &&
        static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason)
      refresh();
    // The event is passed on in every case, so the notes still handle their focus change as usual.
    return Panel::eventFilter(o, e);
  }

 private:
  // A tab of lines; each line's fields are kept by their column's name.
  FieldLines& page(const char* title, const char* button) {
    // pageWidget_ and pageInner_ keep pointing to this page until the next call. The combos, check
    // boxes and notes take their parent or layout from them, so a page must be finished before
    // another is begun.
    pageWidget_ = new QWidget(tabs_);
    auto* v = new QVBoxLayout(pageWidget_);
    pageInner_ = new QVBoxLayout;
    v->addLayout(pageInner_);
    v->addStretch(1);
    // Held through unique_ptr so that the returned reference stays valid when later pages make the
    // vector grow.
    pages_.push_back(std::make_unique<FieldLines>(pageInner_, pageWidget_));
    tabs_->addTab(pageWidget_, qs(title));
    auto* b = new QPushButton(qs(button), pageWidget_);
    b->setToolTip(qs(button));
    b->setObjectName(qs(button));
    b->setAutoDefault(true);
    // The button's text decides what it does: "Inicio" goes back to the first tab, any other text
    // goes on to the next.
    const bool last = std::string(button) == "Inicio";
    connect(b, &QPushButton::clicked, this, [this, last] { last ? tabs_->setCurrentIndex(0) : nextPage(); });
    pageButtons_.push_back(b);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(b);
    v->addLayout(buttonRow);
    return *pages_.back();
  }
  // Registers the field for display, which looks its value up by this name. The name must be a
  // column of the sheet or one of the two that display handles itself, MastDes and supplierName;
  // any other makes at throw.
  void field(FieldLines& p, const char* name, const Picture& picture, int chars) {
    fields_.emplace_back(name, p.field(name, picture, chars));
  }
  void row(FieldLines& p, const char* caption, std::initializer_list<std::tuple<const char*, Picture, int>> fs) {
    p.line();
    p.caption(caption);
    for (const auto& [name, picture, chars] : fs) field(p, name, picture, chars);
  }
  // Fills the box in list order, so index i in the box is entry i of the list; display and
  // takeBack both depend on that. The list is kept by pointer and must outlive the form. Being
  // disabled stops the user from choosing, while setCurrentIndex still works from code.
  void combo(FieldLines& p, const char* caption, const char* column, const CodeList& list) {
    QHBoxLayout* line = p.line();
    p.caption(caption);
    auto* box = new QComboBox(pageWidget_);
    for (const auto& entry : list) box->addItem(qs(entry.second));
    box->setObjectName(qs(column));
    box->setEnabled(false);
    // Goes in before the line's last item, after whatever was added earlier, so the caption stays
    // in front of the box.
    line->insertWidget(line->count() - 1, box);
    combos_.push_back({column, &list, box});
  }

  void buildDefinicion() {
    FieldLines& p = page("Definición", "Sigue");
    row(p, "Abreviado", {{"ProdDetAbr", Picture::text(10, true), 10}});
    row(p, "Familia", {{"Cod_famili", Picture::integer(), 3}, {"Des_famili", Picture::text(30, true), 30}});
    row(p, "SubFamilia", {{"SFamCod", Picture::integer(), 6}, {"SFamDesc", Picture::text(30, true), 30}});
    row(p, "Grupo", {{"ProdGrupCo", Picture::integer(), 3}, {"ProdGrupDe", Picture::text(30, true), 30}});
    // MastDes is not one of the sheet's columns; display fills it from masterName.
    row(p, "Maestro", {{"ProdMastCo", Picture::integer(), 10}, {"MastDes", Picture::text(15, true), 15}});
    row(p, "Ingresado el", {{"Prod_fecha", Picture::date(true), 10}});
  }
  void buildAtributos() {
    FieldLines& p = page("Atributos", "Sigue");
    row(p, "Peso", {{"ProdPeso", Picture::decimal(4, false), 12}});
    row(p, "Volumen", {{"ProdVol", Picture::decimal(4, false), 12}});
    row(p, "Propio", {{"ProdIMEBA", Picture::decimal(3, false), 6}});
    row(p, "Peso Mapa", {{"PesoMapa", Picture::integer(), 6}, {"PesoMaDes", Picture::text(30, true), 30}});
    row(p, "Talle", {{"TalleNro", Picture::integer(), 3}, {"TalleCod", Picture::text(3, true), 3},
                     {"TalleDes", Picture::text(20, true), 20}});
    row(p, "Variante", {{"VariNro", Picture::integer(), 1}, {"VariCod", Picture::text(3, true), 3},
                        {"VariDes", Picture::text(20, false), 20}});
    row(p, "Color", {{"ColrCod", Picture::integer(), 4}, {"ColrDes", Picture::text(30, true), 30}});
    row(p, "Origen", {{"OrigNro", Picture::integer(), 2}, {"OrigDes", Picture::text(20, true), 20}});
    row(p, "Partida", {{"PartiCod", Picture::integer(), 4}});
    combo(p, "Requiere especificaciones?", "ProdReUT", prodReUTList());
    row(p, "Unidad Precio", {{"PridUPre", Picture::decimal(4, false), 12}});
    row(p, "% Utilidad", {{"ProdMargen", Picture::decimal(2, false), 6}});
    row(p, "% Reintegro", {{"ProdReinE", Picture::decimal(3, false), 7}});
  }
  void buildStock() {
    FieldLines& p = page("Stock", "Sigue");
    row(p, "Factor", {{"ProdFactor", Picture::decimal(3, false), 9}});
    row(p, "Múltiplo de", {{"ProdMult", Picture::integer(), 15}});
    row(p, "Mínimo en Depósito", {{"Stkmin_pro", Picture::decimal(2, true), 12}});
    // Joins the line that the row above started, because no new line has been begun since.
    p.caption("por defecto");
    row(p, "Crítico", {{"ProdStkMed", Picture::decimal(2, false), 10}});
    row(p, "Máximo", {{"Stkmax_pro", Picture::decimal(2, true), 12}});
    row(p, "Tiempo de Reposición", {{"ProdTR", Picture::integer(), 3}});
  }
  void buildObservaciones() {
    // The returned FieldLines is not used: this page has no fields, and the notes go straight into
    // the page's inner layout.
    page("Observaciones", "Sigue");
    notes_ = new QPlainTextEdit(pageWidget_);
    notes_->setObjectName(QStringLiteral("ProdComent"));
    notes_->setReadOnly(true);
    // Lets Tab leave the notes, which gives the FocusOut the Tab reason that eventFilter waits
    // for.
    notes_->setTabChangesFocus(true);
    notes_->installEventFilter(this);
    pageInner_->addWidget(notes_, 1);
  }
  void buildHerencia() {
    FieldLines& p = page("Herencia SubFamilia", "Sigue");
    const std::pair<const char*, const char*> flags[] = {{"Compras", "ComActua"}, {"Producción", "PdxActua"},
                                                         {"Costos", "CstActua"},  {"Stock", "StkActua"},
                                                         {"Ventas", "VenActua"},  {"Lote", "LoteActua"},
                                                         {" Ubicación", "PiezActua"}};
    QHBoxLayout* line = p.line();
    for (const auto& [text, column] : flags) {
      auto* box = new QCheckBox(qs(text), pageWidget_);
      box->setObjectName(qs(column));
      box->setEnabled(false);
      // Each box goes in before the line's last item, so the boxes appear in the order of the
      // flags table.
      line->insertWidget(line->count() - 1, box);
      // Keeps the code that takeBack writes for an unticked box; PiezActua has one of its own, not
      // the "N" of the other flags.
      checks_.push_back({column, std::string(column) == "PiezActua" ? "" : "N", box});
    }
    p.line();
    p.caption("Imputaciones");
    // The four account rows below share these pictures, so a change here alters all of them alike.
    const Picture account = Picture::decimal(3, false), group = Picture::mask("9,9,99,99,999");
    const Picture name = Picture::text(30, true);
    row(p, "Compras/Stock", {{"Com_imputa", account, 8}, {"Com_Rubro", group, 13}, {"Com_NRubro", name, 30}});
    row(p, "Ventas", {{"Ven_Imputa", account, 8}, {"Ven_Rubro", group, 13}, {"Ven_NRubro", name, 30}});
    row(p, "Costo de Ventas", {{"Cst_Imputa", account, 8}, {"Cst_Rubro", group, 13}, {"Cst_NRubro", name, 30}});
    row(p, "Consumos", {{"Cmo_imputa", account, 8}, {"Cmo_Rubro", group, 13}, {"Cmo_NRubro", name, 30}});
    row(p, "Medida", {{"Cod_medida", Picture::integer(), 3}, {"Des_medida", Picture::text(10, true), 10}});
    row(p, "Elaboración", {{"ElabCod", Picture::integer(), 3}, {"ElabDes", Picture::text(20, true), 20}});
    row(p, "Empaque", {{"EmpaCod", Picture::integer(), 3}, {"EmpaDes", Picture::text(30, true), 30}});
    row(p, "Impuesto", {{"ProdIva", Picture::integer(), 3}});
  }
  void buildParametros() {
    FieldLines& p = page("Parámetros", "Inicio");
    // supplierName is a member of the sheet, not a column in its map, so display treats this name
    // apart.
    row(p, "Proveedor", {{"DSTK_PROVE", Picture::integer(true), 7}, {"supplierName", Picture::text(30, true), 30}});
    row(p, "Descripción Corta", {{"DSTK_CORTA", Picture::text(15), 15}});
    row(p, "Asignado", {{"DSTK_COD_P", Picture::text(16), 16}});
    p.at("DSTK_COD_P")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    combo(p, "Formato de Etiqueta", "DSTK_TIPET", labelKindList());
    row(p, "Revaluación/Devaluación", {{"DSTK_FECUL", Picture::date(true), 10}});
    combo(p, "Con Decimales", "DSTK_DECIM", decimalsList());
    combo(p, "Colección/Envases", "DSTK_COLEC", collectionList());
    row(p, "Factor de Empaque", {{"DSTK_FEMPA", Picture::integer(), 2}});
  }

  // Wraps round at the end: with six tabs, index 2 goes to 3 and index 5 goes to (5 + 1) % 6 = 0.
  void nextPage() { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count()); }

  // Every field shows its value anew; the header shows the code asked for.
  void display() {
    for (auto& [name, f] : fields_) {
      if (name == "MastDes")
        f->setValue(sheet_.masterName);
      else if (name == "supplierName")
        f->setValue(sheet_.supplierName);
      else
        f->setValue(sheet_.at(name));
    }
    // Taken from product_ and not from the sheet, whose Cod_prod is 0 after a load that found
    // nothing.
    head_.set("Cod_prod", product_);
    head_.set("ProdCodAlt", sheet_.at("ProdCodAlt"));
    head_.set("Des_prod", sheet_.at("Des_prod"));
    notes_->setPlainText(qs(sheet_.text("ProdComent")));
    for (auto& c : checks_) c.box->setChecked(checkBoxTicked(sheet_.text(c.column), "S"));
    // The entry now on show is passed in as the fallback, so a code that is not in the list leaves
    // the box as it is.
    for (auto& c : combos_) c.box->setCurrentIndex(comboEntry(*c.list, sheet_.text(c.column), c.box->currentIndex()));
  }
  // The codes the boxes and lists show go back into the values before a
  // key acts, as the sheet always did; nothing reaches the database.
  void takeBack() {
    // Writes only text columns, and writes them as strings, so each value keeps the variant type
    // that text expects. The load that follows in refresh replaces all of these values, whether or
    // not it finds the product.
    for (auto& c : checks_) sheet_.values[c.column] = std::string(c.box->isChecked() ? "S" : c.unchecked);
    // currentIndex is -1 when nothing is selected, and cast to size_t that would index far past
    // the end; max turns it into entry 0. The lists must therefore not be empty.
    for (auto& c : combos_)
      sheet_.values[c.column] = (*c.list)[static_cast<size_t>(std::max(0, c.box->currentIndex()))].first;
  }
  void barcodes() {
    // WVerCBarra takes its argument by non-const reference, so it gets a copy and product_ cannot
    // be changed through it; scaleCodes does the same for WVerPLU.
    Decimal code = product_;
    WVerCBarra(code);
  }
  void scaleCodes() {
    Decimal code = product_;
    WVerPLU(code);
  }

  // Ties a check box to its column and to the code that stands for unticked; the ticked code is
  // "S" for every box, as display and takeBack have it.
  struct Check {
    std::string column, unchecked;
    QCheckBox* box;
  };
  struct Combo {
    std::string column;
    const CodeList* list;
    QComboBox* box;
  };
  // Refers to the variable passed to WVerProd, not to a copy, so that variable must live as long
  // as the form. Every reload reads the code through it.
  Decimal& product_;
  ProductSheet sheet_;
  FieldLines head_;
  QTabWidget* tabs_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QWidget* pageWidget_ = nullptr;   // the page being built
  QVBoxLayout* pageInner_ = nullptr;
  bool heldFocus_ = false;
  std::vector<std::unique_ptr<FieldLines>> pages_;
  std::vector<QPushButton*> pageButtons_;
  // Pointers to fields that the pages' FieldLines made, listed in the order they were added;
  // display goes through them by name.
  std::vector<std::pair<std::string, nax::screens::ValueField*>> fields_;
  std::vector<Check> checks_;
  std::vector<Combo> combos_;
};

}  // namespace

void WVerProd(Decimal& product) {
  // The form holds a reference to product, so the code is saved here and put back once the form
  // ends; the caller gets back the code it passed in.
  const Decimal asked = product;
  nax::screens::runForm<WVerProdForm>(product);
  product = asked;
}

}  // namespace nax::products::viewer::screens
