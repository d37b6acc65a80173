// The save of the short product form: the owner test of the alternate code
// and the insert or update of the product row. It commits only ahead of a
// refusal's box; the form's transaction end commits the write, and only
// then is the external system told.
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

// Inserts (a new product: the form's twelve columns, every other column
// at 0, blank or the empty date) or updates the ten columns the form
// edits. The owners of the alternate code are looked up again here, so a
// code another station saved meanwhile is refused: "Este Código
// Alternativo Pertenece a otro Producto". A taken code on insert gives "Ya
// existe el registro"; an update on a row another station holds gives
// "Registro reservado por otro". `saved` is false on every refusal, and
// then nothing was written.
void PGrabProd(const ShortProduct& product, bool insert, bool& saved);

// What the form and its procedures do before a box or question: the
// product's lock and any saved change still pending are committed, so that
// no other station waits on those rows while a person reads. The form ends
// its transaction in a commit in any case; a later write takes its row
// afresh, and an update finding it held is refused as above.
void commitBeforeBox();

}  // namespace nax::products::form
