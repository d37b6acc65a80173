// The global owed amount of a member, worked out afresh from the open sales
// documents in national currency, and the adjustment that stores it on the
// account.
#pragma once

#include "platform/money/decimal.h"

namespace nax::terminal {

// The sum of the pending amounts of the account's open documents (status
// 0): invoices, debits and returns ("FC", "DC", "DE") add, payments,
// credits, deposits and credit notes ("CC", "PA", "SE", "NC") subtract,
// other kinds do not count; dollar documents at the dollar's rate of their
// date (a note's affected-document date when it has one). Esc between
// documents stops the sum; `complete` then comes back false, as it does
// when the engine refused a read of it (105, 500).
void PAdeuGlobal(int account, Decimal& owed, bool& complete);
void PAdeuGlobal(int account, Decimal& owed);

// Stores the owed amount recomputed from the open documents as the
// account's DeudAdeuda, under the account row's lock, with a member audit
// line of the change, and commits. Only a complete sum is stored: when the
// recomputation is stopped with Esc, or a read of it is refused, nothing
// changes, the person is told and `owed` keeps its value; so it does,
// without an audit line, when the account cannot be updated. Otherwise it
// comes back as the amount stored.
void pfixglobal(int& account, Decimal& owed);

}  // namespace nax::terminal
