// The purchase account lookups of the purchase entry: the purchase account
// of a subfamily, a product's account for a cost-centre sector, the
// expense item a product stands for, and whether a folder's expense item
// is provisioned. Reads only; no lock, no commit.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::ledger {

// Com_imputa of the subfamily; 0 without the row.
void PGetRubCom(int family, int subfamily, Decimal& account);

// SecImputac of the sector's rule for the product's subfamily when above
// 0; else 0.
void PImCGCI(const Decimal& product, int sector, Decimal& account);

// The expense item whose expense product is the product (the last of them
// read); 0 when none. A confirmed Esc ends the scan.
void PgetGasto(const Decimal& product, int& item);

// "S" when the folder holds the item in provisioned state (CRubPct 1),
// else "N".
void PesGtoPr(const std::string& folderType, int folderNumber, int item, std::string& flag);

}  // namespace nax::ledger
