// The line and payment-plan lists of a terminal sale's roll ticket: one
// line row per printable line (18 columns) and one plan row per payment
// plan of its goods lines, plus plan 999 for what is paid today (6
// columns). Amounts keep full precision; the ticket rounds when it prints.
#pragma once

#include <string>

#include "kernel/array.h"
#include "platform/money/decimal.h"

namespace nax::printing {

// The plan of what is paid on the day itself.
inline constexpr int kPaidToday = 999;

// The profile of a plan: percentages paid today and due later (days 1 to
// 31 of its schedule), its instalments and means. A plan without profile
// is "Perfil no existente", all paid today.
void PkPlaInf(int plan, std::string& description, std::string& paymentDocType, std::string& cancelFlag,
              Decimal& pctToday, Decimal& firstPct, Decimal& pctLater, int& instalments, std::string& paymentType,
              std::string& found);

// The financed price of an amount under a plan: bonus, VAT and discount
// applied, the down payment taken off when it is below that price, the
// surcharge added; then the parts due later and paid today.
void PkPlaPrc2(const Decimal& discount, const Decimal& surcharge, const std::string& cancelFlag,
               const Decimal& pctLater, const Decimal& pctToday, const Decimal& amount, const Decimal& vat,
               const Decimal& bonus, Decimal& financed, Decimal& later, Decimal& credit, Decimal& today,
               const Decimal& downPayment);

// Appends the sale's lines (not "A" nor "C") and plans after the counts
// passed; the line rows come out sorted by description.
void PkArrays(const std::string& kventip, int kvennro, array& lines, int& lineCount, array& plans, int& planCount);

}  // namespace nax::printing
