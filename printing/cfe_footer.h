// The fiscal footer of a printed CFE: the QR text a reader checks the
// document with at the tax authority, the QR image file, the security code
// and the CAE line. Computed here; the printouts only place it.
#pragma once

#include <optional>
#include <string>

#include "cfe/model/fiscal_lookups.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::printing {

// The tax authority's QR verification address with its "?": the gateway's
// setting (cfe/model/gateway_send.h).
std::string qrAddress();

// What the QR text is made of.
struct CfeQrFields {
  std::string issuerRut;  // Ruc_empres
  int cfeType = 0;
  std::string series;
  int number = 0;
  Decimal amount;
  Date date;              // empty while unsigned
  std::string digest;
};

// The seven fields joined by ",": the trimmed RUT, the CFE type code in 3
// places, the trimmed series, the number without leading blanks, the amount
// with two decimals and its sign, the signing date as dd/mm/yyyy, as the
// authority's lookup reads it ("  /  /    " when empty) and the trimmed
// digest; the verification address in front when `withAddress`.
std::string CfeQrText(const CfeQrFields& f, bool withAddress = true);

// An amount of the signed CFE's Totales (MntPagar, MntTotal, ...); nothing
// when `docuXml` holds no signed CFE or its CFE states no such element.
std::optional<Decimal> signedCfeAmount(const std::string& docuXml, const char* element);

// The CFE's total (MntTotal) where a copy prints it apart from the amount
// to pay `payable`, the rounding between them: when the two differ or
// something is billed apart (`billedApart`: a non-billable item stands);
// nothing where one total stands for both, or no signed CFE states it.
std::optional<Decimal> separateCfeTotal(const std::string& docuXml, const Decimal& payable, bool billedApart);

// The QR's amount, as the format sets it by CFE type: 0 for an e-Remito
// (181, 281), the amount withheld (MntTotRetenido, A-C125) for an
// e-Resguardo (182, 282), the total (MntTotal, A-C124) for an export
// e-Remito (124, 224), and the amount to pay (MntPagar, A-C130) for every
// other; each read from the signed CFE in `docuXml`, `documentAmount`
// while the document holds none.
Decimal CfeQrAmount(int cfeType, const std::string& docuXml, const Decimal& documentAmount);

// Where the printed CFE says it can be checked, under its QR code: e-Tickets
// and their notes (101 to 103, on another's account 131 to 133) at the
// company's own address (the setting kCompanyWebSetting; the authority's
// when it is blank), every other CFE at the authority's.
inline constexpr const char* kCompanyWebSetting = "cfe.company_web";
inline constexpr const char* kDgiWeb = "www.dgi.gub.uy";
std::string CfeVerifyText(int cfeType);

// The first 6 characters of the trimmed digest.
std::string CfeSecurityCode(const std::string& digest);

// The QR image file of a document: the folder, the type's first five
// characters as they stand, the number and ".bmp".
std::string qrImageFile(const std::string& folder, const std::string& docuTip, int number);

// Writes the QR image, making its folder first when it is missing, so a CFE
// never prints without its QR for want of a folder; the file written, or ""
// when none could be.
std::string writeQrImage(const std::string& text, const std::string& file);

// The CAE line as printed: the CAE number in 12 places, the series, the
// range in 7 places each, and the expiry as dd/mm/yyyy (00/00/0000 when
// empty).
struct CaeLine {
  std::string caeNro, series, first, last, expiry;
};
CaeLine caeLine(const cfe::model::CaeData& cae);

}  // namespace nax::printing
