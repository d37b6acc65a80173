// Unit costs read from the stored stock movements: the cost a sales
// document's line left stock at, the weighted average or last purchase
// from the movement history, and the cost of stock made up of the newest
// inflows. Costs come in national currency, the product's origin currency
// and US dollars, unrounded; none of these writes, locks or commits.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::costing {

// The unit costs of the sales movement of the document's first line (the
// lowest DocuNroLin) of `product` that moved stock; prorated by quantity
// when the movement was recorded under another product (a parent). Zeros
// when there is no such line or movement.
void PGetCost(const std::string& docType, int docNumber, const Decimal& product, Decimal& national, Decimal& origin,
              Decimal& dollars);

// The cost of `product` at `date` under "POND"/"HIST" (average after the
// newest movement that has one), "UCOM" (newest inflow) or "URUT" (the same,
// an intake counting only in an import folder), searched newest first in
// three widening windows with caps on the rows examined, or from the stock
// replay when the stock preferences ask for it; "FIFO" goes to
// PGetCosFifo. A movement of `skipSystem` on `skipDate` gives nothing.
void PGetCosY(const Decimal& product, const std::string& criterion, const Date& date, Decimal& national,
              Decimal& origin, Decimal& dollars, const std::string& skipSystem, const Date& skipDate);

// The stock on hand at `date` valued at the newest inflows that cover it;
// what no inflow covers counts at 0. No stock gives the last purchase.
void PGetCosFifo(const Decimal& product, const Date& date, Decimal& national, Decimal& origin, Decimal& dollars);

// The unit cost of `quantity` taken from the newest inflows on or before
// `date`; what they do not cover counts at 0. A quantity of 0 or less
// gives the last purchase.
void PGetFifK(const Decimal& product, const Date& date, const Decimal& quantity, Decimal& national, Decimal& origin,
              Decimal& dollars);

// The product's origin currency: that of its subfamily's purchase account
// (account 0 without subfamily).
int originCurrency(const Decimal& product);

// The cost reads of one document's products, made once: while one is open
// on the program's connection, originCurrency of a named product, and the
// newest page of its history that PGetCosY reads at `date`, come from one
// read each for all the named products, made at the first call that asks
// (a document none of whose lines asks reads nothing). The caller opens it
// only around work that writes no movement, product or subfamily. For a
// product or date it was not opened with, outside it, or when its read
// fails, a call reads as it does alone. Reads only; no lock, no commit.
class ProductCostReads {
 public:
  ProductCostReads(const std::vector<Decimal>& products, const Date& date);
  ~ProductCostReads();
  ProductCostReads(const ProductCostReads&) = delete;
  ProductCostReads& operator=(const ProductCostReads&) = delete;

  // The reads open on the program's connection, nullptr when none.
  static ProductCostReads* open();

  struct Held;
  Held& held() { return *held_; }

 private:
  std::unique_ptr<Held> held_;
  ProductCostReads* outer_ = nullptr;
};

}  // namespace nax::costing
