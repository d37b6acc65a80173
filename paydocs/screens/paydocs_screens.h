// The document browser's screens, each a plain call that returns when the
// screen closes, and the links to the sales and purchase headers that a
// movement opens.
#pragma once

#include <functional>
#include <string>

namespace nax::paydocs::screens {

// Opens the payment papers of a voucher, known by its type, its number as a
// text right-aligned in 14 characters and its customer or supplier: finds
// the key its movements carry (the number may also be stored right-aligned
// in 12 characters, and a return's movements may carry account 0) and opens
// WVerDoc2 on it. Without any movement nothing opens and nothing is said.
// `number` comes back in the form the searches last used.
void PverDoc2015(const std::string& type, std::string& number, int account);

// "Documentos Asociados": the movements of payment papers tied to a voucher,
// with the date and type filters; "1" or Visualizar opens a paper, Eliminar
// deletes a deletable movement. The three values come back unchanged.
void WVerDoc2(std::string& voucherType, std::string& voucherNumber, int& voucherAccount);

// "Ver Documento": one payment paper with all its movements; Visualizar
// opens the sales or purchase header of the current movement's voucher.
void WVerDocu(std::string& paperType, std::string& paperNumber, int& issuer);

// The headers that Visualizar opens for a movement's voucher, installed by
// the program as the sales and the purchase viewers join; until then
// Visualizar on such a movement says "Función no disponible en esta
// versión".
struct PaydocsLinks {
  // The sales header of a sales movement's voucher (type, number).
  std::function<void(const std::string& type, int number)> WvVerCab;
  // The purchase header of a purchase movement's voucher (type, number,
  // supplier).
  std::function<void(const std::string& type, int number, int supplier)> WcVerCab;
};
PaydocsLinks& paydocsLinks();

}  // namespace nax::paydocs::screens
