// Moving an instalment of a sales document to another date, or splitting it
// in two. The due date and the type are key columns, so the row is locked,
// deleted and written again; a new row that meets an existing key is added
// to it. The money stays whole: what the old row had been paid and ordered
// goes to the new rows in due-date order, each taking up to its own amount,
// and the new amounts must add up to the old one under the lock.
#pragma once

#include <string>

#include "documents/instalment_change.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "sales/duedates/due_dates.h"

namespace nax::sales::duedates {

// The menu and option of the shared right check that the modification
// dialog makes.
inline constexpr int kModifyMenu = 98;
inline constexpr int kModifyOption = 20;

inline constexpr const char* kNoRightText = "No tiene Permiso para modificar Vencimientos";

// The instalment as the dialog shows it: its amount and the issue date of
// its document; false (amount 0, empty date) when the row or its document is
// missing.
bool readInstalment(const InstalmentKey& key, Decimal& amount, Date& issueDate);

using documents::NewInstalments;

// The dialog's tests in their order; the message of the first that fails,
// or "" when the change may go ahead. `amount` and `issueDate` are the
// instalment's as read.
std::string checkNewInstalments(const InstalmentKey& key, const Decimal& amount, const Date& issueDate,
                                const NewInstalments& in);

// How a rewrite ended.
enum class ModiVtoResult {
  Done,         // the old row is replaced and the work committed
  Gone,         // the row is no longer there: nothing written
  Changed,      // its amount is no longer what the new lines add up to: nothing written
  InRetention,  // it stands in a retention run not yet collected: nothing written
  Refused,      // the new lines are not a valid change (see checkNewInstalments)
  Failed,       // a write failed: everything of the rewrite was undone
};

// What the dialog tells for a rewrite that did not go ahead ("" for Done).
std::string modiVtoText(ModiVtoResult result);

// Replaces the instalment (parameters 1 to 6, its key) by the new lines and
// commits. The first new row takes the old row's profile; paid and ordered
// amounts are spread as said above, the rest of either (an old row paid
// beyond its amount) going to the later row. VencDocum and VencEfect are
// written as 0.
void PModiVto(const std::string& docuTip, int docuNro, const Date& docuFchVto, const std::string& docuAsoTip,
              int docuAsoNro, const std::string& vencTipo, const std::string& vtip, const std::string& vtip2,
              const Date& fch, const Date& fch2, const Decimal& monto, const Decimal& monto2,
              ModiVtoResult& result);

// The same rewrite in the program's own terms: the instalment's key, the
// new lines as the dialog took them, and how it ended.
void PModiVto(const InstalmentKey& key, const NewInstalments& in, ModiVtoResult& result);

// How an amount is spread over the new rows in due-date order.
using documents::Shares;
using documents::spreadInDueDateOrder;

}  // namespace nax::sales::duedates
