// The credit note for what a supplier invoiced beyond the delivery note it
// covers: invoice and delivery lines compared product by product (a product
// told apart from its free lines, the no-solid product by whole unit
// value), each excess in quantity or unit value a line of an unconfirmed
// "NCRE" against the invoice, and the analysis of the comparison as blocks
// for its printout.
//
// The note stands whole or not at all: a branch without numbering (number
// 0), a header key already taken or any refused write rolls it back; the
// analysis still prints and the final message says no note was made.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::reconciliation {

using nax::Date;
using nax::DateTime;
using nax::Decimal;

inline constexpr const char* kAnalysisName = "Nota de Crédito contra FC contra REMI";
inline constexpr const char* kCreditNoteType = "NCRE";
// Rows of the comparison; an invoice key past them is not compared.
inline constexpr int kComparisonRows = 999;

// One printed block of the analysis, in printing order.
struct AnalysisBlock {
  enum class Kind { Notice, Headings, Row, QuantityAdjustment, PriceAdjustment };
  Kind kind = Kind::Row;
  int noteNumber = 0;                       // Notice
  Decimal product;                          // Row
  Decimal received, invoiced, difference;   // Row: quantities
  Decimal deliveryUnit, invoiceUnit, unitDifference;  // Row
  std::string description;                  // adjustments: the text printed
  Decimal price;                            // PriceAdjustment: the unit price printed
  Decimal discount;                         // PriceAdjustment: the two-digit line discount
  Decimal amount;                           // adjustments
};

struct CreditNoteAnalysis {
  // Page header.
  std::string companyName;
  std::string deliveryType, orderType, invoiceType;
  int deliveryNumber = 0, orderNumber = 0, invoiceNumber = 0;
  int supplier = 0;
  std::string supplierName;
  DateTime started;

  std::vector<AnalysisBlock> blocks;
  Decimal total;
  int noteNumber = 0;  // the number drawn, 0 when none
  bool noteMade = false;
  int linesWritten = 0, textsWritten = 0;
  // The final message: the total or "No se Encontraron Diferencias", and a
  // second sentence when a note was due and none could be made.
  std::string finalMessage;
};

// The comparison and the credit note, without the printout: reads, draws
// the number, writes the note and commits.
CreditNoteAnalysis compareInvoiceWithDelivery(const std::string& invoiceType, int invoiceNumber, int supplier,
                                              const std::string& deliveryType, int deliveryNumber);

// The key of a comparison row: the product right-aligned in 15, then for
// the no-solid product the whole part of the unit value right-aligned in
// 10, for any other "$" for a price above 0 and "B" for a free line.
std::string comparisonKey(const Decimal& product, const Decimal& unitValue, const Decimal& noSolidProduct);

// The product code in 15 characters: its digits right-aligned in 13, a
// blank after the seventh and the tenth position.
std::string formattedProductCode(const Decimal& product);

}  // namespace nax::purchases::reconciliation
