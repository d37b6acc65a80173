// The deletion of one of a product's further barcodes from the short
// product form. A barcode that a piece or a lot's depot stock refers to
// stays; otherwise, once confirmed, its LOTES row is deleted and only a
// deletion that was done is told to the external system. Nothing is
// committed here: the form's transaction end does it.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form {

// The title of the short product form, which its boxes carry.
inline constexpr const char* kProdMiniTitle = "Productos Abreviada";

enum class BarcodeDeleteOutcome {
  Deleted,     // the row is gone (until the transaction end, pending)
  Locked,      // "Registro reservado por otro": another station holds it
  Missing,     // no such row any more: nothing to delete
  Pieces,      // "Eliminación no válida, hay información en Pieza"
  DepotStock,  // "Eliminación no válida, hay información en Lote en Depósito"
  Declined,    // the person answered No
  Refused,     // the database refused the delete, and said so
};

// Locks the barcode row without waiting, checks, asks, deletes, and then
// starts the external system's barcode removal.
void PDelBarra(const Decimal& product, const std::string& barcode, BarcodeDeleteOutcome& outcome);

}  // namespace nax::products::form
