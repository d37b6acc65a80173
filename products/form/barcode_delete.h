// The deletion of one of a product's further barcodes from the short
// product form. A barcode that a piece or a lot's depot stock refers to
// stays; otherwise, once confirmed, the form deletes its LOTES row at its
// transaction end, with its save, and only a deletion that was stored is
// told to the external system.
#pragma once

#include <string>

#include "platform/db/reservation.h"
#include "platform/money/decimal.h"

namespace nax::products::form {

// The title of the short product form, which its boxes carry.
inline constexpr const char* kProdMiniTitle = "Productos Abreviada";

enum class BarcodeDeleteOutcome {
  Confirmed,   // checked and confirmed: the form deletes the row at its transaction end
  Locked,      // "Registro reservado por otro": another station holds it
  Missing,     // no such row any more: nothing to delete
  Pieces,      // "Eliminación no válida, hay información en Pieza"
  DepotStock,  // "Eliminación no válida, hay información en Lote en Depósito"
  Declined,    // the person answered No
};

// Reserves the barcode row for the form (`reserved`) without waiting,
// checks and asks; nothing is written. The row stays reserved until the
// form's transaction end.
void PDelBarra(db::Reservations& reserved, const Decimal& product, const std::string& barcode,
               BarcodeDeleteOutcome& outcome);

// The deletion of a confirmed barcode's row, pending until the form's
// commit: false when the database refused it (and said so).
bool deleteBarcode(const Decimal& product, const std::string& barcode);

}  // namespace nax::products::form
