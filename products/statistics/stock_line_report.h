// What the report of one stock-document line shows: the line with its
// document, product and unit, the status text of where the line stands,
// its stock movements with their costs, its texts, the entries that
// satisfied a requisition line and its lots.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::products::statistics {

// The status text of a line from its status code, its document type and
// the number of the document that took it in.
std::string stockLineStatus(const std::string& code, const std::string& type, int takenIn);

struct StockLineMovement {
  Decimal product;
  bool otherProduct = false;  // a product other than the line's
  std::string description;    // the other product's
  Decimal quantity;           // as moved, with its sign
  Decimal weightedNational, weightedOrigin, weightedDollars;
  Decimal lastNational, lastOrigin, lastDollars;
};

struct StockLineEntry {
  Date date;
  int admi = 0, number = 0, supplier = 0;
  Decimal expected, done;
};

struct StockLineLot {
  std::string code;
  Decimal units;
  int packages = 0, pallet = 0;
};

struct StockLineInfo {
  bool found = false;
  std::string type;
  int number = 0, line = 0;
  std::string status;
  Date issued;
  int originDepot = 0, destinationDepot = 0;
  Decimal product;
  std::string alternate, description, unit, criterion;
  Decimal quantity, factor, price, costNational, costOrigin, costDollars;
  std::vector<StockLineMovement> movements;
  std::vector<std::string> texts;
  bool showEntries = false;  // a requisition line with a status code
  std::vector<StockLineEntry> entries;
  bool showLots = false;  // the subfamily keeps lots or pieces
  std::vector<StockLineLot> lots;
};

// Reads the line and all it shows. A movement whose stored weighted
// national cost is 0 takes the costs a replay up to its own key gives.
StockLineInfo gatherStockLine(const std::string& type, int number, int line);

}  // namespace nax::products::statistics
