// The invoiced quantity of an order line, the assignment of a document line
// to order lines and the matching with the delivery control report.
#include "purchases/confirm/order_matching.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/account_currency.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/multi_row.h"
#include "prices/dated_prices.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/purchase_conventions.h"
#include "stock/movement_writer.h"

namespace nax::purchases::confirm {

namespace {

// The invoiced quantities of some lines of one document (an order adds
// them, another document stores them), and an order's status from all its
// lines then: the header under its lock once, one write per line, one
// reading of the order's lines and one status write. Commits nothing.
int invoiceLines(const std::string& type, int number, int supplier,
                 const std::vector<std::pair<int, Decimal>>& quantities) {
  // Works inside the caller's transaction. On failure it rolls back everything pending on the
  // connection, including what the caller wrote before, so a caller that gets a code other than
  // kOk must stop and not go on writing.
  auto& conn = db::Default();
  auto fail = [&](int rc) {
    conn.rollback();
    return rc;
  };
  // The header is locked before the lines are changed. Two documents that invoice the same order
  // therefore queue here, and the second counts its covered lines with the first one's quantities
  // already in them.
  auto& header = conn.stmt("PCantFact:1",
                           "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                           "AND CDocuStatu >= 0 FOR UPDATE");
  if (const int rc = header.exec(type, number, supplier); rc != db::kOk) {
    header.close();
    // A lock not granted is no order below status 0.
    return rc == db::kNoMoreRows ? db::kOk : fail(rc);
  }
  // This status is written back unchanged unless the order's lines below give a new one, so a
  // document that is no order keeps the status it had.
  int status = header.num(0);
  header.close();
  const bool order = family(type) == "OR";
  // Only the named lines change: the others are counted as they stand, in
  // one reading of the order's lines. The named lines are written in
  // one statement for up to db::kRowsPerStatement of them.
  for (std::size_t from = 0; from < quantities.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, quantities.size() - from);
    // An order adds to what earlier documents invoiced, and COALESCE makes a null quantity start
    // from 0. Another document has its quantity replaced. A line number must stand in `quantities`
    // once: CASE stops at its first matching WHEN, so a second entry for the same line would be
    // lost.
    const std::string cases = db::repeated(order ? "WHEN ? THEN COALESCE(CDocuCantF, 0) + ?" : "WHEN ? THEN ?", n, " ");
    // The number of placeholders depends on n, so n is part of the statement's name. Without it, a
    // batch of another size would ask for a different text under the same name.
    auto& change = conn.stmt(std::string(order ? "PCantFact:2/" : "PCantFact:3/") + std::to_string(n),
                             "UPDATE CDOCUL SET CDocuCantF = CASE CDocuNroLi " + cases +
                                 " ELSE CDocuCantF END WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                                 "AND CDocuNroLi IN (" + db::repeated("?", n, ", ") + ")");
    // The values follow the placeholders from left to right: a line number and quantity for each
    // WHEN, the three key values, then the line numbers again for the IN list. Two lines make 2 *
    // 3 + 3 = 9 values.
    std::vector<db::Value> values;
    values.reserve(n * 3 + 3);
    for (std::size_t i = from; i < from + n; ++i) {
      values.push_back(db::toValue(quantities[i].first));
      values.push_back(db::toValue(quantities[i].second));
    }
    values.push_back(db::toValue(type));
    values.push_back(db::toValue(number));
    values.push_back(db::toValue(supplier));
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(quantities[i].first));
    if (const int rc = change.execValues(values); rc != db::kOk) return fail(rc);
  }
  // A line is covered once its invoiced quantity reaches the ordered one. With three lines of 10
  // invoiced at 10, 12 and 4, two are covered and the order becomes partly pending; when the third
  // reaches 10 it is settled. With none covered the status read under the lock stays.
  if (order) {
    auto& lines = conn.stmt("PCantFact:4",
                            "SELECT CDocuCantF, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? "
                            "AND Nro_acreed = ?");
    int count = 0, covered = 0;
    for (int rc = lines.exec(type, number, supplier); rc == db::kOk; rc = lines.next()) {
      ++count;
      if (lines.d(0) >= lines.d(1)) ++covered;
    }
    if (covered == count)
      status = kSettled;
    else if (covered > 0)
      status = kPartlyPending;
  }
  auto& store = conn.stmt("PCantFact:5",
                          "UPDATE CDOCUM SET CDocuStatu = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (const int rc = store.exec(status, type, number, supplier); rc != db::kOk) return fail(rc);
  return db::kOk;
}

}  // namespace

// The one-line form, used by PCaPedid for each assignment. For an order the quantity is a
// difference to add, so a credit passes a negative one. The status is recomputed on every call,
// and a failure has already rolled back the transaction when this returns.
int PCantFact(const std::string& type, int number, int supplier, int line, const Decimal& quantity) {
  return invoiceLines(type, number, supplier, {{line, quantity}});
}

namespace {

// Totals of an order line's delivery records. PCaPedi3 raises received and invoiced while it
// places quantities, so they then include what the current line has taken. PCaPedi2 fills those
// two alone and leaves expected at zero.
struct Sums {
  Decimal expected, received, invoiced;
};

// Adds up the CENTRELE records of one order line. The records that the matching inserts carry 0 in
// CEntrPrevi, so they raise received and invoiced but never expected, and the room left shrinks
// with each document.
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

// Spreads one receipt or invoice line over the supplier's order lines, the named order first and
// then the open ones from the oldest. Order lines take slots from 1 up, and the last slot is kept
// for a quantity without an order. The table must come in empty because quantities are added to
// it. error becomes 3 for a receipt or 2 for an invoice that the orders do not cover, and is
// otherwise left as the caller set it.
void PCaPedi3(const std::string& type, int number, int supplier, int line, int namedOrder, AssignmentTable& table,
              const Date& date, const std::string& affectedType, int /*affectedNumber*/, int& error,
              std::vector<std::string>* deferred) {
  auto& conn = db::Default();
  const std::string fam = family(type);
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
  // The header may name a receipt and not an order. The order number then comes from following the
  // affected documents, and plain ORDC is taken as its type.
  const std::string namedType = typeIs(headerAffected, "ORDC") ? headerAffected : "ORDC";

  int filled = 0;
  std::array<Sums, AssignmentTable::kSlots> sums{};
  // Takes the order line into the next slot unless it is done; true when
  // it stays.
  auto gather = [&](int orderNumber, const std::string& orderType, int orderLine) {
    // Stops one short of kSlots so that the last slot stays free for the uncovered rest. Order
    // lines found after that are passed over.
    if (filled >= AssignmentTable::kSlots - 1) return false;
    const Sums s = deliverySums(orderType, orderNumber, supplier, orderLine);
    // An order line is done when both sides have reached the expected quantity. Expected 10,
    // received 10 and invoiced 4 stays in, because an invoice can still use it.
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
  bool covered = false;
  // The named order is gathered first and so gets the lowest slots, which are filled first below.
  // If one of its lines has room for the whole quantity, no other order is read: 5 to receive
  // against expected 8 and received 2 leaves room for 6 and sets covered.
  if (namedOrder > 0) {
    for (int rc = orderLines.exec(namedType, namedOrder, supplier, product); rc == db::kOk; rc = orderLines.next()) {
      if (!gather(namedOrder, namedType, orderLines.num(0))) continue;
      const Sums& s = sums[filled - 1];
      if ((fam == "RE" && quantity <= s.expected - s.received) || (fam == "FC" && quantity <= s.expected - s.invoiced))
        covered = true;
    }
  }
  if (!covered) {
    // Other orders qualify with status 0 or 1 and an issue date no later than the document's. The
    // named number is excluded because its lines already have slots. Sorting by date lets the
    // oldest order be filled first.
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

  // A receipt places a received quantity alone. An invoice places both, unless it is made against
  // a REMI document: the goods came in with that document, so its received quantity starts at 0.
  Decimal receivedRest = quantity, invoicedRest;
  if (fam == "FC") {
    invoicedRest = quantity;
    if (typeIs(affectedType, "REMI")) receivedRest = Decimal(0);
  }
  for (int n = 1; n <= filled; ++n) {
    Sums& s = sums[n - 1];
    // The rest has to be reduced last in both of these helpers. q is a reference and may be the
    // rest itself, as when placeInvoiced is called with invoicedRest; reducing it first would make
    // q zero before the table and the sums had taken it.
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
      // First case: the line can hold all that is left and takes it, together with what it can
      // still receive.
      const Decimal room = s.expected - s.invoiced;
      if (invoicedRest > Decimal(0) && room > Decimal(0)) {
        if (room >= invoicedRest) {
          placeInvoiced(invoicedRest);
          // Second case: the line is too small for the rest but has goods received and not yet
          // invoiced, so it takes just those and no new receipt. With expected 10, received 6,
          // invoiced 2 and 9 to place, the room is 8; it takes 4 and passes 5 on to the next slot.
          receiptStep();
        } else if (s.received > s.invoiced) {
          placeInvoiced(std::min(s.received - s.invoiced, invoicedRest));
        } else {
          // Third case: nothing received is waiting for an invoice, so the line is filled up. With
          // expected 10, nothing received or invoiced and 15 to place, it takes 10 on both sides
          // and leaves 5.
          placeInvoiced(room);
          receiptStep();
        }
      }
    }
  }
  // With a list given, the text is kept for the caller to show later; with a null pointer it is
  // shown at once.
  auto tell = [&](const std::string& what) {
    const std::string text = "No se encontró ORDC para " + what + trimBlanks(description);
    if (deferred)
      deferred->push_back(text);
    else
      messages().exclaim(text);
  };
  // What no order line had room for is still booked. It goes on the first slot, beyond its
  // expected quantity, or on the last slot when no order line was found. A receipt of 12 with one
  // line that has room for 10 ends with 12 in slot 1 and error 3.
  if (fam == "RE" && receivedRest > Decimal(0)) {
    tell("Remitir ");
    if (table.lineOf(1) > 0)
      table.receivedOf(1) += receivedRest;
    else
      table.receivedOf(AssignmentTable::kSlots) += receivedRest;
    error = 3;
  } else if (fam == "FC" && invoicedRest > Decimal(0)) {
    // An invoice that names no order is not reported here, though error is still set.
    if (namedOrder > 0) tell("Facturar ");
    if (table.lineOf(1) > 0) {
      // The rest goes to both sides of the first slot. In the example of 15 against 10, slot 1
      // ends at 15 received and 15 invoiced. For an invoice against a receipt, PCaPedid drops the
      // received part afterwards.
      table.receivedOf(1) += invoicedRest;
      table.invoicedOf(1) += invoicedRest;
    } else {
      // The last slot keeps its rest on the received side alone, since that is where PCaPedid
      // looks for a quantity to move in stock without an order.
      table.receivedOf(AssignmentTable::kSlots) += invoicedRest;
    }
    error = 2;
  }
}

// The counterpart of PCaPedi3 for documents that give back. It does not look for open orders: it
// takes the delivery records that the affected document left for the same product and fills the
// table with negative quantities, so that adding them later undoes part of those records.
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
  // An order line can have several records from the affected document, for instance on different
  // dates. They are summed into one slot, found again by order number and line, so that the limits
  // below apply to the line's total.
  int filled = 0;
  std::array<Sums, AssignmentTable::kSlots> sums{};
  for (int rc = records.exec(affectedType, affectedNumber, supplier, product); rc == db::kOk; rc = records.next()) {
    const int orderNumber = records.num(0), orderLine = records.num(1);
    int slot = 0;
    for (int n = 1; n <= filled && slot == 0; ++n)
      if (table.orderOf(n) == orderNumber && table.lineOf(n) == orderLine) slot = n;
    if (slot == 0) {
      // The last slot is again left out. The loop goes on when the others are full, so that a
      // further record of an order line that already has a slot is still added.
      if (filled >= AssignmentTable::kSlots - 1) continue;
      slot = ++filled;
      table.orderOf(slot) = orderNumber;
      table.lineOf(slot) = orderLine;
    }
    sums[slot - 1].received += records.d(2);
    sums[slot - 1].invoiced += records.d(3);
  }
  // Both sides start from the full quantity for the NC family; for the others nothing is taken off
  // the invoiced side.
  Decimal receivedRest = quantity;
  Decimal invoicedRest = family(type) == "NC" ? quantity : Decimal(0);
  for (int n = 1; n <= filled; ++n) {
    const Sums& s = sums[n - 1];
    // A slot gives back at most what it had. A return of 7 over slots with 5 and 4 received writes
    // -5 in the first and -2 in the second. The two sides run down separately, so a slot can give
    // back on one and not on the other.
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
  // When the affected document left no record for the product, the whole quantity goes to the last
  // slot. It is positive here, unlike the other slots, and PCaPedid turns its sign.
  if (filled == 0) table.receivedOf(AssignmentTable::kSlots) = quantity;
}

namespace {

// The named order: the affected document, followed for at most three
// further headers until a type beginning "ORDC".
void namedOrderOf(std::string& walkedType, int& walkedNumber, int supplier) {
  if (walkedNumber == 0) return;
  auto& q = db::Default().stmt("PCaPedid:1",
                               "SELECT CDocuAfcTi, CDocuAfcNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                               "AND Nro_acreed = ?");
  // The type and number are replaced in place, so a caller that still needs the affected document
  // must keep a copy. An invoice on a REMI that was made for an ORDC takes one step. A header that
  // is not found leaves both as they were.
  for (int step = 0; step < 3 && !typeIs(walkedType, "ORDC"); ++step) {
    if (q.exec(walkedType, walkedNumber, supplier) == db::kOk) {
      walkedType = q.s(0);
      walkedNumber = q.num(1);
    }
  }
}

// With "S" each line keeps its own depot; with any other value the header's depot replaces it. A
// missing preferences row counts as "N".
std::string depotRule() {
  auto& q = db::Default().stmt("PCaPedid:2", "SELECT CPrefDepoA FROM PREFCO WHERE CPrefCod = 0");
  return q.exec() == db::kOk ? q.s(0) : "N";
}

}  // namespace

// Matches a whole document line by line. Each line is locked, assigned through PCaPedi2 or
// PCaPedi3, written to the delivery records and the orders, posted to stock and stored before the
// next one starts. stockFlag is read and changed: "S" lets stock move, and the caller sees the "N"
// that some folders set. A result of kOk leaves all the writes pending for the caller to commit.
int PCaPedid(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag) {
  auto& conn = db::Default();
  // A lock not granted or a write refused stops the matching with nothing
  // of it pending; the layer has told the person.
  auto fail = [&](int rc) {
    conn.rollback();
    messages().status("");
    return rc;
  };
  const std::string rule = depotRule();
  ok = 0;
  std::string criterion;
  common::PGetCrit(criterion);
  const std::string fam = family(type);

  // This header does more than feed the report: the issue date, currency, depot, sector and
  // affected document used in the matching are read from it too, so it is filled even when no
  // report is made.
  DeliveryReportHeader h;
  h.type = type;
  h.number = number;
  h.supplier = supplier;
  Decimal discount1, discount2;
  auto& header = conn.stmt(
      "PCaPedid:3",
      "SELECT H.CDocuFchEm, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuMoned, H.CDocuDepos, H.CDocuDto1, H.CDocuDto2, "
      "H.Cod_sector, H.Cod_seccio, H.CarpTipo, H.CarpNro, H.SucuCod, S.SucuNom, A.Nom_acreed FROM CDOCUM H "
      "JOIN ACREED A ON A.Nro_acreed = H.Nro_acreed LEFT JOIN SUCU S ON S.SucuCod = H.SucuCod "
      "WHERE H.CDocuTip = ? AND H.CDocuNro = ? AND H.Nro_acreed = ?");
  if (header.exec(type, number, supplier) == db::kOk) {
    h.issueDate = header.date(0);
    h.affectedType = header.s(1);
    h.affectedNumber = header.num(2);
    h.currency = header.num(3);
    h.depot = header.num(4);
    discount1 = header.d(5);
    discount2 = header.d(6);
    h.sector = header.num(7);
    h.section = header.num(8);
    h.folderType = header.s(9);
    h.folderNumber = header.num(10);
    h.branch = header.num(11);
    h.branchName = header.s(12);
    h.supplierName = header.s(13);
  }
  const Decimal headerFactor = discountFactor(discount1, discount2);
  // The walk works on copies, because the affected document itself is still needed for the receipt
  // test below and for each line's assignment.
  std::string walkedType = h.affectedType;
  int namedOrder = h.affectedNumber;
  namedOrderOf(walkedType, namedOrder, supplier);
  // The receipt has already brought the goods in. Such an invoice writes its invoiced quantities
  // but records nothing as received and moves no stock.
  h.invoiceAgainstReceipt = fam == "FC" && typeIs(h.affectedType, "REMI");
  const bool noStock = h.invoiceAgainstReceipt;

  // A report that cannot open leaves the run without its trace; the
  // matching itself goes on.
  std::unique_ptr<DeliveryControlReport> report;
  if (auto& make = confirmationReportLinks().deliveryControl; make) {
    report = make();
    if (report && !report->open(h)) report.reset();
  }

  auto& count = conn.stmt("PCaPedid:4",
                          "SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  const int lineCount = count.exec(type, number, supplier) == db::kOk ? count.num(0) : 0;
  auto& lines = conn.stmt("PCaPedid:5",
                          "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                          "ORDER BY CDocuNroLi");
  // The line numbers are collected before any work starts, and each line is then read again under
  // its own lock. A line added in between is not matched.
  std::vector<int> lineNumbers;
  for (int rc = lines.exec(type, number, supplier); rc == db::kOk; rc = lines.next()) lineNumbers.push_back(lines.num(0));

  auto& lock = conn.stmt("PCaPedid:6",
                         "SELECT Cod_prod, Cod_deposi, CDocuCanti, CDocuBoniL, CDocuDescL, CPrecio, CDocuNetoL, "
                         "CDocuCantB, CLogCantid, CLogCriter, CLogCosMN, CLogCosMO, CLogCosUS FROM CDOCUL "
                         "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? FOR UPDATE");
  auto& supplierRow = conn.stmt("PCaPedid:7",
                                "SELECT ProvApLst, ProvLst1, ProvLst2 FROM ACREED WHERE Nro_acreed = ?");
  auto& productRow = conn.stmt("PCaPedid:8", "SELECT Cod_famili, SFamCod, Des_prod FROM PRODUC WHERE Cod_prod = ?");
  auto& sectorRule = conn.stmt("PCaPedid:9",
                               "SELECT SecIStkAut FROM SECIMP WHERE Cod_sector = ? AND Cod_famili = ? AND SFamCod = ?");
  auto& insert = conn.stmt("PCaPedid:10",
                           "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, "
                           "CEntrAsoNr, CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, "
                           "CEntrStatu) VALUES ('ORDC', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, '')");
  auto& add = conn.stmt("PCaPedid:11",
                        "UPDATE CENTRELE SET CEntrFactu = CEntrFactu + ?, CEntrRemit = CEntrRemit + ? "
                        "WHERE CDocuTip = 'ORDC' AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? "
                        "AND CEntrFecha = ? AND CEntrAsoTi = ? AND CEntrAsoNr = ? AND CEntrAsoLi = 0");
  auto& store = conn.stmt("PCaPedid:12",
                          "UPDATE CDOCUL SET Cod_deposi = ?, CDocuNetoL = ?, CLogCantid = ?, CLogCriter = ?, "
                          "CLogCosMN = ?, CLogCosMO = ?, CLogCosUS = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                          "AND Nro_acreed = ? AND CDocuNroLi = ?");

  // Messages about quantities without an order wait here until all lines are through and the
  // report is closed. If the run fails on the way they are not shown.
  std::vector<std::string> deferred;
  int running = 0;
  for (const int lineNumber : lineNumbers) {
    if (const int rc = lock.exec(type, number, supplier, lineNumber); rc != db::kOk) {
      lock.close();
      if (rc != db::kNoMoreRows) return fail(rc);
      continue;  // deleted meanwhile
    }
    Decimal product = lock.d(0);
    int depot = lock.num(1);
    const Decimal quantity = lock.d(2), bonus = lock.d(3), discount = lock.d(4), price = lock.d(5);
    Decimal net = lock.d(6);
    const int packagesRead = lock.num(7);
    Decimal posted = lock.d(8);
    std::string postedCriterion = lock.s(9);
    Decimal costMN = lock.d(10), costMO = lock.d(11), costUS = lock.d(12);

    std::string listsRule;
    int list1 = 0, list2 = 0;
    if (supplierRow.exec(supplier) == db::kOk) {
      listsRule = supplierRow.s(0);
      list1 = supplierRow.num(1);
      list2 = supplierRow.num(2);
    }
    int familyCode = 0, subfamily = 0;
    std::string description;
    if (productRow.exec(product) == db::kOk) {
      familyCode = productRow.num(0);
      subfamily = productRow.num(1);
      description = productRow.s(2);
    }
    // The goods go straight on to the sector when the header names one and its rule for this
    // product's family and subfamily is "S". No rule found means no issue.
    const bool sectorIssue = h.sector > 0 && sectorRule.exec(h.sector, familyCode, subfamily) == db::kOk &&
                             sectorRule.s(0) == "S";
    // A new table for each line, since the assignment adds to what is in it.
    AssignmentTable table;
    Decimal stockQuantity;
    if (rule != "S") depot = h.depot;

    ++running;
    messages().status("Procesando Comprobante " + common::fixedWidth(type, 7) + formatField(Decimal(number), 8, 0) +
                      "Línea " + formatField(Decimal(running), 4, 0) + " / " + formatField(Decimal(lineCount), 4, 0) +
                      " (Enviando Información a Cobol.)");
    if (report) report->lineRow(lineNumber, product, description, depot);

    // Types that begin with N give quantities back; the others take room on orders.
    if (type.rfind("N", 0) == 0) {
      PCaPedi2(type, number, supplier, lineNumber, namedOrder, table, h.issueDate, h.affectedType, h.affectedNumber);
    } else {
      int error = 0;
      PCaPedi3(type, number, supplier, lineNumber, namedOrder, table, h.issueDate, h.affectedType, h.affectedNumber,
               error, &deferred);
    }
    // A slot without an order number is passed over. The last slot never gets one, so the quantity
    // in it leaves no delivery record and is handled after the loop.
    for (int n = 1; n <= AssignmentTable::kSlots; ++n) {
      if (table.orderOf(n) <= 0) continue;
      const Decimal received = noStock ? Decimal(0) : table.receivedOf(n);
      const Decimal invoiced = table.invoicedOf(n);
      int rc = insert.exec(table.orderOf(n), supplier, table.lineOf(n), h.issueDate, type, number, received, invoiced,
                           product);
      // The values of the update come in another order than those of the insert: invoiced first,
      // then received, then the key.
      if (rc == db::kDuplicate)
        rc = add.exec(invoiced, received, table.orderOf(n), supplier, table.lineOf(n), h.issueDate, type, number);
      if (rc != db::kOk) return fail(rc);
      stockQuantity += received;
      if (report) report->assignmentRow(table.orderOf(n), received, invoiced);
      // Invoices and credits also change the invoiced quantity on the order line itself. A credit
      // brings a negative quantity, which lowers it.
      if (fam == "FC" || fam == "NC")
        if (const int c = PCantFact("ORDC", table.orderOf(n), supplier, table.lineOf(n), invoiced); c != db::kOk)
          return fail(c);
    }
    // A quantity without an order still moves stock. For a type beginning with N it arrives
    // positive and is turned here, so that the goods go out; quantities from order slots are
    // negative already.
    const Decimal rest = table.receivedOf(AssignmentTable::kSlots);
    if (rest > Decimal(0) && !noStock) {
      stockQuantity += rest;
      if (type.rfind("N", 0) == 0) stockQuantity = -stockQuantity;
    }
    if (report) report->stockRow(stockQuantity, quantity);
    // A CI folder switches stock off for this line and the ones after it, and the caller sees the
    // change.
    if (typeIs(h.folderType, "CI")) stockFlag = "N";

    if (stockFlag == "S" && !stockQuantity.isZero()) {
      // The net takes the line's two discounts; the header's discounts enter the unit cost and not
      // the net. Price 100, quantity 4 and a line factor of 0.90 give a net of 360; with a header
      // factor of 0.95 the unit cost is 90 * 0.95 = 85.50. A quantity of 0 would divide by zero
      // and costs 0 instead.
      net = price * quantity * discountFactor(discount, bonus);
      const Decimal unitCost = quantity.isZero() ? Decimal(0) : net / quantity * headerFactor;
      // The packages are stored without regard to direction, so they are made negative when the
      // goods go out.
      int packages = packagesRead;
      if (stockQuantity < Decimal(0) && packages > 0) packages = -packages;
      if (rule != "S") depot = h.depot;
      costMN = costMO = costUS = Decimal(0);
      if (const int rc = stock::PStock(lineNumber, "COM", criterion, product, unitCost, h.currency, h.issueDate,
                                       depot, stockQuantity, packages, type, number, supplier, costMN, costMO, costUS);
          rc != db::kOk)
        return fail(rc);
      // The line stores the posted quantity in the document's own sense: a return that moves -3 in
      // stock stores 3.
      posted = type.rfind("N", 0) == 0 ? -stockQuantity : stockQuantity;
      postedCriterion = criterion;
      // The second movement takes out again what the first brought in, under the same unit cost.
      // Its costs go to local values, so the line keeps those of the first movement.
      if (sectorIssue) {
        // The issue to the sector stands on a movement line that no
        // document line can have.
        Decimal mn, mo, us;
        if (const int rc = stock::PStock(lineNumber + 1000, "COM", criterion, product, unitCost, h.currency,
                                         h.issueDate, depot, -stockQuantity, packages, type, number, supplier, mn, mo,
                                         us);
            rc != db::kOk)
          return fail(rc);
      }
      // The purchase updates the supplier's price list when the supplier asks for it and the
      // document leads to an order. Currency 1 uses the first list and currency 2 the second;
      // another currency, or a list number of 0, updates none. The price passed on is the unit
      // cost after all discounts.
      if (listsRule == "S" && namedOrder > 0) {
        const int list = h.currency == 1 ? list1 : h.currency == 2 ? list2 : 0;
        if (list > 0)
          if (const int rc = prices::Pnewprc(list, product, h.issueDate, unitCost); rc != db::kOk) return fail(rc);
      }
    }
    // Runs for each locked line, also when no stock moved. Such a line gets back the posted
    // quantity, criterion and costs read under its lock, while its depot may have changed and its
    // net is rounded to 2 places.
    if (const int rc = store.exec(depot, net.round(2), posted, postedCriterion, costMN, costMO, costUS, type, number,
                                  supplier, lineNumber);
        rc != db::kOk)
      return fail(rc);
  }
  if (report) {
    if (fam == "OR" || fam == "FC") {
      report->dueDateHeading();
      // COALESCE keeps due dates whose CVencPlazC is null: compared directly with -8, a null would
      // drop out of the result. Amounts of 0 or below are left out of the report.
      auto& dues = conn.stmt("PCaPedid:13",
                             "SELECT CVencPlazC, CVencTipo, CDocuFchVt, CDocuMonto FROM CVENCI WHERE CDocuTip = ? "
                             "AND CDocuNro = ? AND Nro_acreed = ? AND COALESCE(CVencPlazC, 0) <> -8 "
                             "ORDER BY CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo");
      for (int rc = dues.exec(type, number, supplier); rc == db::kOk; rc = dues.next())
        if (dues.d(3) > Decimal(0)) report->dueDateRow(dues.num(0), dues.s(1), dues.date(2), dues.d(3));
    }
    int user = 0;
    std::string userName;
    common::PGetUsua(user, userName);
    report->closing(trimBlanks(userName), trimBlanks(common::stationName()));
  }
  messages().status("");
  if (report) report->close();
  // The matching is committed with the confirmation's status write, so
  // that a run cut before it leaves nothing of the matching either.
  for (const auto& text : deferred) messages().exclaim(text);
  return db::kOk;
}

}  // namespace nax::purchases::confirm

namespace nax::purchases::confirm {

namespace {

// What a row has so far: its totals plus what the rows before it in the
// table took of the same order line.
void soFar(const std::vector<CandidateRow>& rows, std::size_t at, Decimal& received, Decimal& invoiced) {
  const CandidateRow& r = rows[at];
  received = r.receivedTotal;
  invoiced = r.invoicedTotal;
  for (std::size_t i = 0; i < at; ++i) {
    const CandidateRow& o = rows[i];
    if (o.orderType == r.orderType && o.orderNumber == r.orderNumber && o.orderSupplier == r.orderSupplier &&
        o.orderLine == r.orderLine) {
      received += o.receivedNow;
      invoiced += o.invoicedNow;
    }
  }
}

// One line of the document as the distribution reads it.
struct LineFacts {
  int line = 0;
  Decimal product, quantity;
  // 0 means that the document line points to no particular line of the named order.
  int orderLineRef = 0;
  bool matched = true;  // false: its subfamily keeps out of the matching
  std::string description;
};

// The document's lines (only `line` when above 0), in line order, in one
// reading.
std::vector<LineFacts> lineFacts(const std::string& type, int number, int supplier, int line) {
  // The outer joins keep lines whose product or subfamily has no row. The line number is bound
  // twice: as the line to look for, and as the 0 that lets all lines through.
  auto& q = db::Default().stmt(
      "PAuxCaP2018:1",
      "SELECT L.CDocuNroLi, L.Cod_prod, L.CDocuCanti, L.OrdcLin, S.ORDCActua, P.Des_prod FROM CDOCUL L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? AND (L.CDocuNroLi = ? OR CAST(? AS INTEGER) = 0) "
      "ORDER BY L.CDocuNroLi");
  std::vector<LineFacts> out;
  for (int rc = q.exec(type, number, supplier, line, line); rc == db::kOk; rc = q.next()) {
    LineFacts f;
    f.line = q.num(0);
    f.product = q.d(1);
    f.quantity = q.d(2);
    f.orderLineRef = q.num(3);
    // The subfamily has to say "N" to keep a line out; any other value leaves it in the matching.
    f.matched = q.s(4) != "N";
    f.description = q.s(5);
    out.push_back(std::move(f));
  }
  return out;
}

// The supplier's open order lines of the products of the document's lines
// (only of `line` when above 0), each with what its records expected,
// received and invoiced so far, by product, in key order; in one reading.
std::map<Decimal, std::vector<CandidateRow>> openOrderLines(const std::string& type, int number, int supplier,
                                                            int line) {
  auto& q = db::Default().stmt(
      "PAuxCaP2018:3",
      "SELECT L.CDocuTip, L.CDocuNro, L.Nro_acreed, L.CDocuNroLi, L.Cod_prod, "
      "(SELECT SUM(E.CEntrPrevi) FROM CENTRELE E WHERE E.CDocuTip = L.CDocuTip AND E.CDocuNro = L.CDocuNro "
      "AND E.Nro_acreed = L.Nro_acreed AND E.CDocuNroLi = L.CDocuNroLi), "
      "(SELECT SUM(E.CEntrRemit) FROM CENTRELE E WHERE E.CDocuTip = L.CDocuTip AND E.CDocuNro = L.CDocuNro "
      "AND E.Nro_acreed = L.Nro_acreed AND E.CDocuNroLi = L.CDocuNroLi), "
      "(SELECT SUM(E.CEntrFactu) FROM CENTRELE E WHERE E.CDocuTip = L.CDocuTip AND E.CDocuNro = L.CDocuNro "
      "AND E.Nro_acreed = L.Nro_acreed AND E.CDocuNroLi = L.CDocuNroLi) FROM CDOCUL L "
      "JOIN CDOCUM H ON H.CDocuTip = L.CDocuTip AND H.CDocuNro = L.CDocuNro AND H.Nro_acreed = L.Nro_acreed "
      "WHERE L.CLinFlag = 0 AND L.Nro_acreed = ? AND SUBSTR(L.CDocuTip, 1, 2) = 'OR' "
      "AND COALESCE(H.CDocuStatu, 0) >= 0 AND (COALESCE(H.CDocuStatu, 0) < 2 OR CAST(? AS INTEGER) = 1) "
      "AND L.Cod_prod IN (SELECT D.Cod_prod FROM CDOCUL D "
      "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ? AND (D.CDocuNroLi = ? OR CAST(? AS INTEGER) = 0)) "
      "ORDER BY L.Cod_prod, L.CDocuTip, L.CDocuNro, L.CDocuNroLi");
  // Only orders that are open (or settled, for the documents that reach
  // those) are read: the supplier's invoices and receipts of the same
  // products, which pile up with the years, are left to the server.
  const std::string fam = family(type);
  // ND and NCREZ documents give back what an order already had, and a settled order is the usual
  // place to find it. The others need room, so orders of status 2 and above are not read for them.
  const int reachesSettled = fam == "ND" || typeIs(type, "NCREZ") ? 1 : 0;
  // Grouped by product so that each document line finds its candidates with one lookup. Within a
  // product the order of the query is kept, and it decides which order line is used first after
  // the named one.
  std::map<Decimal, std::vector<CandidateRow>> out;
  for (int rc = q.exec(supplier, reachesSettled, type, number, supplier, line, line); rc == db::kOk; rc = q.next()) {
    CandidateRow r;
    r.orderType = q.s(0);
    r.orderNumber = q.num(1);
    r.orderSupplier = q.num(2);
    r.orderLine = q.num(3);
    r.product = q.d(4);
    r.expected = q.d(5);
    r.receivedTotal = q.d(6);
    r.invoicedTotal = q.d(7);
    out[r.product].push_back(std::move(r));
  }
  return out;
}

// Whether a credit note's affected document stands on a receipt: then it
// gives back only invoiced quantities.
bool creditsAReceipt(const std::string& type, const std::string& affectedType, int affectedNumber, int supplier) {
  // The chain looked for is a credit on a document which itself affects one of the RE family. The
  // goods then belong to the receipt, and the credit must not take them back a second time.
  if (family(type) != "NC") return false;
  auto& affected = db::Default().stmt(
      "PAuxCaP2018:2", "SELECT CDocuAfcTi FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  return affected.exec(affectedType, affectedNumber, supplier) == db::kOk && family(affected.s(0)) == "RE";
}

// Distributes one line over its product's open order lines, the named
// order line first, appending its rows to `rows`.
void distribute(const std::string& type, const LineFacts& f, const std::string& affectedType, bool creditOfReceipt,
                const std::string& namedType, int namedNumber,
                const std::map<Decimal, std::vector<CandidateRow>>& open, std::vector<CandidateRow>& rows,
                Decimal& unplaced) {
  // Rows before this index belong to earlier document lines. They are read for what they took but
  // not changed.
  const std::size_t before = rows.size();
  const std::string fam = family(type);
  unplaced = Decimal(0);
  // A line kept out of the matching gets no rows and reports nothing unplaced, so it can't cause a
  // refusal for want of an order.
  if (!f.matched) return;
  const Decimal quantity = f.quantity;
  const int line = f.line, orderLineRef = f.orderLineRef;
  // For a quantity of 5, a receipt has 0 to invoice and 5 to receive, an invoice 5 and 5, an
  // invoice against a receipt 5 and 0, and a credit of a receipt also 5 and 0.
  Decimal invoiceQuantity = fam == "FC" || fam == "NC" ? quantity : Decimal(0);
  Decimal receiptQuantity = quantity;
  if (fam == "FC" && family(affectedType) == "RE") receiptQuantity = Decimal(0);
  if (creditOfReceipt) receiptQuantity = Decimal(0);
  int namedRow = -1;
  if (auto it = open.find(f.product); it != open.end()) {
    // The candidates are copied, because several document lines can have the same product and each
    // keeps its own quantities on its own row.
    for (const CandidateRow& candidate : it->second) {
      CandidateRow r = candidate;
      r.documentLine = line;
      // The first fitting row becomes the named one and no other after it. Without a line
      // reference that is the first line of the named order with this product.
      if (namedRow < 0 && r.orderType == namedType && r.orderNumber == namedNumber &&
          (orderLineRef == 0 || orderLineRef == r.orderLine)) {
        namedRow = static_cast<int>(rows.size());
        r.named = true;
      }
      rows.push_back(std::move(r));
    }
  }

  const Decimal zero(0);
  // What a row takes of a quantity to place: as much as its room holds, or
  // for returns and credits, as a negative, as much as it had.
  auto take = [](Decimal& now, Decimal& rest, const Decimal& room) {
    now = std::min(rest, room);
    rest -= now;
  };
  auto giveBack = [](Decimal& now, Decimal& rest, const Decimal& had) {
    const Decimal q = std::min(rest, had);
    now = -q;
    rest -= q;
  };
  // The named order line is served before the others, wherever it stands in key order.
  if (namedRow >= 0) {
    CandidateRow& r = rows[namedRow];
    Decimal received, invoiced;
    soFar(rows, namedRow, received, invoiced);
    if (fam == "FC") {
      // The comparison with expected matters when a line is over-invoiced. With expected 10 and
      // invoiced 12 the room would be -2, and take would then place -2 and raise the rest by 2.
      // The same guard stands before the other calls of take.
      if (invoiced <= r.expected) take(r.invoicedNow, invoiceQuantity, r.expected - invoiced);
      if (receiptQuantity > zero && received <= r.expected) take(r.receivedNow, receiptQuantity, r.expected - received);
    } else if (fam == "NC") {
      giveBack(r.invoicedNow, invoiceQuantity, invoiced);
      if (receiptQuantity > zero) giveBack(r.receivedNow, receiptQuantity, received);
      // An NCREZ document cancels all that the named order line had, whatever quantity the credit
      // line shows. Both rests are set to zero so that no other order line is touched and nothing
      // is left unplaced.
      if (typeIs(type, "NCREZ")) {
        r.invoicedNow = -invoiced;
        r.receivedNow = -received;
        invoiceQuantity = receiptQuantity = zero;
      }
    } else if (fam == "RE") {
      if (receiptQuantity > zero && received <= r.expected) take(r.receivedNow, receiptQuantity, r.expected - received);
    } else if (fam == "ND") {
      if (receiptQuantity > zero) giveBack(r.receivedNow, receiptQuantity, received);
    }
  }
  // The second pass gives what is left to the other order lines in key order. A row that already
  // has a quantity is the named one or has been served, and is skipped.
  if (invoiceQuantity > zero || receiptQuantity > zero) {
    for (std::size_t i = before; i < rows.size(); ++i) {
      CandidateRow& r = rows[i];
      if (!r.receivedNow.isZero() || !r.invoicedNow.isZero()) continue;
      Decimal received, invoiced;
      soFar(rows, i, received, invoiced);
      const bool invoiceRoom = invoiceQuantity > zero && invoiced <= r.expected;
      const bool receiptRoom = receiptQuantity > zero && received <= r.expected;
      if (fam == "FC") {
        if (invoiceRoom) take(r.invoicedNow, invoiceQuantity, r.expected - invoiced);
        if (receiptRoom) take(r.receivedNow, receiptQuantity, r.expected - received);
      } else if (fam == "NC") {
        // Never more than is still to credit.
        if (invoiceRoom) giveBack(r.invoicedNow, invoiceQuantity, invoiced);
        if (receiptRoom) giveBack(r.receivedNow, receiptQuantity, received);
      } else if (fam == "RE") {
        if (receiptRoom) take(r.receivedNow, receiptQuantity, r.expected - received);
      } else if (fam == "ND") {
        if (receiptRoom) giveBack(r.receivedNow, receiptQuantity, received);
      }
    }
  }
  // The received side alone decides what is unplaced. A receipt of 12 with room for 10 reports 2;
  // an invoice against a receipt starts that side at 0 and so reports 0.
  unplaced = receiptQuantity;
}

}  // namespace

// Gives the distribution of one document line without writing anything, through the same functions
// that PCaPedi2018c uses for the whole document. The rows are appended, and those already in the
// list count as taken when they concern the same order line.
void PAuxCaP2018(const std::string& type, int number, int supplier, int line, const std::string& namedType,
                 int namedNumber, std::vector<CandidateRow>& rows, Decimal& unplaced) {
  unplaced = Decimal(0);
  auto& header = db::Default().stmt(
      "PAuxCaP2018:8", "SELECT CDocuAfcTi, CDocuAfcNr FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  std::string affectedType;
  int affectedNumber = 0;
  if (header.exec(type, number, supplier) == db::kOk) {
    affectedType = header.s(0);
    affectedNumber = header.num(1);
  }
  header.close();
  std::vector<LineFacts> facts = lineFacts(type, number, supplier, line);
  // A line that is not found is treated as an empty one with quantity 0, so the distribution still
  // runs and nothing is left unplaced.
  if (facts.empty()) {
    LineFacts none;
    none.line = line;
    facts.push_back(none);
  }
  distribute(type, facts.front(), affectedType, creditsAReceipt(type, affectedType, affectedNumber, supplier),
             namedType, namedNumber, openOrderLines(type, number, supplier, line), rows, unplaced);
}

namespace {

// A receipt line without VAT code takes the VAT code, price and discounts
// of its named order line, its header the order's VAT rate. Run once the
// whole receipt passed the distribution.
int copyOrderTerms(const std::string& type, int number, int supplier, int line, const CandidateRow& named) {
  auto& conn = db::Default();
  auto& order = conn.stmt("PAuxCaP2018:4",
                          "SELECT L.CDocuIvaLi, L.CPrecio, L.CDocuDescL, L.CDocuBoniL, H.CDocuPorIv FROM CDOCUL L "
                          "JOIN CDOCUM H ON H.CDocuTip = L.CDocuTip AND H.CDocuNro = L.CDocuNro "
                          "AND H.Nro_acreed = L.Nro_acreed WHERE L.CDocuTip = ? AND L.CDocuNro = ? "
                          "AND L.Nro_acreed = ? AND L.CDocuNroLi = ?");
  // Without the order line there is nothing to copy, which is no failure.
  if (order.exec(named.orderType, named.orderNumber, named.orderSupplier, named.orderLine) != db::kOk) return db::kOk;
  const int vat = order.num(0);
  const Decimal price = order.d(1), discount = order.d(2), bonus = order.d(3), rate = order.d(4);
  auto& lineLock = conn.stmt("PAuxCaP2018:5",
                             "SELECT CDocuIvaLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                             "AND CDocuNroLi = ? FOR UPDATE");
  const int lineRc = lineLock.exec(type, number, supplier, line);
  // The VAT code is read again under the lock and must be 0, so terms already entered on the
  // receipt are not overwritten. It has to be read before the statement is closed.
  const bool withoutVat = lineRc == db::kOk && lineLock.num(0) == 0;
  lineLock.close();
  // A line deleted meanwhile is passed over, while a lock not granted goes back to the caller.
  // This function does not roll back; the caller does.
  if (lineRc != db::kOk && lineRc != db::kNoMoreRows) return lineRc;
  if (!withoutVat) return db::kOk;
  auto& headerRate = conn.stmt("PAuxCaP2018:6",
                               "UPDATE CDOCUM SET CDocuPorIv = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (const int rc = headerRate.exec(rate, type, number, supplier); rc != db::kOk) return rc;
  auto& terms = conn.stmt("PAuxCaP2018:7",
                          "UPDATE CDOCUL SET CDocuIvaLi = ?, CPrecio = ?, CDocuDescL = ?, CDocuBoniL = ? "
                          "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ?");
  return terms.exec(vat, price, discount, bonus, type, number, supplier, line);
}

// A document line as read under its lock, and what the matching stores
// back in it.
struct LockedLine {
  int line = 0;
  Decimal product, bonus, discount, quantity, price;
  int packages = 0;
  Decimal net;
  int depot = 0;
  Decimal posted;
  std::string criterion;
  Decimal costMN, costMO, costUS;
};

// The net, depot, quantity posted, criterion and unit costs of the lines,
// one statement for up to db::kRowsPerStatement of them.
int stampLines(const std::string& type, int number, int supplier, const std::vector<const LockedLine*>& lines) {
  // Writes seven columns at once, each with its own CASE over the line numbers. A line gives 7 * 2
  // values for the CASE parts and one for the IN list, hence n * 15 + 3. With an empty list no
  // statement runs.
  for (std::size_t from = 0; from < lines.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, lines.size() - from);
    std::vector<db::Value> values;
    values.reserve(n * 15 + 3);
    std::string sql = "UPDATE CDOCUL SET ";
    // Adds a column's text and its values together, which keeps the placeholders and values in
    // step. Values already present mean that a column came before, so a comma is needed.
    auto column = [&](const char* name, auto value) {
      if (values.size() > 0) sql += ", ";
      sql += std::string(name) + " = CASE CDocuNroLi " + db::repeated("WHEN ? THEN ?", n, " ") + " ELSE " + name + " END";
      for (std::size_t i = from; i < from + n; ++i) {
        values.push_back(db::toValue(lines[i]->line));
        values.push_back(db::toValue(value(*lines[i])));
      }
    };
    column("CDocuNetoL", [](const LockedLine& k) { return k.net; });
    column("Cod_deposi", [](const LockedLine& k) { return k.depot; });
    column("CLogCantid", [](const LockedLine& k) { return k.posted; });
    column("CLogCriter", [](const LockedLine& k) { return k.criterion; });
    column("CLogCosMN", [](const LockedLine& k) { return k.costMN; });
    column("CLogCosMO", [](const LockedLine& k) { return k.costMO; });
    column("CLogCosUS", [](const LockedLine& k) { return k.costUS; });
    sql += " WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi IN (" + db::repeated("?", n, ", ") + ")";
    values.push_back(db::toValue(type));
    values.push_back(db::toValue(number));
    values.push_back(db::toValue(supplier));
    for (std::size_t i = from; i < from + n; ++i) values.push_back(db::toValue(lines[i]->line));
    auto& w = db::Default().stmt("PCaPedi2018c:7/" + std::to_string(n), sql);
    if (const int rc = w.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

}  // namespace

// Distributes the whole document in memory first and refuses it before any write if an order is
// missing. Then it locks the lines, posts the stock, and writes the lines, the delivery records
// and the orders' invoiced quantities, all left pending for the caller. Callers have to test both
// results: a document refused for want of an order returns kOk with ok at 0, and ok becomes 1 at
// the very end.
int PCaPedi2018c(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag) {
  auto& conn = db::Default();
  ok = 0;
  // A lock not granted or a write refused refuses the document with nothing
  // of the matching pending; the layer has told the person.
  auto fail = [&](int rc) {
    conn.rollback();
    messages().status("");
    return rc;
  };
  auto& prefs = conn.stmt("PCaPedi2018c:1", "SELECT CPrefFCSin FROM PREFCO WHERE CPrefCod = 0");
  // Only "S" accepts quantities without an order; a missing preferences row refuses them.
  const std::string acceptUncovered = prefs.exec() == db::kOk ? prefs.s(0) : "";
  std::string criterion;
  common::PGetCrit(criterion);
  const std::string fam = family(type);

  auto& header = conn.stmt("PCaPedi2018c:2",
                           "SELECT H.CDocuFchEm, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuMoned, H.CDocuDepos, H.CDocuDto1, "
                           "H.CDocuDto2, H.CarpTipo, A.ProvApLst, A.ProvLst1, A.ProvLst2 FROM CDOCUM H "
                           "JOIN ACREED A ON A.Nro_acreed = H.Nro_acreed "
                           "WHERE H.CDocuTip = ? AND H.CDocuNro = ? AND H.Nro_acreed = ?");
  Date issueDate;
  std::string namedType, folderType, listsRule;
  int namedNumber = 0, currency = 0, headerDepot = 0, list1 = 0, list2 = 0;
  Decimal headerFactor(1);
  if (header.exec(type, number, supplier) == db::kOk) {
    issueDate = header.date(0);
    namedType = header.s(1);
    namedNumber = header.num(2);
    currency = header.num(3);
    headerDepot = header.num(4);
    headerFactor = discountFactor(header.d(5), header.d(6));
    folderType = header.s(7);
    listsRule = header.s(8);
    list1 = header.num(9);
    list2 = header.num(10);
  }
  // Copied before the walk below, which overwrites the named document. The distribution needs
  // both: the affected document to choose the sides, and the order to find the named row.
  const std::string affectedType = namedType;
  const int affectedNumber = namedNumber;
  namedOrderOf(namedType, namedNumber, supplier);

  // Every line and every open order line of their products read once, and
  // distributed before anything is written.
  struct Line {
    int number;
    Decimal unplaced;
    std::string description;
  };
  std::vector<Line> seen;
  std::vector<CandidateRow> rows;
  rows.reserve(64);
  {
    const std::vector<LineFacts> facts = lineFacts(type, number, supplier, 0);
    const auto open = openOrderLines(type, number, supplier, 0);
    const bool creditOfReceipt = creditsAReceipt(type, affectedType, affectedNumber, supplier);
    for (const LineFacts& f : facts) {
      Decimal unplaced;
      // All lines append to the same `rows`, in line order, and that is how a later line sees what
      // the earlier ones took.
      distribute(type, f, affectedType, creditOfReceipt, namedType, namedNumber, open, rows, unplaced);
      seen.push_back({f.line, unplaced, f.description});
      // Less than half a unit without an order is tolerated: 0.4 passes and 0.5 refuses the
      // document. The check comes before the first write, so there is nothing to roll back.
      if (unplaced >= Decimal("0.5") && acceptUncovered != "S") {
        messages().error("Nax Compras", "No se Encontró Orden de Compra para Satisfacer: \r\r" +
                                            formatPicture(f.product, "99999999 999 999") + " " +
                                            trimBlanks(f.description) + "\r Cantidad: " + f.quantity.str(3) +
                                            " Excedida: " + unplaced.str(3));
        messages().status("El Comprobante NO puede ser Confirmado");
        return db::kOk;
      }
    }
  }

  // This must come before the lines are read under their locks below. That reading takes the price
  // and discounts, and the stock cost of the receipt is worked out from the terms copied here.
  if (fam == "RE")
    for (const CandidateRow& r : rows)
      if (r.named)
        if (const int rc = copyOrderTerms(type, number, supplier, r.documentLine, r); rc != db::kOk) return fail(rc);
  // Every line under its lock, in key order, before the first of their
  // writes; a line deleted meanwhile is not there.
  std::map<int, LockedLine> locked;
  {
    auto& lock = conn.stmt("PCaPedi2018c:4",
                           "SELECT CDocuNroLi, Cod_prod, CDocuBoniL, CDocuDescL, CDocuCanti, CPrecio, CDocuCantB, "
                           "CDocuNetoL, Cod_deposi, CLogCantid, CLogCriter, CLogCosMN, CLogCosMO, CLogCosUS FROM CDOCUL "
                           "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? ORDER BY CDocuNroLi FOR UPDATE");
    int rc = lock.exec(type, number, supplier);
    for (; rc == db::kOk; rc = lock.next()) {
      // Pointers to these entries are kept in `taken`. A map does not move its entries when others
      // are added, so they stay valid.
      LockedLine& k = locked[lock.num(0)];
      k.line = lock.num(0);
      k.product = lock.d(1), k.bonus = lock.d(2), k.discount = lock.d(3), k.quantity = lock.d(4);
      k.price = lock.d(5), k.packages = lock.num(6), k.net = lock.d(7), k.depot = lock.num(8);
      k.posted = lock.d(9), k.criterion = lock.s(10);
      k.costMN = lock.d(11), k.costMO = lock.d(12), k.costUS = lock.d(13);
    }
    lock.close();
    // Reading to the end gives kNoMoreRows. Any other code means that not every line was read and
    // locked.
    if (rc != db::kNoMoreRows) return fail(rc);
  }
  // What the lines give their orders, written once the lines are through:
  // the delivery records in multi-row inserts, each order's invoiced
  // quantities under its header's lock once. The lines that move stock go
  // through one movement batch: their products locked in key order before
  // the first, their movements and last purchases written after the last.
  std::vector<const CandidateRow*> records;
  // Keyed by order and line, so two document lines that feed the same order line make one entry
  // with their sum. invoiceLines needs this, as its CASE takes one quantity per line number.
  std::map<std::tuple<std::string, int, int>, Decimal> invoiced;
  struct Taken {
    const Line* line;
    LockedLine* held;
    Decimal stockQuantity;
  };
  std::vector<Taken> taken;
  std::vector<Decimal> moving;
  std::size_t pointer = 0;
  for (const Line& l : seen) {
    auto held = locked.find(l.number);
    if (held == locked.end()) continue;  // deleted meanwhile
    while (pointer < rows.size() && rows[pointer].documentLine != l.number) ++pointer;
    Decimal stockQuantity;
    for (; pointer < rows.size() && rows[pointer].documentLine == l.number; ++pointer) {
      const CandidateRow& r = rows[pointer];
      // A candidate that took nothing leaves no delivery record.
      if (r.receivedNow.isZero() && r.invoicedNow.isZero()) continue;
      // The record points into `rows`, which must not grow from here on: a reallocation would
      // leave these pointers dangling.
      records.push_back(&r);
      stockQuantity += r.receivedNow;
      if (fam == "FC" || fam == "NC") invoiced[{r.orderType, r.orderNumber, r.orderLine}] += r.invoicedNow;
    }
    // An accepted line that took nothing from an order on the received side still moves stock.
    // With 3 unplaced an invoice brings in 3 and a credit takes out 3.
    if (stockQuantity.isZero() && l.unplaced > Decimal(0)) {
      if (fam == "FC") stockQuantity = l.unplaced;
      if (fam == "NC") stockQuantity = -l.unplaced;
    }
    if (typeIs(folderType, "CI")) stockFlag = "N";
    if (stockFlag == "S" && !stockQuantity.isZero()) moving.push_back(held->second.product);
    taken.push_back({&l, &held->second, stockQuantity});
  }
  stock::MovementBatch batch;
  if (!moving.empty())
    if (const int rc = batch.lockProducts(moving); rc != db::kOk) return fail(rc);
  int processed = 0;
  for (const Taken& t : taken) {
    const Line& l = *t.line;
    LockedLine& k = *t.held;
    ++processed;
    messages().status("Procesando: " + formatPicture(k.product, "9999999 999 999") + " " +
                      common::fixedWidth(l.description, 40) + "  " + std::to_string(processed) + "/" +
                      std::to_string(seen.size()));
    // A line that moves no stock keeps the values read under its lock, and those are written back
    // unchanged by stampLines.
    if (stockFlag != "S" || t.stockQuantity.isZero()) continue;
    const Decimal fullNet = k.price * k.quantity * discountFactor(k.discount, k.bonus);
    // The stored net is rounded but the cost is worked out from the full figure. Price 2.345 and
    // quantity 3 without discounts give 7.035, and a third of that is 2.345 again; a third of the
    // rounded net would not be.
    k.net = fullNet.round(2);
    const Decimal unitCost = k.quantity.isZero() ? Decimal(0) : fullNet / k.quantity * headerFactor;
    int packages = k.packages;
    if (t.stockQuantity < Decimal(0) && packages > 0) packages = -packages;
    // A line without a depot takes the header's, and depot 1 when the header has none either. The
    // changed header value stays for the lines that follow.
    if (k.depot <= 0) {
      if (headerDepot <= 0) headerDepot = 1;
      k.depot = headerDepot;
    }
    k.posted = type.rfind("N", 0) == 0 ? -t.stockQuantity : t.stockQuantity;
    k.criterion = criterion;
    // PStock works on a copy, so that the line's own product code can be compared with it
    // afterwards. If the copy is then the smaller one, the price is stored under both codes.
    Decimal product = k.product;
    k.costMN = k.costMO = k.costUS = Decimal(0);
    if (const int rc = stock::PStock(l.number, "COM", criterion, product, unitCost, currency, issueDate, k.depot,
                                     t.stockQuantity, packages, type, number, supplier, k.costMN, k.costMO, k.costUS);
        rc != db::kOk)
      return fail(rc);
    if (listsRule == "S" && namedNumber > 0) {
      const int list = currency == 1 ? list1 : currency == 2 ? list2 : 0;
      if (list > 0) {
        // The list receives the line's price before discounts, where PCaPedid passes the unit
        // cost.
        if (const int rc = prices::Pnewprc(list, product, issueDate, k.price); rc != db::kOk) return fail(rc);
        if (k.product > product)
          if (const int rc = prices::Pnewprc(list, k.product, issueDate, k.price); rc != db::kOk) return fail(rc);
      }
    }
  }
  if (const int rc = batch.write(); rc != db::kOk) return fail(rc);
  std::vector<const LockedLine*> stamped;
  for (const Taken& t : taken) stamped.push_back(t.held);
  if (const int rc = stampLines(type, number, supplier, stamped); rc != db::kOk) return fail(rc);
  for (std::size_t from = 0; from < records.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, records.size() - from);
    std::string sql =
        "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) VALUES ";
    std::vector<db::Value> values;
    values.reserve(n * 11);
    for (std::size_t i = from; i < from + n; ++i) {
      const CandidateRow& r = *records[i];
      if (i > from) sql += ", ";
      sql += "(?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, '')";
      // Eleven values in the order of the placeholders, the expected quantity being a fixed 0. The
      // document line is part of the record here, so two lines that feed the same order line leave
      // two records, where PCaPedid merges them into one.
      for (db::Value v : {db::toValue(r.orderType), db::toValue(r.orderNumber), db::toValue(supplier),
                          db::toValue(r.orderLine), db::toValue(issueDate), db::toValue(type), db::toValue(number),
                          db::toValue(r.documentLine), db::toValue(r.receivedNow), db::toValue(r.invoicedNow),
                          db::toValue(r.product)})
        values.push_back(std::move(v));
    }
    auto& insert = conn.stmt(n == 1 ? std::string("PCaPedi2018c:6") : "PCaPedi2018c:6/" + std::to_string(n), sql);
    if (const int rc = insert.execValues(values); rc != db::kOk) return fail(rc);
  }
  for (auto it = invoiced.begin(); it != invoiced.end();) {
    std::vector<std::pair<int, Decimal>> quantities;
    const std::string sameType = std::get<0>(it->first);
    const int sameNumber = std::get<1>(it->first);
    for (; it != invoiced.end() && std::get<0>(it->first) == sameType && std::get<1>(it->first) == sameNumber; ++it)
      quantities.emplace_back(std::get<2>(it->first), it->second);
    if (const int rc = invoiceLines(sameType, sameNumber, supplier, quantities); rc != db::kOk) return fail(rc);
  }
  // Set last, so that every earlier way out leaves it at 0.
  ok = 1;
  messages().status("");
  return db::kOk;
}

// The same matching under a second name; arguments and results pass through unchanged.
int pcapedi2018b(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag) {
  return PCaPedi2018c(type, number, supplier, ok, stockFlag);
}

}  // namespace nax::purchases::confirm
