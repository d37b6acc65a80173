// Moving an instalment of a purchase document to another date, or
// splitting it in two. The due date and the type are key columns, so the
// row is deleted and written again under lock; a new row that meets an
// existing key is added to it. An instalment whose due date and type a
// payment order already covers stays as it is. The money stays whole:
// the old row's paid part goes to the new rows in due-date order, each
// taking up to its own amount.
#pragma once

#include <string>

#include "documents/instalment_change.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::duedates {

using documents::NewInstalments;

// The panels' right to change purchase instalments.
inline constexpr int kModifyMenu = 2150;
inline constexpr int kModifyOption = 10;
inline constexpr const char* kNoRightText = "El Usuario no tiene permiso para poder modificar los vencimientos";
inline constexpr const char* kBlockedText = "El Vencimiento no pudo ser Modificado, existen Comprobantes Asociados";

// The full key of a CVENCI row; texts without their trailing blanks.
struct PurchaseInstalmentKey {
  std::string docuTip;
  int docuNro = 0;
  int acreed = 0;
  Date fchVt;
  std::string asoTip;
  int asoNro = 0;
  std::string vencTipo;
};

// Whether the station's user holds the right; an error while testing
// never grants it.
bool instalmentModifyRight();

// The instalment as the panel shows it: its amount and its document's
// issue date; false (amount 0, empty date) when the row or its header is
// missing.
bool readInstalment(const PurchaseInstalmentKey& key, Decimal& amount, Date& issueDate);

// The panel's checks in their order; the message of the first that fails,
// or "" when the change may go ahead.
std::string checkNewInstalments(const PurchaseInstalmentKey& key, const Decimal& amount, const Date& issueDate,
                                const NewInstalments& in);

// How a replacement ended.
enum class ModVtoResult {
  Blocked = 0,  // a payment order covers the due date and type: nothing written
  Done = 1,     // the old row is replaced and the work committed
  Gone,         // the row is no longer there: nothing written
  Changed,      // its amount is no longer what the new lines add up to: nothing written
  Refused,      // the new lines are not a valid change (see checkNewInstalments)
  Failed,       // a write failed: everything of the replacement was undone
};

// What the panel tells for a replacement that did not go ahead ("" for Done).
std::string modVtoText(ModVtoResult result);

// Replaces the instalment (parameters 1 to 7, its key) by the new lines and
// commits. Both new rows take the old row's profile; the paid part is spread
// as said above; CVencAPaga, CVencDocum and CVencEfect are written as 0.
void PcModVto(const std::string& docuTip, int docuNro, int acreed, const Date& fchVt, const std::string& asoTip,
              int asoNro, const std::string& vencTipo, const std::string& tipo1, const std::string& tipo2,
              const Date& fch1, const Date& fch2, const Decimal& monto1, const Decimal& monto2, ModVtoResult& result);

// The same replacement in the program's own terms.
void PcModVto(const PurchaseInstalmentKey& key, const NewInstalments& in, ModVtoResult& result);

// Which rows a viewer lets the user change. From the document's viewer: an
// associated type equal to the document's in all seven characters, or one
// that is a purchase order ("ORDC..."). From a payment's viewer: the first
// four characters of both types equal, blanks included.
bool mayModifyFromDocument(const std::string& docuTip, const std::string& asoTip);
bool mayModifyFromAffected(const std::string& docuTip, const std::string& asoTip);

using documents::voucherNumberText;

}  // namespace nax::purchases::duedates
