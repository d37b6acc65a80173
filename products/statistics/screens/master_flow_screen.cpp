// WAnioMast, "Flujo Anual de Maestro", and WTallesMaestro, "Talles
// Maestro": the master's figures are gathered once, when the panel opens;
// a refresh reads only the master's row again and rebuilds the grid.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/screens/list_note.h"
#include "products/statistics/screens/flow_grid.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/statistics/yearly_flows.h"
#include "products/viewer/screens/viewer_screens.h"
#include "stock/size_history.h"

namespace nax::products::statistics::screens {

using namespace nax::screens;

namespace {

// Shows the master's code and description in the header band when it has
// a row; without one the band keeps what it showed.
bool showMaster(const char* id, const Decimal& master, ValueField* code, ValueField* description) {
  auto& q = db::Default().stmt(id, "SELECT MastCod, MastDes1 FROM MASTER WHERE MastCod = ? ORDER BY MastCod");
  const bool found = q.exec(master) == db::kOk;
  if (found) {
    code->setValue(q.d(0));
    description->setValue(q.s(1));
  }
  q.close();
  return found;
}

// The header band of both panels: the master's code and description.
void addMasterBand(Panel& panel, ValueField*& code, ValueField*& description) {
  auto* top = new QHBoxLayout;
  code = valueField(panel.body(), "master", Picture::integer(false, 10), 11);
  description = valueField(panel.body(), "masterDescription", Picture::text(30, true));
  code->setValue(0LL);
  top->addWidget(code);
  top->addWidget(description, 1);
  panel.bodyLayout()->addLayout(top);
}

class WAnioMastForm : public Panel {
 public:
  explicit WAnioMastForm(Decimal& product) : Panel("WAnioMast", "Flujo Anual de Maestro"), product_(product) {
    setHelpTopic(262179);
    addMasterBand(*this, code_, description_);
    grid_ = new Grid(body());
    addFlowColumns(*grid_);
    grid_->setCellStyle([this](int r, int c) { return greyZero(*grid_, r, c); });
    grid_->setSortAcrossColumns(true);
    setMainGrid(grid_);
    bodyLayout()->addWidget(grid_, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    const Picture quantity = Picture::decimal(3, false);
    totalPurchases_ = valueField(body(), "totalPurchases", quantity, 12);
    totalSales_ = valueField(body(), "totalSales", quantity, 12);
    totals->addWidget(totalPurchases_);
    totals->addWidget(totalSales_);
    totals->addStretch(2);
    bodyLayout()->addLayout(totals);
    totalPurchases_->setValue(Decimal());
    totalSales_->setValue(Decimal());

    button(Button::Confirm)->setVisible(false);
    button(Button::Refresh)->setVisible(false);
    button(Button::Help)->setVisible(false);
    button(Button::Close)->setToolTip(QStringLiteral("Cerrar"));
    addButton("Imagen", "imagen", [this] { photo(); })->setObjectName(QStringLiteral("imagen"));
    sizes_ = addButton("Talles", "Talles", [this] { sizes(); });
    sizes_->setObjectName(QStringLiteral("talles"));
    addMenuAction(Menu::Acciones, "imagen", {}, [this] { photo(); });
    addMenuAction(Menu::Acciones, "Talles", {}, [this] { sizes(); });
    resize(640, 560);
  }

 protected:
  void onStart() override {
    auto& q = db::Default().stmt("WAnioMast:1",
                                 "SELECT Cod_prod, ProdMastCo, SFamCod FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod");
    if (q.exec(product_) == db::kOk) {
      master_ = q.d(1);
      subfamily_ = q.num(2);
    }
    q.close();
    PAnioMast(master_, subfamily_, flow_);
    sizes_->setToolTip(QStringLiteral("Detalle por Talles"));
    panelIdLabel()->setVisible(false);
    load();
  }
  void refresh() override { load(); }

 private:
  void load() {
    std::vector<Grid::Row> rows;
    if (showMaster("WAnioMast:2", master_, code_, description_)) {
      // The totals add the array's figures, not the rounded cells.
      Decimal purchases, sales;
      for (int r = 1; r <= kMasterMonths; ++r) {
        purchases += flow_.getDecimal(r, 1);
        sales += flow_.getDecimal(r, 2);
        rows.push_back({flow_.getText(r, 5), flow_.getDecimal(r, 1).round(3), flow_.getDecimal(r, 2).round(3),
                        flow_.getDecimal(r, 3).round(4), flow_.getDecimal(r, 4).round(4)});
      }
      totalPurchases_->setValue(purchases);
      totalSales_->setValue(sales);
    }
    grid_->setRows(std::move(rows));
    if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
    showEmptyListNote(grid_->rowCount() == 0);
  }

  void photo() {
    Decimal product = product_;
    products::viewer::screens::wwprfoto(product);
  }
  void sizes() {
    Decimal master = master_;
    WTallesMaestro(master);
  }

  Decimal& product_;
  Decimal master_;
  int subfamily_ = 0;
  nax::array flow_ = nax::xarray(kMasterMonths, kMasterColumns);
  ValueField *code_, *description_, *totalPurchases_, *totalSales_;
  QPushButton* sizes_;
  Grid* grid_;
};

class WTallesMaestroForm : public Panel {
 public:
  explicit WTallesMaestroForm(Decimal& master) : Panel("WTallesMaestro", "Talles Maestro"), master_(master) {
    setHelpTopic(263679);
    addMasterBand(*this, code_, description_);
    grid_ = new Grid(body());
    grid_->addColumn(" Talle ", Picture::integer(false, 3), 5);
    grid_->addColumn(" UCOFecha ", Picture::date(), 10);
    grid_->addColumn(" Cantidad ", Picture::decimal(3, false), 12);
    grid_->addColumn(" mon ", Picture::integer(false, 2), 4);
    grid_->addColumn(" costo ", Picture::decimal(4, false), 14);
    grid_->setSortAcrossColumns(true);
    setMainGrid(grid_);
    bodyLayout()->addWidget(grid_, 1);
    button(Button::Confirm)->setVisible(false);
    button(Button::Refresh)->setVisible(false);
    button(Button::Help)->setVisible(false);
    button(Button::Close)->setToolTip(QStringLiteral("Cerrar"));
    resize(520, 520);
  }

 protected:
  void onStart() override {
    receipts_ = nax::xarray(6, 5);
    count_ = 0;
    nax::stock::PTallesMaestro(master_, 0, receipts_, count_);
    panelIdLabel()->setVisible(false);
    load();
  }
  void refresh() override { load(); }

 private:
  void load() {
    std::vector<Grid::Row> rows;
    if (showMaster("W15352", master_, code_, description_)) {
      // The grid takes the first 10000 receipts and tells the rest once,
      // not in one box per receipt left out.
      for (int r = 1; r <= count_ && static_cast<int>(rows.size()) <= Grid::kRowLimit; ++r)
        rows.push_back({receipts_.getInt(r, 2), receipts_.getDate(r, 4), receipts_.getDecimal(r, 3),
                        receipts_.getInt(r, 5), receipts_.getDecimal(r, 6)});
    }
    grid_->setRows(std::move(rows));
    if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
    showEmptyListNote(grid_->rowCount() == 0);
  }

  Decimal& master_;
  nax::array receipts_;
  int count_ = 0;
  ValueField *code_, *description_;
  Grid* grid_;
};

}  // namespace

void WAnioMast(Decimal& product) { runForm<WAnioMastForm>(product); }

void WTallesMaestro(Decimal& master) { runForm<WTallesMaestroForm>(master); }

}  // namespace nax::products::statistics::screens
