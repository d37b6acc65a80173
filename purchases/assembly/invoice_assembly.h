// An unconfirmed purchase invoice FCRE of a supplier, assembled from the
// lines of its confirmed delivery notes that still have a quantity to
// invoice, under the supplier's own invoice number.
//
// The line list has 13 columns: product, description, pending quantity,
// price, quantity to invoice (0 when built), delivery-note line, depot, VAT
// code, VAT rate, bonus, discount, delivery-note type and number. Columns
// 5, 6, 12 and 13 of one row name together what goes onto the invoice.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::purchases::assembly {

using nax::Date;
using nax::Decimal;

inline constexpr int kListColumns = 13;
inline constexpr const char* kInvoiceType = "FCRE";
inline constexpr const char* kNumberTakenText = "Número de Factura ya Utilizado en este Proveedor";

// The expected, received and invoiced totals of the delivery records filed
// under one line of a purchase document, whatever their mark. Reads only.
void PCSumEnt(const std::string& type, int number, int supplier, int line, Decimal& expected, Decimal& received,
              Decimal& invoiced);

// The quantity still to invoice of a delivery-note line: for a line that
// fulfils an order line, what all the order line's records received less
// what they invoiced; otherwise the line's own quantity.
Decimal pendingQuantity(const Decimal& quantity, const std::string& orderType, int orderNumber, int supplier,
                        int orderLine);

// Assembles the invoice from a confirmed delivery note: the chooser, the
// number prompt, lines, header, totals, counters, stamp and due dates, the
// message, then the invoice panel. The due dates are committed before the
// panel opens; a number taken in the meantime writes nothing.
void PArmaFCRE(const std::string& type, int number, int supplier);

// Appends the lines of a delivery note of the supplier that have a quantity
// to invoice, by the assembly's rule, naming the note in columns 12 and 13.
// A note already in the list is refused with a box and nothing changes.
void parmafcre2(const std::string& type, int number, int& supplier, array& list, int& rows);

// One confirmed delivery note offered by the chooser.
struct DeliveryNote {
  int number = 0;
  Date date;
  Decimal total;
};
// The supplier's confirmed notes of the type issued since `from`, newest
// first.
std::vector<DeliveryNote> confirmedDeliveryNotes(const std::string& type, int supplier, const Date& from);

// Why the key is no confirmed delivery note to assemble from, as the
// refusal's ending: "no existe" (no header), "no es un Remito" (a type not
// beginning "RE"), "no es un Remito Confirmado" (one not confirmed yet);
// "" for a confirmed delivery note.
std::string deliveryNoteRefusal(const std::string& type, int number, int supplier);

// The header comment of an invoice assembled from that delivery note.
std::string assemblyComment(const std::string& type, int number);

}  // namespace nax::purchases::assembly
