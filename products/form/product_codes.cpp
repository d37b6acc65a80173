/*
 * Turns one-letter product codes into Spanish texts by plain comparison, after trimming outer
 * blanks; lower-case letters match nothing.
 */
#include "products/form/product_codes.h"

#include "kernel/text.h"

namespace nax::products::form {

std::string labelKindText(const std::string& code) {
  const std::string c = trimBlanks(code);
  if (c == "N") return "No se emite etiqueta";
  if (c == "P") return "Se emite con precio contado";
  if (c == "E") return "Se emite sin precio de venta";
  return "";
}

std::string decimalsText(const std::string& code) {
  // The same letter reads differently from one function to another: "N" means whole units here but
  // no label in labelKindText.
  const std::string c = trimBlanks(code);
  if (c == "S") return "El Artículo es con dos Decimales";
  if (c == "N") return "Es Entero";
  return "";
}

std::string collectionText(const std::string& code) {
  const std::string c = trimBlanks(code);
  if (c == "G") return "General";
  if (c == "I") return "Invierno";
  if (c == "V") return "Verano";
  if (c == "E") return "Envase";
  // Blank is a listed value here, unlike in the other three functions, where it falls through to
  // the empty text.
  if (c.empty()) return "Sin Envase";
  return "";
}

std::string prodReUTText(const std::string& code) {
  const std::string c = trimBlanks(code);
  if (c == "S") return "Si";
  if (c == "N") return "No";
  return "";
}

}  // namespace nax::products::form
