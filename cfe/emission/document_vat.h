// The VAT a sales document states is its CFE's: the format fixes a CFE's
// VAT per rate from its nets (A-C121, A-C122), where the document summed
// its lines' VAT rounded one by one, so the two can part by a cent. The
// document takes the CFE's VAT into DocuIva, and its net DocuMerca moves
// the other way, its amount to pay DocuTotal unchanged (the CFE carries
// any cent of difference in that amount as its "Redondeo" item). The
// emission applies it when it stores the signed CFE; a confirmation that
// posts before it emits (the 'VRK' site) applies it, from the CFE the
// builder will make, before the journal entry is written, so that the
// document, its CFE, its printout and its entry state one VAT; a posting on
// a site that signs later posts the VAT the CFE will state, or has stated.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::cfe::emission {

// The VAT a CFE states by rate, and its amount to pay.
struct CfeVat {
  // The CFE has VAT elements (MntIVATasaMin or MntIVATasaBasica) and an
  // amount to pay; an export CFE, an e-Remito, an e-Resguardo and an
  // e-Boleta have none, and their documents keep their own amounts.
  bool stated = false;
  Decimal minimum, basic;          // MntIVATasaMin, MntIVATasaBasica
  Decimal minimumRate, basicRate;  // IVATasaMin, IVATasaBasica; 0 where the CFE has no net at that rate
  Decimal pay;                     // MntPagar
  Decimal vat() const { return minimum + basic; }
};

// The VAT stated in a CFE's text (an unsigned or a signed CFE).
CfeVat cfeVatOf(const std::string& cfe);

// The document states `vat`: DocuIva becomes its VAT and DocuMerca moves
// by the difference, only while its DocuTotal is the CFE's amount to pay
// (a document priced on its header, away from its lines, keeps its own)
// and its DocuIva differs. Nothing for a CFE that states no VAT. Answers
// the write's code; commits nothing.
int stateCfeVat(const std::string& docuTip, int docuNro, const CfeVat& vat);

// The VAT the CFE of a document will state, from the builder's own stages
// (buildCfeDraft): read only, nothing signed, stored or committed. Not
// stated for a type of no CFE, a document that holds its CFE already, or
// one the builder would refuse.
CfeVat draftCfeVat(const std::string& docuTip, int docuNro);

// The VAT a document's CFE states, for its journal entry, whenever the CFE
// is signed: the stored CFE's when the document holds one, else the one
// its CFE will state (draftCfeVat). Stated only while the document's
// DocuTotal is that CFE's amount to pay (a document that keeps its own
// amounts posts them). Read only: nothing written or committed.
CfeVat postedCfeVat(const std::string& docuTip, int docuNro);

// The document takes the VAT its CFE will state (draftCfeVat, then
// stateCfeVat), before the CFE is built for signing; `vat` comes back with
// what the document now states, not stated for a document that keeps its
// own amounts. Answers the code of a read or write that failed (then
// `vat` is not stated); commits nothing.
int takeDraftCfeVat(const std::string& docuTip, int docuNro, CfeVat& vat);

}  // namespace nax::cfe::emission
