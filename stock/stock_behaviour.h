// How a document line reaches the stock, shared by every movement writer:
// a product that keeps stock moves itself; one that keeps none but names a
// parent with a factor moves as that parent, in the parent's unit; one
// that only keeps costs moves itself without stock; any other moves
// nothing.
#pragma once

#include "platform/money/decimal.h"

namespace nax::stock {

// A line in the unit of the product whose stock moves.
struct StockLine {
  Decimal product;  // the product whose stock moves
  Decimal quantity, price;
  Decimal national, origin, dollars;  // unit costs as given
  bool toParent = false;              // moved as its parent by `factor`
  Decimal factor;
};

enum class StockBehaviour {
  kUnknown,   // no product row
  kStocked,   // keeps stock itself
  kToParent,  // keeps none: moves as its parent
  kCosted,    // keeps none and has no parent, but keeps costs
  kNothing,   // keeps neither stock nor costs: the line moves nothing
};

// What a product's row and its subfamily say of its stock; `found` false
// without a product row.
struct ProductBehaviour {
  bool found = false;
  Decimal factor, parent;  // ProdFactor, ProdMult
  bool stocked = false, sold = false, bought = false, costed = false;
};

// The behaviour of one product, read (a plain read).
ProductBehaviour readBehaviour(const Decimal& product);

// Reads the behaviour of `line.product` and, when it moves as its parent,
// hands the line over: with `packages` the parent's quantity is the
// packages and the price and costs are per package, otherwise the quantity
// is multiplied by the factor and the price and costs divided by it.
StockBehaviour stockBehaviour(StockLine& line, int packages);
// The same from a behaviour already read for `line.product`.
StockBehaviour stockBehaviour(const ProductBehaviour& behaviour, StockLine& line, int packages);

// Unit costs of a line handed over to its parent back to the unit of the
// product passed (`quantity` as passed); a quantity of 0 given in packages
// has no ratio to undo and leaves them as they are, as does a line that
// moved itself.
void backFromParent(const StockLine& line, const Decimal& quantity, int packages, Decimal& national,
                    Decimal& origin, Decimal& dollars);

}  // namespace nax::stock
