// The save of the short product form: the owner test of the alternate code
// and the insert or update of the product row. The form asks the save's
// refusals when the cursor passes into the barcode grid and keeps what it
// saved; it writes it at its transaction end, in one short transaction with
// the barcodes deleted meanwhile, and only after that commit is the external
// system told.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form {

// The product as the short form edits it.
struct ShortProduct {
  Decimal code;
  std::string description;   // Des_prod
  std::string alternate;     // ProdCodAlt
  std::string assigned;      // DSTK_COD_P
  Decimal margin;            // ProdMargen, as read (0 for a new product)
  int packing = 0;           // DSTK_FEMPA
  std::string abbreviation;  // ProdDetAbr
  std::string labelKind = "N";
  int supplier = 0;  // DSTK_PROVE
  int family = 0;
  int subfamily = 0;
};

// The product other than `product` that holds `code` as its alternate code
// or as one of its barcodes, 0 when none does (a blank code: none).
Decimal alternateCodeOwner(const Decimal& product, const std::string& code);

// The save's refusals, each told in its box, with nothing written: the
// alternate code held by another product ("Este Código Alternativo
// Pertenece a otro Producto", its owners looked up again, so a code another
// station saved meanwhile is refused) and, for a new product, a code stored
// meanwhile ("Ya existe el registro"). True when the save is refused.
bool saveRefused(const ShortProduct& product, bool insert);
// The same refusal's text, "" when there is none, told to nobody: for a
// caller that holds the row and lets it go before its box.
std::string saveRefusal(const ShortProduct& product, bool insert);

// Inserts (a new product: the form's twelve columns, every other column
// at 0, blank or the empty date) or updates the ten columns the form
// edits, after the refusals of saveRefused. A taken code on insert gives
// "Ya existe el registro"; an update that another station keeps from
// running (its wait stopped with Esc) gives "Registro reservado por otro".
// `saved` is false on every refusal, and then nothing was written. It is
// the first write of its transaction and commits nothing: a refused write
// rolls back, so that its box comes with nothing pending.
void PGrabProd(const ShortProduct& product, bool insert, bool& saved);
// PGrabProd's insert or update alone, its refusals asked already.
void storeProduct(const ShortProduct& product, bool insert, bool& saved);

}  // namespace nax::products::form
