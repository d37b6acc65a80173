// The product statistics panels: the yearly flow of a product, the month's
// movements behind it, and the yearly flow and sizes of its master. Each
// is modal, reads only and hands its parameters back unchanged.
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::products::statistics::screens {

// "Flujo Anual Producto": thirteen months of purchases, sales and average
// costs of the product, its last purchase, stock and pending orders.
void WAnioProd(Decimal& product);

// "Movimientos de Stock de un Mes Producto": the product's movements of
// the month, by their order key, with the line report of each.
void WStkMovMesProd(Decimal& product, int& year, int& month);

// "Flujo Anual de Maestro": twelve months of the product's master, over
// its variants of the product's subfamily.
void WAnioMast(Decimal& product);

// "Talles Maestro": every purchase receipt of the master's sizes over two
// years.
void WTallesMaestro(Decimal& master);

// "Mas Info de Línea de Trasiego": the report of one stock-document line
// in the print preview.
void PrMasInf(std::string& type, int& number, int& line);

// The line report of a purchase document's line, which the purchase
// viewer (built on the statistics) provides; an empty slot shows nothing
// for such a movement. A sales line's report is the sales viewer's, below
// the statistics.
struct StatisticsLinks {
  std::function<void(std::string& type, int& number, int& supplier, int& line)> PCMasInf;
};
StatisticsLinks& statisticsLinks();

}  // namespace nax::products::statistics::screens
