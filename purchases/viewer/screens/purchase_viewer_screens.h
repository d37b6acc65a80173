// The purchase document viewer's screens and report, each a plain call that
// returns when the screen or the preview closes, with every parameter
// handed back unchanged; and the links to the screens and prints of the
// subsystems built on it that the header and the lines reach.
#pragma once

#include <functional>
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

// The screens and prints of other subsystems that the viewer opens. Only
// the program's links (apps/program/program_links.cpp) fill them; an action
// whose link is empty says "Función no disponible en esta versión".
struct PurchaseViewerLinks {
  // The instalments a payment-side document paid ("Ver Vtos. de Documentos
  // Pago"), and the document's own instalments ("Ver Vencimientos").
  std::function<void(std::string& type, int& number, int& supplier)> WcVerVAf;
  std::function<void(std::string& type, int& number, int& supplier)> WcVerVenc;
  // The product's yearly flow ("Flujo Anual Producto") and its short form
  // ("Productos Abreviada"); each may hand a product code back.
  std::function<void(Decimal& product)> WAnioProd;
  std::function<void(Decimal& product)> TProdMini;
};
PurchaseViewerLinks& purchaseViewerLinks();

}  // namespace nax::purchases::viewer::screens
