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
  // Each panel passes its own statement id. Callers use the result to decide whether to fill their
  // grid, so a master without a row in MASTER leaves the list empty even when figures were
  // gathered.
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
  // The two fields go back through the reference parameters, so that the form can hand them to
  // showMaster at every load.
  auto* top = new QHBoxLayout;
  code = valueField(panel.body(), "master", Picture::integer(false, 10), 11);
  description = valueField(panel.body(), "masterDescription", Picture::text(30, true));
  code->setValue(0LL);
  top->addWidget(code);
  top->addWidget(description, 1);
  panel.bodyLayout()->addLayout(top);
}

// The product leads to its master and subfamily, and PAnioMast turns those into flow_, which
// load() reads without computing it again. Imagen works on the product, Talles on its master.
class WAnioMastForm : public GatheredPanel {
 public:
  explicit WAnioMastForm(Decimal& product) : GatheredPanel("WAnioMast", "Flujo Anual de Maestro"), product_(product) {
    setHelpTopic(262179);
    addMasterBand(*this, code_, description_);
    grid_ = new Grid(body());
    addFlowColumns(*grid_);
    grid_->setCellStyle([this](int r, int c) { return greyZero(*grid_, r, c); });
    grid_->setSortAcrossColumns(true);
    setMainGrid(grid_);
    bodyLayout()->addWidget(grid_, 1);
    addFlowTotals(*this, totalPurchases_, totalSales_);
    // load() sets the totals only when the master has a row, so a panel opened without one shows
    // these zeros.
    totalPurchases_->setValue(Decimal());
    totalSales_->setValue(Decimal());

    closeOnly(*this);
    addButton("Imagen", "imagen", [this] { photo(); })->setObjectName(QStringLiteral("imagen"));
    sizes_ = addButton("Talles", "Talles", [this] { sizes(); });
    sizes_->setObjectName(QStringLiteral("talles"));
    addMenuAction(Menu::Acciones, "imagen", {}, [this] { photo(); });
    addMenuAction(Menu::Acciones, "Talles", {}, [this] { sizes(); });
    resize(640, 560);
  }

 protected:
  void gather() override {
    auto& q = db::Default().stmt("WAnioMast:1",
                                 "SELECT Cod_prod, ProdMastCo, SFamCod FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod");
    // A product that isn't found leaves the master and the subfamily at their initial zero, and
    // the flow is still asked for with those.
    if (q.exec(product_) == db::kOk) {
      master_ = q.d(1);
      subfamily_ = q.num(2);
    }
    q.close();
    PAnioMast(master_, subfamily_, flow_);
    sizes_->setToolTip(QStringLiteral("Detalle por Talles"));
  }
  void load() override {
    std::vector<Grid::Row> rows;
    if (showMaster("WAnioMast:2", master_, code_, description_)) {
      // All kMasterMonths rows are listed, months without movement included. Array column 5 holds
      // the month's text and goes first in the grid; columns 1 to 4 follow as the figures.
      for (int r = 1; r <= kMasterMonths; ++r)
        rows.push_back({flow_.getText(r, 5), flow_.getDecimal(r, 1).round(3), flow_.getDecimal(r, 2).round(3),
                        flow_.getDecimal(r, 3).round(4), flow_.getDecimal(r, 4).round(4)});
      // Three months of 0.0004 list as 0.000 each but still add 0.0012 to the total.
      const FlowTotals totals = flowTotals(flow_, kMasterMonths);
      totalPurchases_->setValue(totals.purchases);
      totalSales_->setValue(totals.sales);
    }
    // Reached with no rows too, which clears the grid and turns on the empty-list note.
    showRows(*grid_, std::move(rows));
  }

 private:
  void photo() {
    // product_ refers to the caller's variable; handing over a copy keeps the photo panel from
    // changing it.
    Decimal product = product_;
    products::viewer::screens::wwprfoto(product);
  }
  void sizes() {
    // WTallesMaestro takes a reference that its form holds on to, so it gets a copy and master_
    // stays as gathered.
    Decimal master = master_;
    WTallesMaestro(master);
  }

  // Bound to the variable given to WAnioMast, which must outlive the form.
  Decimal& product_;
  Decimal master_;
  int subfamily_ = 0;
  nax::array flow_ = nax::xarray(kMasterMonths, kMasterColumns);
  ValueField *code_, *description_, *totalPurchases_, *totalSales_;
  QPushButton* sizes_;
  Grid* grid_;
};

// PTallesMaestro fills receipts_ and count_ once at opening; load() then lists rows 1 to count_,
// so a refresh shows the same receipts again.
class WTallesMaestroForm : public GatheredPanel {
 public:
  explicit WTallesMaestroForm(Decimal& master) : GatheredPanel("WTallesMaestro", "Talles Maestro"), master_(master) {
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
    closeOnly(*this);
    resize(520, 520);
  }

 protected:
  void gather() override {
    receipts_ = nax::xarray(6, 5);
    // Array and count start afresh together, since load() trusts count_ as the last row it may
    // read.
    count_ = 0;
    nax::stock::PTallesMaestro(master_, 0, receipts_, count_);
  }
  void load() override {
    std::vector<Grid::Row> rows;
    if (showMaster("W15352", master_, code_, description_)) {
      // The grid takes the first 10000 receipts and tells the rest once,
      // not in one box per receipt left out.
      for (int r = 1; r <= count_ && static_cast<int>(rows.size()) <= Grid::kRowLimit; ++r)
        rows.push_back({receipts_.getInt(r, 2), receipts_.getDate(r, 4), receipts_.getDecimal(r, 3),
                        receipts_.getInt(r, 5), receipts_.getDecimal(r, 6)});
    }
    showRows(*grid_, std::move(rows));
  }

 private:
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
