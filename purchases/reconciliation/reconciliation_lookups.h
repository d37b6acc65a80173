// The purchase-side lookups of the invoice-versus-delivery reconciliation:
// the purchase preferences' switches, a document's header discounts (its
// order's when it has one), a product's adjustment product and the balance
// of an order line between a delivery note and a debit note against it.
// They read only, take no lock and never commit; a value not found keeps
// what the caller passed.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::purchases::reconciliation {

using nax::Decimal;

// The switches of the purchase preferences (PREFCO row 0), as stored.
void PCLlaves(std::string& impac, std::string& soloR, std::string& fcSin, std::string& precN, std::string& mayor,
              std::string& costI, std::string& preVt, int& listM, Decimal& prodD);

// A document's header discounts and, when it names a purchase order
// ("ORDC..."), the order's type and number; an order number above 0 (found
// or brought) whose order exists gives the order's discounts instead.
void PcGetDtos(const std::string& type, int number, int supplier, Decimal& discount1, Decimal& discount2,
               std::string& orderType, int& orderNumber);

// The adjustment product of a product's subfamily (0 without a subfamily
// row); unchanged for a product that does not exist.
void PProdDif(const Decimal& product, Decimal& adjustmentProduct);

// What the delivery note received on one order line that the debit note
// does not take back: the delivery note's CEntrRemit less the magnitude of
// the debit note's (the order matching stores a take-back negative, so its
// magnitude is what is taken back). An order line that does not exist
// leaves the balance as passed. An Esc confirmed between records sets
// `cancelled` and leaves the balance as passed: a sum cut short says
// nothing of the line.
void PRemiChek(const std::string& orderType, int orderNumber, int orderLine, int supplier,
               const std::string& deliveryType, int deliveryNumber, const std::string& debitType, int debitNumber,
               Decimal& balance, bool& cancelled);

}  // namespace nax::purchases::reconciliation
