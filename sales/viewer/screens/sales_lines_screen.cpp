#include "sales/viewer/screens/sales_lines_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {
namespace {

using nax::screens::Picture;

const Picture kAmount = Picture::decimal(2, false);
const Picture kWhole = Picture::integer(false);

}  // namespace

void WvVerLin(std::string& type, int& number) { nax::screens::runForm<WvVerLinForm>(type, number); }

WvVerLinForm::WvVerLinForm(std::string& type, int& number)
    : Panel("WvVerLin", "Ver Líneas Comprob. Ventas"), type_(type), number_(number) {
  setHelpTopic(264074);
  resize(1250, 620);
  auto* body = bodyLayout();
  auto line = [&] {
    auto* l = new QHBoxLayout;
    body->addLayout(l);
    return l;
  };
  auto label = [&](QLayout* l, const std::string& text) { l->addWidget(caption(text, this)); };

  auto* l1 = line();
  label(l1, "Comprobante");
  add(l1, "DocuTip", Picture::text(7, true), 7);
  add(l1, "DocuNro", kWhole, 7);
  label(l1, "de Fecha");
  add(l1, "DocuFchEmi", Picture::date(), 10);
  label(l1, "Moneda");
  add(l1, "DocuSimbMo", Picture::text(5), 5);
  label(l1, "Status");
  add(l1, "Stat", kWhole, 2);
  l1->addStretch(1);

  auto* l2 = line();
  label(l2, "Asociado a");
  add(l2, "DocuAfcTip", Picture::text(7, true), 7);
  add(l2, "DocuAfcNro", kWhole, 7);
  label(l2, "de Fecha");
  add(l2, "DocuAfcFch", Picture::date(), 10);
  l2->addStretch(1);

  auto* l3 = line();
  label(l3, "Cliente");
  add(l3, "Nro_deudor", Picture::integer(true), 7);
  add(l3, "Nom_deudor", Picture::text(30, true), 30);
  label(l3, "Corredor");
  add(l3, "Cod_corred", kWhole, 3);
  l3->addStretch(1);

  auto* l4 = line();
  label(l4, "Subtotal Líneas");
  add(l4, "DocuNeto", kAmount, 12);
  label(l4, "Neto");
  add(l4, "DocuMerca", kAmount, 12);
  label(l4, "Impuestos");
  add(l4, "DocuIva", kAmount, 12);
  l4->addStretch(1);

  auto* l5 = line();
  label(l5, "Descuentos");
  add(l5, "DocuDto1", kAmount, 5);
  label(l5, "+");
  add(l5, "DocuDto2", kAmount, 5);
  label(l5, "R.F.");
  add(l5, "DocuRecarg", kAmount, 6);
  label(l5, "Total");
  add(l5, "DocuTotal", kAmount, 12);
  label(l5, "Pendiente");
  add(l5, "DocuPend", kAmount, 12);
  l5->addStretch(1);

  auto* l6 = line();
  label(l6, "Observaciones");
  add(l6, "DocuComent", Picture::text(60), 60);
  l6->addStretch(1);

  grid_ = new OptionGrid(this);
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
  grid_->onEnter([this](int column) {
    if (column == kOp) enterAction();
  });
  grid_->onDoubleClick([this] { enterAction(); });

  button(Button::Confirm)->setVisible(true);
  setButtonTips(*this);
  addButton("Mas Información", "1=Ver mas Información de una Línea", [this] { moreInformation(); });
  addMenuAction(Menu::Acciones, "Mas Informacion", {}, [this] { moreInformation(); });
}

nax::screens::ValueField* WvVerLinForm::add(QLayout* row, const char* name, const Picture& picture, int chars) {
  auto* f = displayField(name, picture, chars, this);
  row->addWidget(f);
  fields_[name] = f;
  return f;
}

void WvVerLinForm::onStart() {
  showCompanyName(*this);
  load();
  grid_->setFocus();
}

void WvVerLinForm::load() {
  header_ = loadLinesHeader(type_, number_);
  const LinesHeader& h = header_;
  auto set = [this](const char* name, nax::screens::Cell v) { fields_.at(name)->setValue(std::move(v)); };
  set("DocuTip", type_);
  set("DocuNro", static_cast<long long>(number_));
  set("DocuFchEmi", h.DocuFchEmi);
  set("DocuSimbMo", h.DocuSimbMo);
  set("Stat", static_cast<long long>(h.stat));
  set("DocuAfcTip", h.DocuAfcTip);
  set("DocuAfcNro", static_cast<long long>(h.DocuAfcNro));
  set("DocuAfcFch", h.DocuAfcFch);
  set("Nro_deudor", static_cast<long long>(h.Nro_deudor));
  set("Nom_deudor", h.Nom_deudor);
  set("Cod_corred", static_cast<long long>(h.Cod_corred));
  set("DocuNeto", h.DocuNeto);
  set("DocuMerca", h.DocuMerca);
  set("DocuIva", h.DocuIva);
  set("DocuDto1", h.DocuDto1);
  set("DocuDto2", h.DocuDto2);
  set("DocuRecarg", h.DocuRecarg);
  set("DocuTotal", h.DocuTotal);
  set("DocuPend", h.DocuPend);
  set("DocuComent", h.DocuComent);

  grid_->beginLoad();
  loadSalesLines(type_, number_, [this](const SalesLine& l) {
    return grid_->addRow({std::string(), static_cast<long long>(l.DocuNroLin),
                          formatPicture(l.Cod_prod, "999999999 999 999"), l.Des_prod,
                          static_cast<long long>(l.Cod_deposi), l.DocuCantid, l.Precio,
                          static_cast<long long>(l.DLinPlazo), static_cast<long long>(l.DLinVend), l.DLinDevoPr,
                          l.DLinDevoRe, l.Precio2});
  });
  grid_->endLoad();
  // The price of an export folder is its FOB price; the heading is set by
  // the first line the screen ever loads and then kept.
  if (firstLine_ && grid_->rowCount() > 0) {
    firstLine_ = false;
    if (exportFolder(h.CarpTipo)) grid_->setCaption(kPrice, " Precio FOB");
  }
  showListStatus(grid_->rowCount() == 0);
}

int WvVerLinForm::lineOf(int row) const {
  return static_cast<int>(nax::screens::cellOr<long long>(grid_->cell(row, kLine), 0));
}

void WvVerLinForm::enterAction() {
  const int remembered = grid_->currentRow();
  grid_->walkRows([this](int r) {
    const std::string op = grid_->option(r);
    if (op == "1") {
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
