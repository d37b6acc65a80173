// What the tax authority knows of one sales CFE, as one short text: its
// first two characters are the answer code ("AE" accepted, "BE" rejected,
// "??" not received, two blanks no answer), the rest is for the person.
// Writes nothing to the database.
#pragma once

#include <string>

namespace nax::cfe::model {

// The reply for a document type (characters 6-7 its series) and number;
// empty without a company certificate, for a type that is not a CFE kind
// (code below 100), and for a state other than "AE" and "BE". A rejected
// CFE is looked for in every envelope that carried it; an acknowledgement
// line is this CFE's when its type code, series and number are the
// document's.
void PConsultaCFE(const std::string& docuTip, int docuNro, std::string& reply);

}  // namespace nax::cfe::model
