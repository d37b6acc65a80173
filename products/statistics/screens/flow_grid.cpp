// The month grid of the yearly flows.
#include "products/statistics/screens/flow_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/screens/list_note.h"

namespace nax::products::statistics::screens {

using namespace nax::screens;

// The order is a contract: greyZero treats columns 1 to 4 as figures, and the rows that
// WAnioMastForm::load builds carry their five cells in this order.
void addFlowColumns(Grid& grid) {
  grid.addColumn(" Mes ", Picture::text(10), 10);
  grid.addColumn(" Compras ", Picture::decimal(3, false), 12);
  grid.addColumn(" Ventas ", Picture::decimal(3, false), 12);
  grid.addColumn(" CMN ", Picture::decimal(4, false), 14);
  grid.addColumn(" CMC ", Picture::decimal(4, false), 14);
}

// Text and fill take the same grey, so the digits vanish into a block. Column 0, the month's name,
// is left out. The test reads the cell, which holds a rounded figure: a purchase of 0.0004 rounded
// to three decimals is zero here and greyed.
CellStyle greyZero(const Grid& grid, int row, int column) {
  CellStyle s;
  if (column >= 1 && column <= 4 && cellDecimal(grid.cell(row, column)).isZero()) {
    const QColor grey{192, 192, 192};
    s.text = grey;
    s.fill = grey;
  }
  return s;
}

void addFlowTotals(Panel& panel, ValueField*& purchases, ValueField*& sales) {
  auto* totals = new QHBoxLayout;
  totals->addStretch(1);
  const Picture quantity = Picture::decimal(3, false);
  purchases = valueField(panel.body(), "totalPurchases", quantity, 12);
  sales = valueField(panel.body(), "totalSales", quantity, 12);
  totals->addWidget(purchases);
  totals->addWidget(sales);
  totals->addStretch(2);
  panel.bodyLayout()->addLayout(totals);
}

// Array rows and columns count from 1, with purchases in column 1 and sales in column 2; zero
// `months` gives zero totals.
FlowTotals flowTotals(const nax::array& flow, int months) {
  FlowTotals t;
  for (int r = 1; r <= months; ++r) {
    t.purchases += flow.getDecimal(r, 1);
    t.sales += flow.getDecimal(r, 2);
  }
  return t;
}

void showRows(Grid& grid, std::vector<Grid::Row> rows) {
  grid.setRows(std::move(rows));
  if (grid.rowCount() > 0) grid.setCurrentRow(0);
  showEmptyListNote(grid.rowCount() == 0);
}

// gather() must come first, because load() builds the grid from what it stored.
void GatheredPanel::onStart() {
  gather();
  panelIdLabel()->setVisible(false);
  load();
}

void closeOnly(Panel& panel) {
  panel.button(Panel::Button::Confirm)->setVisible(false);
  panel.button(Panel::Button::Refresh)->setVisible(false);
  panel.button(Panel::Button::Help)->setVisible(false);
  panel.button(Panel::Button::Close)->setToolTip(QStringLiteral("Cerrar"));
}

}  // namespace nax::products::statistics::screens
