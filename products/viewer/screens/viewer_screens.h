// The product viewer's screens, each a plain modal call that returns when
// the screen closes and hands its parameters back as their callers
// expect: the product sheet, its barcode and scale-code lists, the photo
// screen and the subfamily selection list.
#pragma once

#include <functional>

#include "platform/money/decimal.h"

namespace nax::products::viewer::screens {

// "Ver Producto": the read-only sheet of one product on six tabs. The code
// comes back unchanged; nothing is written.
void WVerProd(Decimal& product);

// "Ver Codigos de Barra del Producto": the product's LOTES codes.
void WVerCBarra(Decimal& product);

// "Ver PLU (Códigos de las Balanzas)": the product's codes on the scales.
void WVerPLU(Decimal& product);

// The photo of a product, titled with its description, or "No se
// encuentra disponible".
void wwprfoto(Decimal& product);

// "Seleccionar SubFamilia": the subfamilies of a family. Confirming hands
// back the current row's code (0 when the list is empty); any other close
// keeps `subfamily`. `family` comes back as the list holds it (after
// Agregar, the family transaction's).
void WSelSFam(int& family, int& subfamily);

// The screens of other subsystems the viewer opens. An empty slot says
// "Función no disponible en esta versión".
struct ProductViewerLinks {
  // The family transaction, from the subfamily list's Agregar.
  std::function<void(int& family)> TFamipa;
};
ProductViewerLinks& productViewerLinks();

}  // namespace nax::products::viewer::screens
