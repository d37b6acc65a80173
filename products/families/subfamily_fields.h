// The checks of a subfamily's fields on the family transaction, apart from
// the screen and the database: each takes the field's value, the flags it
// depends on and what its lookups answered, and gives the message that
// refuses it, or "" when it passes. The messages are the ones the person
// reads, so they are kept exactly as the screen shows them.
#pragma once

#include <string>
#include <vector>

#include "platform/money/decimal.h"

namespace nax::products::families {

// "No existe "Medida"..": a code whose row is missing.
std::string lookupMessage(const std::string& word);

// The unit must have its MEDIDA row, 0 included; below 0 is out of range.
std::string unitCheck(int unit, bool unitFound);

// The eight "S"/"N" flags; Ubicación (PiezActua) has no check when left.
struct FlagField {
  const char* column;   // "ComActua"
  const char* caption;  // " Compras"
  const char* message;  // "Campo Se Compra fuera de rango"
};
// In the screen's order: Compras, Producción, Costos, Stock, Ventas, Lotes,
// then Orden de Compra and Pedido de Precios.
const std::vector<FlagField>& flagFields();
std::string flagCheck(const FlagField& flag, const std::string& value);

// The stored Ubicación is "S" or blank: anything else is told with
// "Seriado fuera de rango" when the subfamily is shown, and kept blank.
inline constexpr const char* kSerialOutOfRange = "Seriado fuera de rango";

// The default sales VAT: its IVAS row first, then 0 to 20.
std::string vatCheck(int vat, bool vatFound);

// The elaboration, which is also a section: both rows unless it is 0; a
// produced subfamily needs one.
std::string elaborationCheck(int elaboration, bool elaborFound, bool sectionFound, const std::string& produced);

// The packaging: its EMPAQU row always, 0 included.
std::string packagingCheck(bool packagingFound);

// The four accounts and what each requires of the flags.
enum class AccountKind { Purchases, Sales, Cost, Consumption };

struct AccountCheckInput {
  Decimal account;
  bool accountFound = false;  // IMPUTA holds the account
  bool groupFound = false;    // RUBROS holds the account's group
  // The flags the requirements read, and the sales account beside the cost
  // account (both are required together when the subfamily is sold).
  std::string purchased, stocked, sold;
  Decimal salesAccount;
};
// An account of 0 is no account: no lookup is asked of it, so an empty
// account passes unless its flags require one.
std::string accountCheck(AccountKind kind, const AccountCheckInput& in);

// The subfamily types in the order the type list offers them.
struct SubfamilyType {
  const char* code;
  const char* text;
};
const std::vector<SubfamilyType>& subfamilyTypes();
// A blank type is taken as "OT".
std::string typeOrOther(const std::string& type);

}  // namespace nax::products::families
