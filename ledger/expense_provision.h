// The provision of a folder's expense item: two lines in an entry the
// caller has opened, between the expense product's purchase account and
// the item's account, for the item's whole estimate, and the item's new
// provision state (1 provisioned, 2 reversed).
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::ledger {

// Provision state of a folder expense item (FLDRUB.CRubPct).
inline constexpr int kProvisioned = 1;
inline constexpr int kProvisionReversed = 2;

// Option "P" provisions (purchase account debited, item account credited)
// and sets state 1; any other option reverses and sets state 2. Nothing is
// posted or changed without the folder's item or when the item's account
// is not above 0. The lines are dated and converted at the folder date.
// The state it finds is not tested: that is the caller's. Ends at a commit
// point, also when nothing was posted; inside the caller's JournalPosting
// the lines and the state go with the posting instead. The lines and the
// state stand together: a lock not granted or a write refused stores none
// of them and answers its code (the caller's posting fails with it); 0 when done.
NAX_EXAMINED int PAsiCProv(const std::string& folderType, int folderNumber, int item, const std::string& option,
                           int branch, int entryNumber, const std::string& entryForm);

}  // namespace nax::ledger
