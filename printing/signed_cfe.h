// What a printed copy takes from the CFE it represents: the signed text
// stored with the document (DocuXML) is what the receiver holds, so the
// copy prints its items' final prices, its non-billable items, its totals
// and its references as signed, and names its receiver as the CFE's type
// asks. A document not yet signed has none of it and prints its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::printing {

// One item of the CFE's detail.
struct CfeItem {
  int line = 0, indicator = 0;  // NroLinDet, IndFact
  std::string code;             // the internal code (CodItem "Interno"), "" without one
  std::string name, unit;
  Decimal quantity, price, amount;  // Cantidad, PrecioUnitario, MontoItem
  // A non-billable item (indicator 6 adds, 7 subtracts) counts only in the
  // amount to pay.
  bool nonBillable() const { return indicator == 6 || indicator == 7; }
  // The item's amount as it adds up to the amount to pay: an item of
  // indicator 7 subtracts.
  Decimal signedAmount() const { return indicator == 7 ? -amount : amount; }
};

// One reference of the CFE (Referencia): to a CFE by type, series and
// number, or global (IndGlobal 1) with its reason only.
struct CfeReference {
  bool global = false;
  int type = 0;  // TpoDocRef
  std::string series, number, date, reason;
};

struct SignedCfe {
  bool present = false;  // the document holds a signed CFE
  int type = 0;          // TipoCFE
  bool gross = false;    // MntBruto 1: the items' amounts include VAT
  int receiverDocType = 0;
  std::string receiverDoc, receiverName;
  std::string digest;  // the signature's DigestValue, what the security code and the QR carry
  Date signedOn;       // the date of TmstFirma
  // The authorisation it was numbered under (CAEData).
  Decimal caeNumber;
  int caeFirst = 0, caeLast = 0;
  Date caeExpiry;
  std::vector<CfeItem> items;
  std::vector<CfeReference> references;
};

SignedCfe readSignedCfe(const std::string& docuXml);

// The CFE type's name as the authority's table of types gives it; "" for a
// code it does not list.
std::string cfeTypeName(int cfeType);

// A reference as a copy prints it: "Referencia: e-Factura A 1 del
// 17/12/2026", or "Referencia global: " and its reason; the reason follows
// a reference to a CFE after " - ".
std::string referenceText(const CfeReference& r);

// The kinds of CFE by the receiver box the printed representation asks.
bool consumerCfe(int cfeType);    // e-Ticket and its notes, own or on behalf of others
bool entryBoletaCfe(int cfeType);  // e-Boleta de entrada and its notes
bool resguardoCfe(int cfeType);

// The caption of a copy's receiver box: "CONSUMO FINAL" on an e-Ticket and
// its notes, "RUC VENDEDOR" on an e-Boleta de entrada and its notes, "RUC
// COMPRADOR" on the other CFEs between taxpayers; an e-Resguardo of a
// retained party who is no taxpayer (`taxpayer` false) names "RETENIDO".
// A document of no CFE type keeps "RUT COMPRADOR" for a taxpayer and
// "CONSUMO FINAL" for the rest.
std::string receiverCaption(int cfeType, bool taxpayer);

// The receiver's document with its kind in front, as an e-Resguardo's
// retained party is named: "C.I. 12345672"; the bare document for a kind
// without a short name.
std::string receiverDocumentWithKind(int docType, const std::string& document);

}  // namespace nax::printing
