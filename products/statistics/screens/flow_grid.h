// The month grid the two yearly flows share: its five columns and the
// grey blocks that a zero figure shows as.
#pragma once

#include "platform/screens/grid.h"

namespace nax::products::statistics::screens {

// " Mes ", " Compras ", " Ventas ", " CMN ", " CMC ".
void addFlowColumns(nax::screens::Grid& grid);

// A zero in a figure column is drawn light grey on light grey, so months
// without purchases or sales stand out.
nax::screens::CellStyle greyZero(const nax::screens::Grid& grid, int row, int column);

}  // namespace nax::products::statistics::screens
