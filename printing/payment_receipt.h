// What the A4 payment receipt shows, computed without drawing: the issuer,
// the document's identification, the customer, the amount in figures and
// words and the instalments the payment settled. RImpVPa only places it.
#pragma once

#include <string>

#include "printing/national_cfe.h"

namespace nax::printing {

struct PaymentReceipt {
  Issuer issuer;
  bool exists = false;  // without the document only the closing band prints
  // The receiver's lines: name, two address lines, the place, the postal
  // code and RUT; "Cláusula" and "Fecha / Date" as the terms' captions.
  A4Header header;
  std::string symbol, total;
  std::string words[3];  // characters 1-80, 81-160 and 161-240 of the amount in words
  std::string comment;
  std::string instalments;  // "Vencimientos:" and one 41-character line each, every line ending in CR LF
  bool cancelled = false;
};

// Reads the receipt of a document of any type. Esc (or a closed preview)
// is looked for after the company, after the document and after each
// instalment line; a cancel stops the instalment list there (after its
// first row when it came before the list).
void readPaymentReceipt(const std::string& docuTip, int docuNro, PaymentReceipt& r, PrintCancel& cancel);

}  // namespace nax::printing
