// The folder and auxiliary accounts of a posting: the replacement account
// of a supplier, customer or collector in a currency, the associated folder
// of a work-order folder, and the account of a folder or of its type.
// Reads only; no commit.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::ledger {

// Takes the AUXRUB account of the type ("AXC", "DXV" or a collector type),
// entity and currency when it is above 0; otherwise the account stays.
void PAuxRub(const std::string& auxType, int entity, int currency, Decimal& account);

// The associated folder of a folder, exactly as stored (blank and 0
// included); both stay as handed in when the folder has no row.
void PCarpAso(const std::string& folderType, int folderNumber, std::string& assocType, int& assocNumber);

// The folder's own account, else its folder type's account, else 0.
void PCarpImpu(const std::string& folderType, int folderNumber, Decimal& account);

}  // namespace nax::ledger
