// The questions the short product form asks about a product's codes while
// it is edited, and its Archivar action: who holds a lot or barcode code,
// who else holds an alternate code, the default supplier's name, and the
// move of a product's stored alternate code into its extra barcodes. Only
// PArchivar writes; it commits. A blank code is never looked up, and a
// product code of 0 in a result means no product holds the code.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::form {

// The product of the last LOTES row read whose LoteCod is `code` (rows in
// LoteCod, Cod_prod order), the caller's own product included; 0 when none
// or the code is blank. A yes to the Esc question ends the scan on the row
// just read.
void PExisteLote(const std::string& code, Decimal& holder);

// The first product read, other than `ownProduct`, whose ProdCodAlt is
// `code`; 0 when none or the code is blank (or after a yes to the Esc
// question, asked after each of the own product's rows).
void PPExisAlter(const std::string& code, const Decimal& ownProduct, Decimal& otherHolder);

// Files the product's stored alternate code (not the one the form shows)
// as an extra barcode and clears it, under the row's lock until the
// commit, which also commits whatever the caller has pending. `altCode`
// comes back empty when a code was filed, as the caller passed it
// otherwise. A code the product's barcodes hold already stays one row.
void PArchivar(const Decimal& product, std::string& altCode);

// The Nom_acreed of the product's default supplier (DSTK_PROVE); empty
// when the product, the supplier or the ACREED row is missing.
void PGetProvNom(const Decimal& product, std::string& supplierName);

}  // namespace nax::products::form
