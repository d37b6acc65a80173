// Shelf labels of one product: queued for the external system as an "ETIQ"
// task (mode "D"), or printed at once through the label reports with the
// price and the number of labels worked out here.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::products::form {

// The label reports, which the program installs; each draws one label and
// answers false when the person cancelled, which ends the label loop. A
// report not installed draws nothing and the loop goes on.
struct LabelLinks {
  std::function<bool(const Decimal& product, const std::string& description, const Decimal& price)>
      retiquetagondola;
  std::function<bool(const Decimal& product, const std::string& alternateCode, const std::string& description,
                     int family)>
      retiquetasuper;
  std::function<bool(const Decimal& product, const std::string& alternateCode, const std::string& description,
                     int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure)>
      retiqprecscr;
  std::function<bool(const Decimal& product, const std::string& alternateCode, const std::string& description,
                     int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure)>
      retiquetamarcado;
};
LabelLinks& labelLinks();

// The product's unit sale price in list 1 today, in national currency, as
// PGetPriz resolves it without a prompt; its quantity and value figures are
// 0. A product without a price gives 0.
void pvalorvta(const Decimal& product, Decimal& salePrice, Decimal& quantityFigure, Decimal& valueFigure);

// The internal alternate code of a product: "20", the base product's code
// in ten digits and the EAN-13 check digit; "I" and the digits for a code
// of thirteen digits.
std::string internalAlternateCode(const Decimal& product);

// The labels of `product` in `mode` ("D" queue, "G" gondola, "J" price
// labels, anything else marked labels). In the printing modes other than
// "G", `quantity` comes back as the number of labels settled on.
void PEtiq9_2020(const std::string& mode, const std::string& docType, int docNumber, int supplier,
                 const Decimal& product, Decimal& quantity, const Decimal& priceLabelQuantity);

}  // namespace nax::products::form
