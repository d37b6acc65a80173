// What the A4 printed representation of a national CFE shows, computed
// without drawing: the header, the rows of the lines table (at least 14),
// the totals with the VAT breakdown, the fiscal footer and the adenda.
// RImpCFE only places it on the page.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cfe/model/fiscal_lookups.h"
#include "platform/core/esc_check.h"
#include "printing/cfe_footer.h"

namespace nax::printing {

// The rows of a lines table never go below this count; empty rows fill up.
inline constexpr int kMinTableRows = 14;

// The non-billable items a copy's totals name one by one; more print as
// their sum, so that the totals column keeps within its footer.
inline constexpr size_t kNamedNonBillable = 2;

// The incomplete-listing mark a printout carries above its footer when Esc
// or a closed preview stopped its reading, so a shortened document never
// passes for complete.
inline constexpr const char* kIncompleteMark = "*** Reporte cancelado por el usuario: listado incompleto ***";

// The cancel of a printout's reading: the preview closed (`alive` answers
// false) cancels without asking, else a pending Esc asks. Once cancelled it
// stays so.
class PrintCancel {
 public:
  PrintCancel() = default;
  explicit PrintCancel(std::function<bool()> isAlive) : alive(std::move(isAlive)) {}
  std::function<bool()> alive;
  bool check() {
    if (cancelled_) return true;
    if (alive && !alive()) return cancelled_ = true;
    return cancelled_ = esc_.afterRow();
  }
  bool cancelled() const { return cancelled_; }

 private:
  EscCheck esc_;
  bool cancelled_ = false;
};

// The issuer, as every A4 printout shows it.
// The receiver's document as the signed CFE in `docuXml` carries it
// (DocRecep, a Uruguayan identity card with its check digit, or
// DocRecepExt); `account` (the customer's Ruc_deudor) when it carries
// none or nothing is signed yet.
std::string receiverDocument(const std::string& docuXml, const std::string& account);

struct Issuer {
  std::string name, address, rut, phone, resolution;
  std::string locality, department, country;
};
// EMPRES row 0 with its place names; blanks without a row.
Issuer readIssuer();

// One row of a lines table.
struct TableRow {
  enum Kind { Priced, Quantity, BoldText, PlainText, Empty, Incomplete, Withheld, Goods };
  Kind kind = Empty;
  std::string code, description, quantity, unit, price, discount, bonus, net;  // texts as printed
  std::string rate, subject, withheld;  // an e-Resguardo's withholding
};

// The header of the A4 fiscal printouts other than the national CFE: the
// identification, the terms (the third and fourth captions differ per
// printout) and the receiver lines under their caption.
struct A4Header {
  std::string logo, typeDescription, series, number;
  std::string currency, rate, terms3Caption, terms3, dateCaption, date;
  std::string receiverCaption;
  std::vector<std::string> receiverLines;
};

// A line text as a row: one beginning with "[" bold without it, any other
// plain as stored.
TableRow textRow(const std::string& text);
// Every LINT text of a document by line number, in text order.
void readLineTexts(const std::string& docuTip, int docuNro, std::map<int, std::vector<std::string>>& texts);
// The texts of line `line` appended as rows, each counted in `count`; the
// cancel is asked after each.
void appendLineTexts(const std::map<int, std::vector<std::string>>& texts, int line, std::vector<TableRow>& rows,
                     int& count, PrintCancel& cancel);
// The end of a line table: empty rows up to `minRows` rows in all, then, for
// a cancelled reading, the row with the incomplete mark.
void endTableRows(std::vector<TableRow>& rows, int count, int minRows, PrintCancel& cancel);

// One unit of the document's currency in national currency at the rate
// date, unless the document stores its rate; 10 places, 3 decimals.
std::string exchangeRateText(const Decimal& docuCotiza, int currency, const Date& rateDate);

// The rate date: the affected document's date for a type beginning "N"
// that has one, else the issue date.
Date rateDateOf(const std::string& docuTip, const Date& issued, const Date& afcDate);

// The fiscal footer as printed.
struct FiscalFooter {
  std::string qrText, qrImage;  // the image file, "" when none was written
  int qrModules = 0;            // the QR symbol's side in modules (its image adds the quiet zone)
  std::string securityCode, resolution;
  std::string verify;           // "Puede verificar comprobante en ..."
  CaeLine cae;
};

// The fiscal footer of a document: the QR text (the address in front) of
// its amount (CfeQrAmount of its CFE type and signed CFE `docuXml`, with
// `amount` the document's own), signing date and digest, the QR image written into the
// invoice folder (empty when none could be) with its symbol's modules, the
// security code, the issuer's resolution, where the CFE can be checked and
// the CAE line.
FiscalFooter fiscalFooter(const Issuer& issuer, const cfe::model::CaeData& cae, const std::string& invoiceFolder,
                          const std::string& docuTip, int docuNro, const Decimal& amount, const Date& signedOn,
                          const std::string& digest, const std::string& docuXml);

// What every copy of one run shares.
struct NationalCfeRun {
  std::string docuTip;
  int docuNro = 0;
  std::string invoiceFolder;  // Ppathimag "EFACTUR"
  std::string prefCPNoA;
  Issuer issuer;
  cfe::model::CaeData cae;
};

// One copy as printed.
struct NationalCfeCopy {
  bool exists = false;
  std::string family;
  // header
  std::string logo, typeDescription, series, number, currency, rate, form, date;
  std::string buyerCaption, buyerRut, buyerName, buyerAddress, buyerPlace;
  // lines: their last column is the item's final price, "Importe" when the
  // CFE's amounts include VAT (MntBruto 1), "Neto" otherwise
  std::string amountCaption = "Neto";
  std::vector<TableRow> rows;
  // totals: the nets and the VAT per rate; `total` the amount to pay, and
  // when the CFE's total differs from it (`twoTotals`) that total and what
  // parts the two: its non-billable items by name with the sign they add
  // (`nonBillableItems`, at most kNamedNonBillable), else their sum
  // (`nonBillable`)
  bool totalsColumn = true;
  std::string symbol, neto, dto1, dto2, merca, exempt, minimumNet, minimum, basicNet, basic, other, total;
  bool twoTotals = false;
  std::string grossTotal, nonBillable;
  std::vector<std::pair<std::string, std::string>> nonBillableItems;
  // footer
  FiscalFooter footer;
  std::string comment, adenda;
};

// The shared reads of a run: the invoice folder, the preferences' code
// choice, the issuer and the CAE data; `cancel` is checked after the
// preferences and the issuer.
void readNationalCfeRun(const std::string& docuTip, int docuNro, NationalCfeRun& run, PrintCancel& cancel);

// One copy: reads the document again, computes every text and writes its
// QR image (an image of an earlier copy stays when this one cannot be
// written: pass the previous copy's `qrImage` in `lastQrImage`).
void readNationalCfeCopy(const NationalCfeRun& run, const std::string& lastQrImage, NationalCfeCopy& copy,
                         PrintCancel& cancel);

// The four VAT amounts of the breakdown before the header discount.
struct VatBreakdown {
  Decimal exempt, minimum, basic, other;
};
// The header discount factor: the two header discounts in cascade.
Decimal headerDiscountFactor(const Decimal& dto1, const Decimal& dto2);

}  // namespace nax::printing
