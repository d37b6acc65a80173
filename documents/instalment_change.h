// What moving or splitting an instalment means on both sides of the
// business, sales and purchases: the new lines the user types, the
// dialog's checks and their texts, how the old row's paid part is spread
// over the new rows, and the texts of a change that did not go ahead.
#pragma once

#include <functional>
#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::documents {

// What the user typed: one or two new lines of type, date and amount. An
// empty second date means no second instalment.
struct NewInstalments {
  std::string type1, type2;
  Date date1, date2;
  Decimal amount1, amount2;
};

inline constexpr const char* kNotModifiedText = "El Vencimiento No Será Modificado";
inline constexpr const char* kBeforeDocumentText = "El Vencimiento no Puede ser Anterior al Comprobante";
inline constexpr const char* kPositiveAmountText = "Debe Indicarse un Importe Positivo";
inline constexpr const char* kSecondDateMissingText = "Falta la Fecha del Segundo Vencimiento";
inline constexpr const char* kAmountsDifferText = "Los importes no coinciden";

// A side's own test of the new types: the message that refuses them, or "".
using TypeCheck = std::function<std::string(const NewInstalments&)>;

// The tests that do not depend on the row as read, in their order: the
// first date given and not the current one, positive amounts, no second
// amount without its date (it would vanish from the document), then the
// side's own type test. The first message that fails, or "".
std::string shapeProblem(const Date& currentDue, const NewInstalments& in, const TypeCheck& types = {});

// The dialog's tests in their order, with the instalment's amount and its
// document's issue date as read: the first message that fails, or "".
std::string changeProblem(const Date& currentDue, const Decimal& amount, const Date& issueDate,
                          const NewInstalments& in, const TypeCheck& types = {});

// How an amount is spread over the new rows in due-date order: the shares
// of the first and the second line (the second 0 without a second date).
// The earlier row takes up to its own amount, the later one the rest.
struct Shares {
  Decimal first, second;
};
Shares spreadInDueDateOrder(const Decimal& total, const NewInstalments& in);

// The texts of a change that did not go ahead.
inline constexpr const char* kGoneText =
    "El Vencimiento ya no existe: fue modificado desde otro puesto. No se grabó ningún cambio";
inline constexpr const char* kChangedText = "El Vencimiento fue modificado desde otro puesto. No se grabó ningún cambio";
inline constexpr const char* kRefusedText = "Los nuevos vencimientos no son válidos. No se grabó ningún cambio";
inline constexpr const char* kFailedText = "No se pudo grabar el cambio del Vencimiento. No se grabó ningún cambio";

// The voucher number as the payment-document movements store it: the
// number right-aligned in 14 characters.
std::string voucherNumberText(int number);

}  // namespace nax::documents
