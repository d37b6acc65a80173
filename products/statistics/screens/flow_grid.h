// What the yearly flows' panels share: the month grid's five columns and
// the grey blocks that a zero figure shows as, the purchases and sales
// totalled under it, the buttons of a panel that only shows, and figures
// gathered once when the panel opens.
#pragma once

#include <vector>

#include "kernel/array.h"
#include "platform/money/decimal.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"

namespace nax::products::statistics::screens {

// " Mes ", " Compras ", " Ventas ", " CMN ", " CMC ".
void addFlowColumns(nax::screens::Grid& grid);

// A zero in a figure column is drawn light grey on light grey, so months
// without purchases or sales stand out.
nax::screens::CellStyle greyZero(const nax::screens::Grid& grid, int row, int column);

// The totals line under the grid: purchases and sales, as quantities.
void addFlowTotals(nax::screens::Panel& panel, nax::screens::ValueField*& purchases,
                   nax::screens::ValueField*& sales);

// Purchases and sales of the flow's first `months` rows, added from the
// array's figures, not from the rounded cells.
struct FlowTotals {
  Decimal purchases, sales;
};
FlowTotals flowTotals(const nax::array& flow, int months);

// The rows shown, the first one current, and the empty-list note told.
void showRows(nax::screens::Grid& grid, std::vector<nax::screens::Grid::Row> rows);

// A panel that only shows: Cerrar, with its tooltip, is its one button.
void closeOnly(nax::screens::Panel& panel);

// A panel whose figures are gathered once, when it opens, and whose grid a
// refresh builds again from them.
class GatheredPanel : public nax::screens::Panel {
 public:
  using Panel::Panel;

 protected:
  // The figures, read or computed.
  virtual void gather() = 0;
  // The grid and what the panel shows of the figures.
  virtual void load() = 0;

  void onStart() override;
  void refresh() override { load(); }
};

}  // namespace nax::products::statistics::screens
