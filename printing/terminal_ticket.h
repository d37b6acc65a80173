// What the roll ticket of a terminal sale shows, computed without drawing:
// the issuer and identification, the buyer, the printed lines, the totals,
// the addenda, the credit block of a credit sale, the financing plans and
// the fiscal footer. A sale billed with a signed CFE prints what the CFE
// says: its items, amount to pay, VAT, digest, signing date and
// authorisation. PkImprTicket only places it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printing/national_cfe.h"

namespace nax::printing {

struct TicketLine {
  std::string code, description, amount;
  bool twoRows = false;  // a quantity other than 1: quantity, unit and unit price below
  std::string detail;
};

struct TicketPlan {
  std::string plan, instalments, amount;
};

// The sums the ticket prints, unrounded.
struct TicketTotals {
  Decimal payable, cash, down, rounding, surcharges, capital, discounts, basicVat, minimumVat;
  Decimal net, law, subtotal, financing, credit, qrAmount;
  // The total (MntTotal) of a signed CFE whose total is not its amount to
  // pay, or that bills something apart (its non-billable items): both
  // totals print, the rounding between them. Nothing: one total.
  std::optional<Decimal> cfeTotal;
};

struct TerminalTicket {
  bool saleFound = false;
  std::string saleMode = std::string(10, ' ');  // "CREDITO" or "CONTADO" once the sale is read
  // issuer and identification
  std::string issuerName, issuerRut, issuerAddress, issuerPlace, issuerPhone, resolution;
  std::string typeDescription, series, number, date, currencyDgi, symbol;
  // buyer
  bool rutBuyer = false;
  std::string cedula, buyerName, buyerAddress;
  std::vector<TicketLine> lines;
  TicketTotals totals;
  // addenda
  std::string comment, seriesText, numberText, cashierCode, cashierName, session, transaction, saleTime;
  std::string account, checkDigit, holderName, holderId;
  int accountNumber = 0;  // the sale's account as read
  std::vector<TicketPlan> plans;
  // fiscal footer: the QR and the security code only of a sale with its
  // digest, the CAE with its range and expiry only when one was found
  // (empty texts otherwise: nothing printed in their place)
  std::string qrText, qrImage, securityCode, caeNro, caeSeries, range;
  std::string expiry;  // the CAE's expiry as dd/mm/yyyy
  int qrModules = 0;   // the QR symbol's side in modules
  std::string verify;  // "Puede verificar comprobante en ..."
  bool cancelled = false;
  // what the reads gave
  cfe::model::CaeData cae;
  Date saleDate;
  Decimal basicRate, minimumRate;
  std::string digest;
};

// The parts both tickets share: the CAE data, the type, the sale with its
// cashier, the currency, the VAT rates, the issuer and the buyer with the
// addenda data; the footer's security code, CAE number and range.
void readTicketHeader(const std::string& kventip, int kvennro, TerminalTicket& t, PrintCancel& cancel);

// The numeric value of a typed identity or tax number; 0 when it is not a
// number.
Decimal cedulaValue(const std::string& kvenCedula);

// Whether the account is one of the shared accounts whose number the
// current ticket prints as 0 (the preview prints every account as read).
bool sharedAccount(int account);

// The older ticket, shown in the preview: every printable line priced from
// its own columns (surcharge included), the totals and one financing row
// per payment profile met, in the order first met. `saleFound` false: no
// sale stands under the key, and nothing more is read of it.
struct TicketPreview {
  TerminalTicket ticket;  // header, buyer, addenda and footer; its plan rows hold the financing rows
  Decimal total, subtotal, bonuses, discounts, surcharges, basicVat, minimumVat;
  std::vector<std::string> planNames;  // PlazDesc of each financing row
};
void readTicketPreview(const std::string& kventip, int kvennro, TicketPreview& p, PrintCancel& cancel);

// The ticket of a sale. When the sales document under the sale's key holds
// its signed CFE, the lines are the CFE's items (its non-billable ones the
// "Redondeo"), the amount to pay and the VAT per rate its MntPagar,
// MntIVATasaBasica and MntIVATasaMin, beside the amount to pay its MntTotal
// when the two differ, the QR's amount the CFE's, and the security code,
// the QR's digest and date and the CAE with its range and expiry the
// signature's and the CFE's CAEData; the sale's own lines give the down
// payment, discounts, surcharges and credit. Otherwise the ticket prints the
// sale's own values, and of the fiscal footer only what the sale has: the
// QR and security code of its digest, the CAE its range lookup found.
// `saleFound` false: no sale stands under the key, and nothing is to be
// printed of it.
void readTerminalTicket(const std::string& kventip, int kvennro, const std::string& seriesText,
                        const std::string& numberText, TerminalTicket& t, PrintCancel& cancel);

}  // namespace nax::printing
