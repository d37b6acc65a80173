// What the line-information report prints about one line of a purchase
// document: the line with its document, supplier, product and unit cost,
// the margin and markup of orders, invoices and receipts, the stock
// movement with its active costs, the line's texts, the order it fulfils,
// its deliveries and its lots. Gathered here without drawing; the report
// draws it band by band.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "purchases/viewer/purchase_header.h"

namespace nax::purchases::viewer {

// Weighted-average and last-purchase unit costs in national, origin and
// US-dollar currency.
struct ActiveCosts {
  Decimal averageNational, averageOrigin, averageDollars;
  Decimal lastNational, lastOrigin, lastDollars;
};

struct LineMovement {
  Decimal product;          // the product moved, which may differ from the line's
  std::string description;  // its Des_prod, blank without a product row
  Decimal quantity;         // StkMLogCan without its sign
  ActiveCosts costs;
  bool recomputed = false;  // the stored national average was 0
};

struct LineDelivery {
  std::string type;
  int number = 0;
  Date date;
  Decimal foreseen, received, invoiced;
  std::string state;
};

struct LineLot {
  std::string code;
  Decimal units;
  int packages = 0;
  int pallet = 0;
};

struct PurchaseLineInfo {
  bool found = false;  // the line with its header and supplier
  PurchaseKey key;
  int CDocuNroLi = 0;
  // The header and the supplier.
  int CDocuStatu = 0;
  Date CDocuFchEm, CDocuFcCot;
  int CDocuMoned = 0;
  Decimal CDocuDto1, CDocuDto2;
  std::string Nom_acreed, Simbolo_mo;
  // The line.
  Decimal Cod_prod;
  int Cod_deposi = 0;
  Decimal CDocuCanti, CPrecio, CDocuNetoL, CDocuDescL, CDocuBoniL;
  int CDocuCantB = 0, CDocuIvaLi = 0;
  Decimal CPor_iva;
  int CLinFlag = 0;
  Decimal CLogCantid;
  std::string CLogCriter;
  Decimal cLinMargen;
  std::string cLinMModo;
  std::string OrdcTip;
  int OrdcNro = 0, OrdcLin = 0;
  // The product, its subfamily and unit.
  std::string ProdCodAlt, Des_prod, Des_medida;
  Decimal ProdFactor;
  bool lotsKept = false;  // the subfamily keeps lots or pieces

  // What the bands print.
  std::string statusText, lineStateText, marginModeText;
  Decimal unitCost;
  std::string nationalReference;
  bool marginShown = false;
  Decimal markup;
  std::optional<LineMovement> movement;
  bool movementOfOtherProduct = false;
  std::vector<std::string> texts;
  std::vector<LineDelivery> deliveries;
  std::vector<LineLot> lots;
};

// Reads everything about the line; `found` is false when no line matches
// the key with its header and supplier.
PurchaseLineInfo gatherPurchaseLineInfo(const PurchaseKey& key, int line);

// "BORRADOR", "CONFIRMADA", "EN CURSO", "COMPLETADA", else "DESCONOCIDO".
std::string documentStatusText(int status);
// The line state with its meaning; blank outside -1 to 2.
std::string lineStateText(int flag);
// The margin mode: of the order (naming it when there is one), of the
// policy, not computed, else of the product.
std::string marginModeText(const std::string& mode, const std::string& orderType, int orderNumber);
// The unit cost in the document's currency: the line net over its
// quantity under the two header discounts in cascade, not rounded; 0 for a
// quantity of 0.
Decimal lineUnitCost(const Decimal& net, const Decimal& quantity, const Decimal& discount1, const Decimal& discount2);
// The national-currency reference of a unit cost of a document in another
// currency: "MN  " and the amount converted at the rate date (the issue
// date when it is empty), 2 decimals in 10 characters; "MN  sin cotiz."
// when no usable rate is found; blank for a document in currency 1 or 0.
std::string nationalReference(const Decimal& unitCost, int currency, const Date& rateDate, const Date& issueDate);
inline constexpr const char* kNoRateText = "MN  sin cotiz.";
// Orders, invoices and receipts print the margin band.
bool marginBandShown(const std::string& type);

// The costs the report prints for a movement: the stored ones, or, when
// the stored national average is 0, the national and dollar averages and
// last purchases replayed by product costing up to this movement (or, with
// no order key, to the end of its date); the origin values stay stored.
ActiveCosts activeCosts(const ActiveCosts& stored, const Date& movementDate, const std::string& orderKey,
                        const Decimal& product, bool& recomputed);

}  // namespace nax::purchases::viewer
