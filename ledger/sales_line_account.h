// The VAT code and sales account of a sales line: from the product's row in
// a named price list, from the ordinary list that best matches the line,
// or from the product's subfamily. Reads only; no lock, no commit.
#pragma once

#include <memory>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::ledger {

// VAT code request that asks for the product's own row in the list.
inline constexpr int kVatOfTheList = 100;

// With request 100, the product's row in the list (its Pcod_iva and
// Lista_impu, zeros included), else the subfamily's ProdIva and
// Ven_Imputa; a product without a row goes on to the scored choice with
// VAT code 1. Otherwise the product's ordinary lists are scored (3 for the
// list asked, 2 for the currency, 2 for a VAT rate equal to the line's, 1
// for a price at the date): a single list is taken as it is, a best score
// of 2 or more takes the best (the lower list on a tie), 0 takes the
// subfamily's values, and 1 leaves both as they were. The entry number is
// not used.
void PGetIVLI(int priceList, const Decimal& product, int& vatCode, int currency, int entryNumber,
              Decimal& salesAccount, const Date& date, const Decimal& lineVatPct);

// The sales account of the product's subfamily (0 without the subfamily
// row); unchanged when the product has no row.
void Pgetvenimp(const Decimal& product, Decimal& salesAccount);

// The account reads of one document's sales lines, made once: while one is
// open on the program's connection, PGetIVLI's and Pgetvenimp's reads of a
// named product's subfamily, and of its ordinary lists, come from one read
// each for all the named products, made at the first call that asks. The
// caller opens it only around work that writes no product, subfamily or
// list. For a product it was not opened with, outside it, or when its read
// fails, a call reads as it does alone. Reads only; no lock, no commit.
class SalesAccountReads {
 public:
  explicit SalesAccountReads(const std::vector<Decimal>& products);
  ~SalesAccountReads();
  SalesAccountReads(const SalesAccountReads&) = delete;
  SalesAccountReads& operator=(const SalesAccountReads&) = delete;

  // The reads open on the program's connection, nullptr when none.
  static SalesAccountReads* open();

  struct Held;
  Held& held() { return *held_; }

 private:
  std::unique_ptr<Held> held_;
  SalesAccountReads* outer_ = nullptr;
};

}  // namespace nax::ledger
