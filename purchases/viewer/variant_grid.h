// The size and colour variants of a master product against one purchase
// document: for each product whose master it is, the quantity of that
// product over every line of the document and the texts of those lines;
// with the size and colour of each. Read without locks.
#pragma once

#include <functional>
#include <string>

#include "platform/money/decimal.h"
#include "purchases/viewer/purchase_header.h"

namespace nax::purchases::viewer {

inline constexpr int kVariantTextWidth = 60;

struct VariantRow {
  Decimal cant;            // the sum of the quantities of the variant's lines
  std::string text;        // their texts, trimmed, each followed by a blank; at most 60 characters
  std::string Des_prod;
  Decimal Cod_prod;
  std::string TalleCod;    // blank without a size row
  std::string ColrAbrv;    // blank without a colour row
  std::string TalleDes;
  int ColrCod = 0;
};

// Every variant of `master` in product order, each handed to `add` until it
// answers false (the grid is full); the variant's lines are visited in line
// order and their texts in text order. `total` starts at 0 and takes the
// quantity of every line visited. After each text, and after each line,
// the Esc check runs; a cancel adds the variant in hand with what it read
// and ends the load. Answers true when the load was cancelled.
bool loadVariants(const Decimal& master, const PurchaseKey& key, Decimal& total,
                  const std::function<bool(const VariantRow&)>& add);

}  // namespace nax::purchases::viewer
