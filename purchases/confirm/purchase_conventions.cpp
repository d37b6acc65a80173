// Type tests, key texts, the discount factor and the status names.
#include "purchases/confirm/purchase_conventions.h"

#include <cstdio>

#include "common/fixed_text.h"
#include "documents/lifecycle.h"

namespace nax::purchases::confirm {

std::string family(std::string_view type) { return common::cutChars(type, 2); }
std::string kind(std::string_view type) { return common::cutChars(type, 4); }
std::string catalogueKey(std::string_view type) { return common::cutChars(type, 5); }

bool typeIs(std::string_view type, std::string_view prefix) {
  // A type shorter than the prefix never matches, and an empty prefix matches every type.
  return type.size() >= prefix.size() && type.substr(0, prefix.size()) == prefix;
}

std::string documentKeyText(std::string_view type, long long number, long long supplier, bool withProv) {
  char tail[40];
  // The widths 7 and 6 are minimums: a longer number is written whole and shifts what follows.
  // Values in int range need at most 30 characters here, so they fit the buffer.
  std::snprintf(tail, sizeof tail, " %7lld%s%6lld", number, withProv ? " Prov. " : " ", supplier);
  return common::fixedWidth(type, 7) + tail;
}

Decimal discountFactor(const Decimal& d1, const Decimal& d2) {
  // Equals (1 - d1/100) * (1 - d2/100), so the second discount applies to what the first leaves:
  // 10 and 5 give 1 - 0.15 + 0.005 = 0.855, not 0.85.
  return Decimal(1) - (d1 + d2) / Decimal(100) + d1 * d2 / Decimal(10000);
}

std::string statusSentence(int status) {
  switch (status) {
    case documents::kPurchaseNotConfirmed: return "El Comprobante No ha sido Confirmado";
    case documents::kPurchaseFullyPending: return "Comprobante Confirmado, Totalmente Pendiente";
    case documents::kPurchasePartlyPending: return "Comprobante Confirmado, Parcialmente Pendiente";
    case documents::kPurchaseSettled: return "Comprobante Confirmado, Totalmente Cancelado";
  }
  return "";
}

// Switches on the same four constants as statusSentence; a status added to one only comes out
// blank in the other.
std::string statusName(int status) {
  switch (status) {
    case documents::kPurchaseNotConfirmed: return "Borrador";
    case documents::kPurchaseFullyPending: return "Confirmada";
    case documents::kPurchasePartlyPending: return "En Curso";
    case documents::kPurchaseSettled: return "Cerrada";
  }
  return "";
}

void PCEsDeb(const std::string& type, int& result) {
  result = 0;
  // Prefix tests: FCA gives 1, while another N type such as NCRE stays 0.
  if (typeIs(type, "DEVO") || typeIs(type, "NREG") || typeIs(type, "FC") || typeIs(type, "DC")) result = 1;
}

}  // namespace nax::purchases::confirm
