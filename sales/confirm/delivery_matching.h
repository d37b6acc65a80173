// The delivery matching: the lines of an invoice, delivery note, credit
// note or return applied to the lines of the customer orders it comes from.
// Each document line takes the order line of its product that fits best;
// the match is recorded in ENTREG, the order line's invoiced quantity
// (DocuCantFa) kept, the line's stock moved with switch "S", and touched
// orders closed or reopened. It runs once per document: a document that
// ENTREG already names is not matched again. Nothing is committed here.
#pragma once

#include <string>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/decimal.h"

namespace nax::sales::confirm {

// One line of the document being matched.
struct MatchLine {
  int line = 0;
  Decimal product, quantity, net;
  int packages = 0, depot = 0;
  int orderLine = -1;  // the order-line entry matched; -1 none
  Decimal delivery;    // what the match adds to the delivered quantity
};

// One line of a candidate order, with its sums over ENTREG.
struct OrderLine {
  std::string type;
  int number = 0, line = 0;
  Decimal product, foreseen, delivered, invoiced;
};

// The weighing, in memory: every document line with a quantity above 0, in
// order, against every order line of its product, by the family's fit
// ("FC", "RE", "NC", "ND"; any other weighs nothing). An exceeded line may
// hand its excess on to the next line of the same product.
void weighDeliveries(const std::string& family, std::vector<MatchLine>& lines, std::vector<OrderLine>& orders);

// `done` 0 on entry, 1 on return; `stockSwitch` "S" moves stock and stamps
// the lines' logistic columns. Answers 0, or the code of the lock not
// granted or the write refused that stopped it: then nothing of the
// matching is pending (its stock lines' lots and containers included: they
// stand or fall with the caller's commit point), and the caller stops
// before confirming.
NAX_EXAMINED int PaPedi4(const std::string& type, int number, int& done, const std::string& stockSwitch);

}  // namespace nax::sales::confirm
