// The month grid of the yearly flows.
#include "products/statistics/screens/flow_grid.h"

namespace nax::products::statistics::screens {

using namespace nax::screens;

void addFlowColumns(Grid& grid) {
  grid.addColumn(" Mes ", Picture::text(10), 10);
  grid.addColumn(" Compras ", Picture::decimal(3, false), 12);
  grid.addColumn(" Ventas ", Picture::decimal(3, false), 12);
  grid.addColumn(" CMN ", Picture::decimal(4, false), 14);
  grid.addColumn(" CMC ", Picture::decimal(4, false), 14);
}

CellStyle greyZero(const Grid& grid, int row, int column) {
  CellStyle s;
  if (column >= 1 && column <= 4 && cellDecimal(grid.cell(row, column)).isZero()) {
    const QColor grey{192, 192, 192};
    s.text = grey;
    s.fill = grey;
  }
  return s;
}

}  // namespace nax::products::statistics::screens
