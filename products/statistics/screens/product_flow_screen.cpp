// WAnioProd, "Flujo Anual Producto": the figures are computed once, when
// the panel opens; a refresh rebuilds the grid from the same array and
// reads only the description again.
#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "products/statistics/screens/flow_grid.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/statistics/yearly_flows.h"

namespace nax::products::statistics::screens {

using namespace nax::screens;

namespace {

// Shows a product's monthly purchases, sales and costs in a grid, with its stock, pending orders
// and last purchase above it. gather fills flow_ through PAnioProd and sets the heading fields;
// load then builds the grid rows and totals from flow_, so gather has to run before load. Two
// hidden grid columns carry month and year to visualize, which opens the movements of the selected
// month, and openMaster opens the flow of the product's master. Both hand over a copy of product_,
// so the caller's value stays out of their reach.
class WAnioProdForm : public GatheredPanel {
 public:
  explicit WAnioProdForm(Decimal& product) : GatheredPanel("WAnioProd", "Flujo Anual Producto"), product_(product) {
    setHelpTopic(262180);
    auto* top = new QHBoxLayout;
    code_ = valueField(body(), "code", Picture::text(15), 15);
    description_ = valueField(body(), "description", Picture::text(40, true));
    top->addWidget(code_);
    top->addWidget(description_, 1);
    bodyLayout()->addLayout(top);

    const Picture quantity = Picture::decimal(3, false), cost = Picture::decimal(4, false);
    lines_ = std::make_unique<FieldLines>(bodyLayout(), body());
    // The first line's layout is kept because the Maestro button is no field: it is added straight
    // to the layout, after the stock and before the pending orders, so the order of these calls is
    // the order on screen.
    QHBoxLayout* first = lines_->line();
    lines_->caption("Stock Actual");
    // gather finds the fields again by these names, so a name changed here must change in its
    // lines_->set call too.
    lines_->field("stock", quantity, 12);
    master_ = new QPushButton(QStringLiteral("Maestro"), body());
    master_->setObjectName(QStringLiteral("maestro"));
    master_->setToolTip(QStringLiteral("Maestro"));
    connect(master_, &QPushButton::clicked, this, [this] { openMaster(); });
    first->addWidget(master_);
    lines_->caption("En ORDCs");
    lines_->field("pending", quantity, 12);
    lines_->line();
    lines_->caption("Ultima Compra");
    lines_->field("lastDate", Picture::date(), 10);
    lines_->caption("Cantidad");
    lines_->field("lastQuantity", quantity, 12);
    lines_->line();
    lines_->caption("Costos");
    lines_->caption("MN");
    lines_->field("lastNational", cost, 14);
    lines_->caption("MC");
    lines_->field("lastDollars", cost, 14);
    lines_->line();
    lines_->caption("Ventas desde la Ultima Compra");
    lines_->field("salesSince", quantity, 12);

    grid_ = new Grid(body());
    addFlowColumns(*grid_);
    // The month number and year carry the row's month to Visualizar.
    grid_->addColumn("", Picture::integer());
    grid_->addColumn("", Picture::integer());
    // The flow columns take 0 to 4, so month and year land in 5 and 6; one more flow column would
    // shift them, and with them the indexes here and in visualize.
    grid_->setColumnHidden(5, true);
    grid_->setColumnHidden(6, true);
    grid_->setCellStyle([this](int r, int c) { return greyZero(*grid_, r, c); });
    grid_->setSortAcrossColumns(true);
    setMainGrid(grid_);
    bodyLayout()->addWidget(grid_, 1);
    addFlowTotals(*this, totalPurchases_, totalSales_);

    closeOnly(*this);
    addButton("Visualizar", "Visualizar", [this] { visualize(); })->setObjectName(QStringLiteral("visualizar"));
    addMenuAction(Menu::Acciones, "Maestro", {}, [this] { openMaster(); });
    addMenuAction(Menu::Acciones, "Visualizar", {}, [this] { visualize(); });
    resize(720, 700);
  }

 protected:
  void gather() override {
    const std::string codeText = flowCodeText(product_);
    code_->setValue(codeText);
    messages().status("Cargando Flujo de Stock de " + codeText + " ...");
    Date lastDate;
    Decimal lastQuantity, pending, stock;
    PAnioProd(product_, lastDate, lastQuantity, pending, stock, flow_);
    lines_->set("stock", stock);
    lines_->set("pending", pending);
    lines_->set("lastDate", lastDate);
    lines_->set("lastQuantity", lastQuantity);
    lines_->set("lastNational", flow_.getDecimal(kFlowSummaryRow, 3));
    lines_->set("lastDollars", flow_.getDecimal(kFlowSummaryRow, 4));
    lines_->set("salesSince", flow_.getDecimal(kFlowSummaryRow, 2));
  }
  void load() override {
    std::vector<Grid::Row> rows;
    auto& q = db::Default().stmt("W00362", "SELECT Cod_prod, Des_prod FROM PRODUC WHERE Cod_prod = ?");
    const bool found = q.exec(product_) == db::kOk;
    const std::string description = found ? q.s(1) : "";
    q.close();
    if (found) {
      description_->setValue(description);
      // Rows count from 1. The cells follow the grid's columns, not the array's: the text in 5
      // comes first, then 1 to 4, and the month (7) goes ahead of the year (6), as visualize reads
      // them.
      for (int r = 1; r <= kFlowMonths; ++r)
        rows.push_back({flow_.getText(r, 5), flow_.getDecimal(r, 1), flow_.getDecimal(r, 2), flow_.getDecimal(r, 3),
                        flow_.getDecimal(r, 4), flow_.getInt(r, 7), flow_.getInt(r, 6)});
      const FlowTotals totals = flowTotals(flow_, kFlowMonths);
      totalPurchases_->setValue(totals.purchases);
      totalSales_->setValue(totals.sales);
      messages().status("");
    }
    showRows(*grid_, std::move(rows));
  }

 private:
  void openMaster() {
    Decimal product = product_;
    WAnioMast(product);
  }

  void visualize() {
    const int r = grid_->currentRow();
    // With no row selected the cells are not read, and the movements panel opens with year 0 and
    // month 0.
    int year = 0, month = 0;
    if (r >= 0) {
      month = cellInt(grid_->cell(r, 5));
      year = cellInt(grid_->cell(r, 6));
    }
    Decimal product = product_;
    WStkMovMesProd(product, year, month);
    if (r >= 0) grid_->setCurrentRow(r);
  }

  Decimal& product_;
  // The summary row is the last one allocated; its columns 2, 3 and 4 hold the sales since the
  // last purchase and the last national and dollar costs, not a month's figures.
  nax::array flow_ = nax::xarray(kFlowSummaryRow, kFlowColumns);
  ValueField *code_, *description_, *totalPurchases_, *totalSales_;
  std::unique_ptr<FieldLines> lines_;
  QPushButton* master_;
  Grid* grid_;
};

}  // namespace

void WAnioProd(Decimal& product) { runForm<WAnioProdForm>(product); }

}  // namespace nax::products::statistics::screens
