// What a nax-backoffice command line names, looked up before the command
// opens or runs anything: a key that names nothing is refused with the
// words of `notFound...`, so no panel opens empty, no value is made up and
// nothing is written for it. Every lookup reads one row with bound values.
#pragma once

#include <optional>
#include <string>

#include "platform/money/decimal.h"
#include "products/selection/selection_lists.h"

namespace nax::program {

// DOCUME: the sales document of that type (7 characters) and number.
bool salesDocumentFound(const std::string& type, int number);
// CDOCUM: the status of the purchase document of that key; none when the
// document is not there.
std::optional<int> purchaseDocumentStatus(const std::string& type, int number, int supplier);
// CDOCUM: whether a purchase document of that type and number is there for
// any supplier.
bool purchaseDocumentNumberFound(const std::string& type, int number);
// CDOCUM: the repair mark (CDocuVale) of the purchase document.
std::string purchaseDocumentValue(const std::string& type, int number, int supplier);
// CDOCUL: whether the purchase document has a line.
bool purchaseDocumentHasLines(const std::string& type, int number, int supplier);
// ACREED, PRODUC, LISTA, FAMILI.
bool supplierFound(int supplier);
bool productFound(const Decimal& product);
// The master product of a product (PRODUC.ProdMastCo), 0 when it has none.
Decimal productMaster(const Decimal& product);
bool priceListFound(int list);
bool familyFound(int family);

// Whether a selection list, as it lists its rows, holds the code; IMPUTA:
// whether the chart holds the account.
bool selectionCodeFound(const products::selection::SelectionList& list, int code);
bool accountFound(const Decimal& account);

// EVENTOS: the last instance number of the event; none when the code
// names no event.
std::optional<int> eventLastInstance(const std::string& code);

// The system's words for a key that names nothing.
std::string notFoundDocument(const std::string& type, int number);
std::string notFoundPurchaseDocument(const std::string& type, int number, int supplier);

}  // namespace nax::program
