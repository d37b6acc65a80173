// The assignment of one document line to order lines: a receipt's or
// invoice's first in, first out over the named order and the open orders,
// a return's or credit's spread over what its affected document recorded;
// and the order a document names.
#include <algorithm>
#include <array>

#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/matching_steps.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

namespace {

// Quantities of one order line, totalled over its delivery records. PCaPedi3 raises received and
// invoiced as it places, so they stay current within a run; PCaPedi2 fills only those two and
// leaves expected unused.
struct Sums {
  Decimal expected, received, invoiced;
};

Sums deliverySums(const std::string& type, int number, int supplier, int line) {
  auto& q = db::Default().stmt("PCaPedi3:1",
                               "SELECT SUM(CEntrPrevi), SUM(CEntrRemit), SUM(CEntrFactu) FROM CENTRELE "
                               "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ?");
  Sums s;
  if (q.exec(type, number, supplier, line) == db::kOk) {
    s.expected = q.d(0);
    s.received = q.d(1);
    s.invoiced = q.d(2);
  }
  return s;
}

}  // namespace

// Works in three passes: gather order lines into slots 1 to kSlots - 1, spread the quantity over
// them in slot order, then park what found no room. Quantities are added to the slots and
// lineOf(1) tells whether an order line was gathered, so the table must arrive cleared. error is
// written only when a rest remains (3 for a receipt, 2 for an invoice) and otherwise keeps the
// caller's value.
void PCaPedi3(const std::string& type, int number, int supplier, int line, int namedOrder, AssignmentTable& table,
              const Date& date, const std::string& affectedType, int /*affectedNumber*/, int& error,
              std::vector<std::string>* deferred) {
  auto& conn = db::Default();
  const std::string fam = family(type);
  // The LEFT JOIN keeps a line whose product has no PRODUC row; its description is needed only for
  // the box text.
  auto& docLine = conn.stmt("PCaPedi3:2",
                            "SELECT L.Cod_prod, L.CDocuCanti, P.Des_prod, H.CDocuAfcTi FROM CDOCUL L "
                            "JOIN CDOCUM H ON H.CDocuTip = L.CDocuTip AND H.CDocuNro = L.CDocuNro "
                            "AND H.Nro_acreed = L.Nro_acreed LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
                            "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? AND L.CDocuNroLi = ?");
  Decimal product, quantity;
  std::string description, headerAffected;
  if (docLine.exec(type, number, supplier, line) == db::kOk) {
    product = docLine.d(0);
    quantity = docLine.d(1);
    description = docLine.s(2);
    headerAffected = docLine.s(3);
  }
  // The order kind comes from the document's own header when that names one; otherwise namedOrder
  // is looked up as plain ORDC.
  const std::string namedType = typeIs(headerAffected, "ORDC") ? headerAffected : "ORDC";

  int filled = 0;
  std::array<Sums, AssignmentTable::kSlots> sums{};
  // Takes the order line into the next slot unless it is done; true when
  // it stays.
  auto gather = [&](int orderNumber, const std::string& orderType, int orderLine) {
    // The last slot is kept free for quantity that finds no order line, so gathering stops one
    // short of the table.
    if (filled >= AssignmentTable::kSlots - 1) return false;
    const Sums s = deliverySums(orderType, orderNumber, supplier, orderLine);
    // A line drops out only when both sides are complete: with 10 expected, 10 received and 4
    // invoiced it stays, since an invoice can still use it.
    if (s.received >= s.expected && s.invoiced >= s.expected) return false;
    ++filled;
    table.orderOf(filled) = orderNumber;
    table.lineOf(filled) = orderLine;
    sums[filled - 1] = s;
    return true;
  };
  auto& orderLines = conn.stmt("PCaPedi3:3",
                               "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                               "AND Cod_prod = ? ORDER BY CDocuNroLi");
  // Set only when a single named line can take the whole quantity. Two named lines with room for 5
  // each do not cover 8, so open orders are gathered as well; they come in behind the named lines,
  // which are still filled first.
  bool covered = false;
  if (namedOrder > 0) {
    for (int rc = orderLines.exec(namedType, namedOrder, supplier, product); rc == db::kOk; rc = orderLines.next()) {
      if (!gather(namedOrder, namedType, orderLines.num(0))) continue;
      const Sums& s = sums[filled - 1];
      if ((fam == "RE" && quantity <= s.expected - s.received) || (fam == "FC" && quantity <= s.expected - s.invoiced))
        covered = true;
    }
  }
  if (!covered) {
    // The oldest issue date comes first, which gives the first in, first out order. The named
    // order's number is left out because its lines have already been gathered above.
    auto& open = conn.stmt("PCaPedi3:4",
                           "SELECT CDocuTip, CDocuNro FROM CDOCUM WHERE Nro_acreed = ? AND CDocuTip >= ? "
                           "AND CDocuTip <= ? AND CDocuNro <> ? AND CDocuStatu IN (0, 1) AND CDocuFchEm <= ? "
                           "ORDER BY CDocuFchEm, CDocuNro, CDocuTip");
    std::vector<std::pair<std::string, int>> orders;
    for (int rc = open.exec(supplier, "ORDC", "ORDCZZ", namedOrder, date); rc == db::kOk; rc = open.next())
      orders.emplace_back(open.s(0), open.num(1));
    for (const auto& [orderType, orderNumber] : orders)
      for (int rc = orderLines.exec(orderType, orderNumber, supplier, product); rc == db::kOk; rc = orderLines.next())
        gather(orderNumber, orderType, orderLines.num(0));
  }

  // A receipt places only a received quantity. An invoice places both, except against a REMI
  // document, where the zero rest turns receiptStep into a no-op and only invoicing is placed.
  Decimal receivedRest = quantity, invoicedRest;
  if (fam == "FC") {
    invoicedRest = quantity;
    if (typeIs(affectedType, "REMI")) receivedRest = Decimal(0);
  }
  for (int n = 1; n <= filled; ++n) {
    Sums& s = sums[n - 1];
    // Table, running sums and rest move together; the room worked out by a later step relies on
    // all three agreeing.
    auto placeReceived = [&](const Decimal& q) {
      table.receivedOf(n) += q;
      s.received += q;
      receivedRest -= q;
    };
    auto placeInvoiced = [&](const Decimal& q) {
      table.invoicedOf(n) += q;
      s.invoiced += q;
      invoicedRest -= q;
    };
    auto receiptStep = [&] {
      const Decimal room = s.expected - s.received;
      if (receivedRest > Decimal(0) && room > Decimal(0)) placeReceived(std::min(receivedRest, room));
    };
    if (fam == "RE") {
      receiptStep();
    } else if (fam == "FC") {
      // With 10 expected, 6 received, 2 invoiced and 5 to invoice, the room is 8: all 5 are
      // invoiced here, then receiptStep receives 4, the room left on that side, and 1 stays to be
      // received on later slots.
      const Decimal room = s.expected - s.invoiced;
      if (invoicedRest > Decimal(0) && room > Decimal(0)) {
        if (room >= invoicedRest) {
          placeInvoiced(invoicedRest);
          receiptStep();
        } else if (s.received > s.invoiced) {
          // When the line can't take the whole rest, goods received but not yet invoiced set the
          // amount: received 6 and invoiced 2 give 4, no receipt is placed, and the remainder
          // moves on to the next slot.
          placeInvoiced(std::min(s.received - s.invoiced, invoicedRest));
        } else {
          placeInvoiced(room);
          receiptStep();
        }
      }
    }
  }
  // Given a deferred list, the text waits there for the caller to show; without one the box opens
  // at once, so a caller holding row locks should pass the list.
  auto tell = [&](const std::string& what) {
    const std::string text = "No se encontró ORDC para " + what + trimBlanks(description);
    if (deferred)
      deferred->push_back(text);
    else
      messages().exclaim(text);
  };
  // The surplus goes on the first order line even beyond what it expected: a receipt of 12 against
  // one line with room for 10 ends as 12 in slot 1. Without an order line it goes to the last
  // slot.
  if (fam == "RE" && receivedRest > Decimal(0)) {
    tell("Remitir ");
    if (table.lineOf(1) > 0)
      table.receivedOf(1) += receivedRest;
    else
      table.receivedOf(AssignmentTable::kSlots) += receivedRest;
    error = 3;
  } else if (fam == "FC" && invoicedRest > Decimal(0)) {
    // The box appears only if an order was named, but error becomes 2 either way.
    if (namedOrder > 0) tell("Facturar ");
    if (table.lineOf(1) > 0) {
      table.receivedOf(1) += invoicedRest;
      table.invoicedOf(1) += invoicedRest;
    } else {
      table.receivedOf(AssignmentTable::kSlots) += invoicedRest;
    }
    error = 2;
  }
}

// Gives back quantities by writing negative amounts into the slots, limited to what the affected
// document recorded on each order line. Only records of the same product count.
void PCaPedi2(const std::string& type, int number, int supplier, int line, int /*namedOrder*/,
              AssignmentTable& table, const Date& /*date*/, const std::string& affectedType, int affectedNumber) {
  auto& conn = db::Default();
  auto& docLine = conn.stmt("PCaPedi2:1",
                            "SELECT Cod_prod, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ? AND CDocuNroLi = ?");
  Decimal product, quantity;
  if (docLine.exec(type, number, supplier, line) == db::kOk) {
    product = docLine.d(0);
    quantity = docLine.d(1);
  }
  // The affected document's records in their key order: the oldest order
  // line gives back first.
  auto& records = conn.stmt("PCaPedi2:2",
                            "SELECT E.CDocuNro, E.CDocuNroLi, E.CEntrRemit, E.CEntrFactu FROM CENTRELE E "
                            "JOIN CDOCUL L ON L.CDocuTip = E.CDocuTip AND L.CDocuNro = E.CDocuNro "
                            "AND L.Nro_acreed = E.Nro_acreed AND L.CDocuNroLi = E.CDocuNroLi "
                            "WHERE E.CEntrAsoTi = ? AND E.CEntrAsoNr = ? AND E.Nro_acreed = ? AND L.Cod_prod = ? "
                            "ORDER BY E.CDocuTip, E.CDocuNro, E.CDocuNroLi, E.CEntrFecha, E.CEntrAsoLi");
  int filled = 0;
  std::array<Sums, AssignmentTable::kSlots> sums{};
  for (int rc = records.exec(affectedType, affectedNumber, supplier, product); rc == db::kOk; rc = records.next()) {
    const int orderNumber = records.num(0), orderLine = records.num(1);
    int slot = 0;
    // Several records of one order line share a slot, so their quantities are summed before
    // anything is given back.
    for (int n = 1; n <= filled && slot == 0; ++n)
      if (table.orderOf(n) == orderNumber && table.lineOf(n) == orderLine) slot = n;
    if (slot == 0) {
      if (filled >= AssignmentTable::kSlots - 1) continue;
      slot = ++filled;
      table.orderOf(slot) = orderNumber;
      table.lineOf(slot) = orderLine;
    }
    sums[slot - 1].received += records.d(2);
    sums[slot - 1].invoiced += records.d(3);
  }
  Decimal receivedRest = quantity;
  // Only the NC family gives back invoiced quantity; other types give back received quantity
  // alone.
  Decimal invoicedRest = family(type) == "NC" ? quantity : Decimal(0);
  // Both rests run down separately. Returning 8 against lines that recorded 6 and 4 received gives
  // -6 and -2.
  for (int n = 1; n <= filled; ++n) {
    const Sums& s = sums[n - 1];
    if (receivedRest > Decimal(0) && s.received > Decimal(0)) {
      const Decimal q = std::min(receivedRest, s.received);
      table.receivedOf(n) = -q;
      receivedRest -= q;
    }
    if (invoicedRest > Decimal(0) && s.invoiced > Decimal(0)) {
      const Decimal q = std::min(invoicedRest, s.invoiced);
      table.invoicedOf(n) = -q;
      invoicedRest -= q;
    }
  }
  if (filled == 0) table.receivedOf(AssignmentTable::kSlots) = quantity;
}

namespace matching {

// Follows the affected-document references in place: a REMI whose header names an ORDC is resolved
// in one step. A header not found leaves the pair unchanged, so the result may still be another
// type and the caller has to test it.
void namedOrderOf(std::string& walkedType, int& walkedNumber, int supplier) {
  if (walkedNumber == 0) return;
  auto& q = db::Default().stmt("PCaPedid:1",
                               "SELECT CDocuAfcTi, CDocuAfcNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                               "AND Nro_acreed = ?");
  for (int step = 0; step < 3 && !typeIs(walkedType, "ORDC"); ++step) {
    if (q.exec(walkedType, walkedNumber, supplier) == db::kOk) {
      walkedType = q.s(0);
      walkedNumber = q.num(1);
    }
  }
}

}  // namespace matching

}  // namespace nax::purchases::confirm
