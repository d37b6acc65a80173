// The short product form TProdMini "Productos Abreviada", and the panels of
// the product viewer it opens, reached through its links: the program
// installs them; a link not installed says "Función no disponible en esta
// versión". And the shelf-label reports, which the program installs in the
// links of the shelf labels (products/form/shelf_labels.h).
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form::screens {

struct ProductFormLinks {
  // The read-only product sheet, opened in the form's place for a user
  // without the product-form right; the code comes back unchanged.
  std::function<void(Decimal& product)> WVerProd;
  // The subfamily list behind F4 on the subfamily field: the family and
  // subfamily chosen come back in the two codes.
  std::function<void(int& family, int& subfamily)> WSelSFam;
};
ProductFormLinks& productFormLinks();

// Edits, or creates, the product of `product`, modally; the code comes back
// as it was passed. A caller that holds a plain code calls TProdMini with a
// copy of it.
void TProdMini(Decimal& product);

// The label reports: each draws one label and answers false when the person
// cancelled the printout, which ends the label loop of PEtiq9_2020.
bool retiquetagondola(const Decimal& product, const std::string& description, const Decimal& price);
bool retiquetasuper(const Decimal& product, const std::string& alternateCode, const std::string& description,
                    int family);
bool retiqprecscr(const Decimal& product, const std::string& alternateCode, const std::string& description,
                  int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure);
bool retiquetamarcado(const Decimal& product, const std::string& alternateCode, const std::string& description,
                      int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure);

}  // namespace nax::products::form::screens
