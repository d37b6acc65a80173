// The prices' panels: the missing-price prompt with the entry of a price
// into its list and the one-time price, and the shelf-label reports. Each
// returns when its panel or its printout closes.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::prices::screens {

// "Prompt para altas de Precios": a product without a price in the list and
// its associated list. Every value comes back as the panel leaves it; closed
// without confirming, all come back unchanged.
void WNewPriz(int& list, Decimal& product, Date& date, int& marker, Decimal& price, int& wanted);

// Enters the product's price into the list from `date` on (Pnewprc) and
// hands back its unit price and the list's currency in `marker`; closed
// without confirming, nothing is stored and every value stays.
void tnewpri(int& list, Decimal& product, Date& date, int& marker, Decimal& price);

// A price for this time only, in `wanted` (which the person may change);
// stores nothing.
void wingpriz(int& list, Decimal& product, Date& date, Decimal& price, int& wanted);

// The label reports: each draws one label and answers false when the person
// cancelled the printout, which ends the caller's label loop.
bool retiquetagondola(const Decimal& product, const std::string& description, const Decimal& price);
bool retiquetasuper(const Decimal& product, const std::string& alternateCode, const std::string& description,
                    int family);
bool retiqprecscr(const Decimal& product, const std::string& alternateCode, const std::string& description,
                  int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure);
bool retiquetamarcado(const Decimal& product, const std::string& alternateCode, const std::string& description,
                      int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure);

}  // namespace nax::prices::screens
