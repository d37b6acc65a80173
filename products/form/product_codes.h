// The one-letter codes of the product record and the texts the product
// screens show for them. A code outside its list has no text ("").
#pragma once

#include <string>

namespace nax::products::form {

// DSTK_TIPET, the kind of shelf label.
inline constexpr const char* kLabelNone = "N";
inline constexpr const char* kLabelWithCashPrice = "P";
inline constexpr const char* kLabelWithoutPrice = "E";
// DSTK_DECIM.
inline constexpr const char* kWithDecimals = "S";
inline constexpr const char* kWholeUnits = "N";

// "No se emite etiqueta", "Se emite con precio contado", "Se emite sin precio de venta".
std::string labelKindText(const std::string& code);
// "El Artículo es con dos Decimales", "Es Entero".
std::string decimalsText(const std::string& code);
// DSTK_COLEC: "General", "Invierno", "Verano", "Envase", and blank "Sin Envase".
std::string collectionText(const std::string& code);
// ProdReUT: "Si", "No".
std::string prodReUTText(const std::string& code);

}  // namespace nax::products::form
