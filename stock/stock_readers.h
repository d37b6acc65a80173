// What the stock is at a date: the last physical inventory before a date,
// a product's stock over a range of depots, the date of its latest inflow,
// and its stock counted from a given inventory with its last purchase.
// None of them writes, locks or commits.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::stock {

// Depots are numbered 1 to 999; row n of the per-depot array stands for
// depot n, column 5 its quantity and column 6 its packages at a date.
inline constexpr int kLastDepot = 999;
inline constexpr int kDepotQuantity = 5;
inline constexpr int kDepotPackages = 6;

// The latest inventory date of `depot` strictly before `date`; left as it
// came when there is none. An Esc confirmed keeps the latest date read.
void PGetUIFF(int depot, const Date& date, Date& inventoryDate);

// The product's quantity and packages at the end of `date`, summed over
// the depots `firstDepot` to `lastDepot` (within 1 to 999; a range that is
// empty there gives 0 and 0). Counted from the last general inventory
// before the date.
void PStkProd(const Date& date, int firstDepot, int lastDepot, const Decimal& product, Decimal& stock, int& packages);

// The stock calculators behind PStkProd: they set columns 5 and 6 of rows
// `firstDepot` to `lastDepot` of `depots` to the product's quantity and
// packages in each depot dated before `limitDate`: from every movement
// (pcalcsi2), or from each depot's count at `inventoryDate` and the
// movements after it (pcalcsi2015). Movements of the system `skipSystem`
// are left out ("XXX" leaves out nothing); the document-type text that
// callers pass (two blanks) selects nothing.
void pcalcsi2(const Date& limitDate, const Decimal& product, int firstDepot, int lastDepot, const std::string& docType,
              nax::array& depots, const std::string& skipSystem);
void pcalcsi2015(const Date& limitDate, const Date& inventoryDate, const Decimal& product, int firstDepot,
                 int lastDepot, const std::string& docType, nax::array& depots, const std::string& skipSystem);

// The date of the product's newest movement with a positive quantity, of
// any system, document or depot; the empty date when there is none.
void PgetUCOF(const Decimal& product, Date& date);

// The product's stock and packages at `date` counted from the general
// inventory of `inventoryDate` (its depot-0 count plus every movement dated
// after it, up to the date), and its last purchase as the product row
// holds it. An empty inventory date or a product without row gives zeros;
// a switch beginning with "N" gives the last purchase alone.
void PStkProdG(const Date& date, const Date& inventoryDate, const Decimal& product, Decimal& stock, int& packages,
               Date& lastPurchaseDate, Decimal& lastPurchaseQuantity, Decimal& lastPurchaseNational,
               Decimal& lastPurchaseDollars, const std::string& computeStock);

}  // namespace nax::stock
