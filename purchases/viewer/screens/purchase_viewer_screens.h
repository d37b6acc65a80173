// The purchase document viewer's screens and report, each a plain call that
// returns when the screen or the preview closes, with every parameter
// handed back unchanged. The header opens the instalment viewers of
// purchases/duedates, and the lines the product's yearly flow and short
// form, all below the viewer.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::purchases::viewer::screens {

// "Ver Cabezal Comprobante" of a purchase document: the header, the hub of
// its due dates, lines, addenda, printed copy and associated document. The
// copy goes through the confirmation driver with control code 5 (print a
// copy, confirm nothing).
void WcVerCab(std::string& type, int& number, int& supplier);

// "Ver Líneas Comprobante": the lines of one purchase document, from which
// the line report, the size and colour grid, the product's yearly flow and
// its short form open.
void WcVerLin(std::string& type, int& number, int& supplier);

// "Más Información sobre Línea": the report of one purchase line in the
// print preview. A key that matches no line opens no preview and says
// "No se encontró la Línea del Comprobante".
void PCMasInf(std::string& type, int& number, int& supplier, int& line);
inline constexpr const char* kLineNotFoundText = "No se encontró la Línea del Comprobante";

// "Ver Cuadro": the size and colour variants of a master product against
// one purchase document.
void WVerCuadro(Decimal& master, std::string& type, int& number, int& supplier, int& line);

// "Ver Adenda" of a purchase document.
void WcVerAdenda(std::string& type, int& number, int& supplier);

}  // namespace nax::purchases::viewer::screens
