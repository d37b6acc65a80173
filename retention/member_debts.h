// A member's debts due up to a date, as the retention instalment list: one
// row per open instalment of the member's open debit documents (and, for a
// member retaining through a mother account, of the mother account's), with
// the payments recorded on each document applied to that document's rows.
// The loaders only read.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/date.h"

namespace nax::retention {

class DebtRecords;

// 1 when the document type is a debit: it begins with "DEVO", "FC" or "DC";
// else 0. The flag is always written.
void PEsDeb(const std::string& documentType, int& flag);
bool isDebitType(const std::string& documentType);

// The member's list up to `date`: a new list sorted by due date, and its row
// count. A document whose payments cover its instalments leaves no row.
void PvCarga2(int account, const Date& date, array& list, int& rows);

// Appends the open instalments of the mother account's open debit documents
// due by the end of today's month, then clears columns 3 and 4 of every
// "$" row of the list that a run of the mother account already took and
// collected before its date. Does not sort.
void PvrkvCarga(int mother, array& list, int& rows);

// The same two over a cache the caller keeps for one computation.
void loadMemberDebts(DebtRecords& records, int account, const Date& date, array& list, int& rows);
void loadMotherDebts(DebtRecords& records, int mother, array& list, int& rows);

}  // namespace nax::retention
