// The stages of the CFE builder: the source data and the CFE kind, the
// amounts, the head (identification, issuer, receiver), the detail items,
// the totals of the items, and the closing parts (CAE data, the principal's
// complement, the reference). PCargaCFE runs them in this order;
// each stage fills the kind's member of the CFE object through the data
// classes and never writes XML text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cfe/model/sdt.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::cfe::emission {

// The CFE kinds the system issues; None for a type no rule names.
enum class CfeKind { None, Ticket, Factura, Remito, Resguardo, Boleta };

// The marker file of the working folder under which the number-keyed rules
// of the authority's certification run apply (payment forms, export terms
// and item names keyed on the document number).
inline constexpr const char* kHomologationMarker = "_dgihomologacion.txt";

// Everything the builder reads before it writes into the CFE. Texts are as
// read with their trailing blanks removed unless said otherwise.
struct CfeSourceData {
  std::string docuTip;  // 7 characters, blank-padded
  int docuNro = 0;
  std::string family, kindPrefix, catalogueKey, series;  // characters 1-2, 1-4, 1-5 and 6-7 of DocuTip
  bool found = false;                                     // the DOCUME row exists
  std::string docuXml;

  // CAE range.
  int cfeType = 0;
  Decimal caeNro;
  int caeFirst = 0, caeLast = 0;
  Date caeExpiry;
  std::string caeExpiryText;  // YYYY-MM-DD

  Date issueDate, rateDate;
  std::string issueDateText;  // YYYY-MM-DD
  int currency = 0;
  std::string currencyDgi;  // MonEquDGI, trimmed
  Decimal exchangeRate;
  int branchCode = 0;

  // Company (EMPRES 0).
  std::string companyRuc, companyName, companyAddress, companyCity, companyDepartment;

  Decimal basicRate, minimumRate;
  Decimal indexedUnit, thresholdUnits;  // the value of currency 97 today; 10000 or 5000

  // Customer (DEUDOR of Nro_deudor), name, address and person name cleaned.
  int customerNro = 0;
  bool customerFound = false;
  int category = 0;
  std::string customerRuc, customerName, customerAddress, customerCity, customerDepartment, countryName,
      countryCode, identityCard, personName;

  // Principal (ACREED of DocuProvee) of a CFE on another party's account.
  int principalDocType = 0;
  std::string principalDoc, principalCountryCode, principalName;

  // Folder.
  std::string carpTipo;
  int carpNro = 0;
  std::string carpNro4;
  int carpViaTra = 0;
  std::string purchaseId;  // CarpDes2, characters 1-50 as stored

  // Header values.
  std::string docuAfcTip;  // 7 characters, blank-padded
  int docuAfcNro = 0;
  // The CFE the affected document holds (its TipoCFE, Serie and Nro), read
  // for a debit note only; type 0 when that document holds none.
  int affectedCfeType = 0, affectedCfeNro = 0;
  std::string affectedCfeSeries;
  Decimal docuCotiza, docuMerca, docuPorIva, docuDto1, docuDto2;
  Decimal docuTotal;  // the amount the customer is charged
  std::string docuComent, docuFirmaT;
  int docuProvee = 0;

  std::string info;       // InfoAdicionalDoc
  std::string timestamp;  // the signing timestamp

  CfeKind kind = CfeKind::None;
  bool exportFlag = false;
  bool grossAmounts = false;  // item amounts include VAT (e-Ticket, e-Boleta)
  bool homologation = false;  // the number-keyed rules apply
};

// The rates that mark a line as non-billable: 99.99 adds to the amount,
// 99.98 takes away from it.
inline const Decimal kNonBillableRate{"99.99"};
inline const Decimal kNonBillableLessRate{"99.98"};

// What is left of 1 after two percentages applied one after the other
// (10 and 5 leave 0.855).
Decimal sequentialFactor(const Decimal& percent1, const Decimal& percent2);

// The CFE types issued on another party's account (131-143, 231-243).
bool otherPartyType(int cfeType);
// The leading digits of a text as a number, blanks before them skipped
// (a tax number or a barcode read as a number).
long long leadingDigits(const std::string& text);

// The document amount an e-Ticket's receiver rule compares with the
// threshold: DocuMerca, in national currency.
Decimal ticketAmount(const CfeSourceData& src);
// Whether an e-Ticket needs its receiver: the amount above the threshold
// times the indexed unit.
bool ticketNeedsReceiver(const CfeSourceData& src);
// Whether the customer counts as national: its country name begins "URUGUAY".
bool isUruguayan(const CfeSourceData& src);
// The kind's member of the CFE ("etck", "efact", "efact_exp", ...), "" for none.
std::string cfeMember(const CfeSourceData& src);
// The kind rules, in their order.
CfeKind chooseCfeKind(const std::string& docuTip, const std::string& customerRuc, int category);

// Gathers the source data of a document, ending early with the build status
// that stops it (7, 8, 9, 10 or 11); 0 when the build goes on. Status 11
// leaves its mark in DocuXML.
int gatherCfeSource(const std::string& docuTip, int docuNro, CfeSourceData& src);
// What a read of the source data is for: a CFE to sign, or a draft whose
// amounts a reader needs before the CFE is signed (no certificate is asked
// for: what a CFE states follows from its document alone).
enum class SourceUse { Signing, Draft };
// The same, writing nothing: status 11 leaves no mark.
int readCfeSource(const std::string& docuTip, int docuNro, CfeSourceData& src, SourceUse use = SourceUse::Signing);

// The amounts of the lines sorted into the CFE's tax classes.
struct CfeAmounts {
  int lineCount = 0;
  Decimal basic, minimum, exempt, nonBillable, exportAmount, withheld;
  std::vector<std::pair<std::string, Decimal>> withholdings;  // e-Resguardo: (code, rounded amount)
  bool headerOnly = false;
  Decimal discountFactor{1};
  Decimal basicVat, minimumVat;
};

CfeAmounts computeCfeAmounts(const CfeSourceData& src);
// Writes the Totales of the member, after its items: the sales kinds' from
// the items' amounts by the format's formulas, with one non-billable
// "Redondeo" item added when the document's amount to pay parts from them
// by its own rounding.
void writeCfeTotales(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& amounts);

// Writes TmstFirma, IdDoc, Emisor and Receptor; returns the e-Boleta line
// indicator (0 for none).
int fillCfeHead(model::xsdt& member, const CfeSourceData& src);

// What the items tell the closing stage.
struct CfeItemResults {
  bool exemptUsed = false, minimumUsed = false, basicUsed = false;
  bool invoiceCaptured = false;
  std::string capturedTip;  // 7 characters
  int capturedNro = 0;
  Decimal capturedCotiza;
};

CfeItemResults buildCfeItems(model::xsdt& member, const CfeSourceData& src, const CfeAmounts& amounts,
                             int boletaIndicator);

// CAEData, Compl_Fiscal and Referencia. No global discount line: the
// items carry the header discount.
void completeCfe(model::xsdt& member, const CfeSourceData& src, const CfeItemResults& items);

}  // namespace nax::cfe::emission
