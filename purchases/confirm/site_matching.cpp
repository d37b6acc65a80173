// The site edition of the matching: every line of the document
// distributed over the supplier's open order lines of its product before
// anything is written, the document refused when a line stays uncovered,
// then the delivery records, invoiced quantities, stock and list prices.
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
#include "purchases/confirm/matching_steps.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "stock/movement_writer.h"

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
  int orderLineRef = 0;
  bool matched = true;  // false: its subfamily keeps out of the matching
  std::string description;
};

// The document's lines (only `line` when above 0), in line order, in one
// reading.
std::vector<LineFacts> lineFacts(const std::string& type, int number, int supplier, int line) {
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
  const int reachesSettled = fam == "ND" || typeIs(type, "NCREZ") ? 1 : 0;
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
  const std::size_t before = rows.size();
  const std::string fam = family(type);
  unplaced = Decimal(0);
  if (!f.matched) return;
  const Decimal quantity = f.quantity;
  const int line = f.line, orderLineRef = f.orderLineRef;
  Decimal invoiceQuantity = fam == "FC" || fam == "NC" ? quantity : Decimal(0);
  Decimal receiptQuantity = quantity;
  if (fam == "FC" && family(affectedType) == "RE") receiptQuantity = Decimal(0);
  if (creditOfReceipt) receiptQuantity = Decimal(0);
  int namedRow = -1;
  if (auto it = open.find(f.product); it != open.end()) {
    for (const CandidateRow& candidate : it->second) {
      CandidateRow r = candidate;
      r.documentLine = line;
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
  if (namedRow >= 0) {
    CandidateRow& r = rows[namedRow];
    Decimal received, invoiced;
    soFar(rows, namedRow, received, invoiced);
    if (fam == "FC") {
      if (invoiced <= r.expected) take(r.invoicedNow, invoiceQuantity, r.expected - invoiced);
      if (receiptQuantity > zero && received <= r.expected) take(r.receivedNow, receiptQuantity, r.expected - received);
    } else if (fam == "NC") {
      giveBack(r.invoicedNow, invoiceQuantity, invoiced);
      if (receiptQuantity > zero) giveBack(r.receivedNow, receiptQuantity, received);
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
  unplaced = receiptQuantity;
}

}  // namespace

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
  if (order.exec(named.orderType, named.orderNumber, named.orderSupplier, named.orderLine) != db::kOk) return db::kOk;
  const int vat = order.num(0);
  const Decimal price = order.d(1), discount = order.d(2), bonus = order.d(3), rate = order.d(4);
  auto& lineLock = conn.stmt("PAuxCaP2018:5",
                             "SELECT CDocuIvaLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                             "AND CDocuNroLi = ? FOR UPDATE");
  const int lineRc = lineLock.exec(type, number, supplier, line);
  const bool withoutVat = lineRc == db::kOk && lineLock.num(0) == 0;
  lineLock.close();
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
  for (std::size_t from = 0; from < lines.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, lines.size() - from);
    std::vector<db::Value> values;
    values.reserve(n * 15 + 3);
    std::string sql = "UPDATE CDOCUL SET ";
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

// One run of the site edition: the document, its header and the rules its
// lines read.
struct SiteRun {
  std::string type;
  int number = 0, supplier = 0;
  std::string fam;
  std::string acceptUncovered;  // "S": a line left uncovered does not refuse
  std::string criterion;        // the stock's cost criterion
  Date issueDate;
  std::string affectedType, namedType, folderType, listsRule;
  int affectedNumber = 0, namedNumber = 0, currency = 0, headerDepot = 0, list1 = 0, list2 = 0;
  Decimal headerFactor = Decimal(1);
  bool returns() const { return type.rfind("N", 0) == 0; }
};

void readSiteHeader(SiteRun& r) {
  auto& conn = db::Default();
  auto& prefs = conn.stmt("PCaPedi2018c:1", "SELECT CPrefFCSin FROM PREFCO WHERE CPrefCod = 0");
  r.acceptUncovered = prefs.exec() == db::kOk ? prefs.s(0) : "";
  common::PGetCrit(r.criterion);
  r.fam = family(r.type);
  auto& header = conn.stmt("PCaPedi2018c:2",
                           "SELECT H.CDocuFchEm, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuMoned, H.CDocuDepos, H.CDocuDto1, "
                           "H.CDocuDto2, H.CarpTipo, A.ProvApLst, A.ProvLst1, A.ProvLst2 FROM CDOCUM H "
                           "JOIN ACREED A ON A.Nro_acreed = H.Nro_acreed "
                           "WHERE H.CDocuTip = ? AND H.CDocuNro = ? AND H.Nro_acreed = ?");
  if (header.exec(r.type, r.number, r.supplier) == db::kOk) {
    r.issueDate = header.date(0);
    r.namedType = header.s(1);
    r.namedNumber = header.num(2);
    r.currency = header.num(3);
    r.headerDepot = header.num(4);
    r.headerFactor = discountFactor(header.d(5), header.d(6));
    r.folderType = header.s(7);
    r.listsRule = header.s(8);
    r.list1 = header.num(9);
    r.list2 = header.num(10);
  }
  r.affectedType = r.namedType;
  r.affectedNumber = r.namedNumber;
  matching::namedOrderOf(r.namedType, r.namedNumber, r.supplier);
}

// A document line as the distribution left it.
struct SeenLine {
  int number;
  Decimal unplaced;
  std::string description;
};

// Every line and every open order line of their products read once, and
// distributed before anything is written. False when a line leaves 0.5 or
// more uncovered and the preferences do not accept it: the document is
// refused, its box told.
bool distributeAll(const SiteRun& r, std::vector<SeenLine>& seen, std::vector<CandidateRow>& rows) {
  const std::vector<LineFacts> facts = lineFacts(r.type, r.number, r.supplier, 0);
  const auto open = openOrderLines(r.type, r.number, r.supplier, 0);
  const bool creditOfReceipt = creditsAReceipt(r.type, r.affectedType, r.affectedNumber, r.supplier);
  for (const LineFacts& f : facts) {
    Decimal unplaced;
    distribute(r.type, f, r.affectedType, creditOfReceipt, r.namedType, r.namedNumber, open, rows, unplaced);
    seen.push_back({f.line, unplaced, f.description});
    if (unplaced >= Decimal("0.5") && r.acceptUncovered != "S") {
      messages().error("Nax Compras", "No se Encontró Orden de Compra para Satisfacer: \r\r" +
                                          formatPicture(f.product, "99999999 999 999") + " " +
                                          trimBlanks(f.description) + "\r Cantidad: " + f.quantity.str(3) +
                                          " Excedida: " + unplaced.str(3));
      messages().status("El Comprobante NO puede ser Confirmado");
      return false;
    }
  }
  return true;
}

// Every line under its lock, in key order, before the first of their
// writes; a line deleted meanwhile is not there. Answers 0 or the lock's
// code.
int lockLines(const SiteRun& r, std::map<int, LockedLine>& locked) {
  auto& lock = db::Default().stmt(
      "PCaPedi2018c:4",
      "SELECT CDocuNroLi, Cod_prod, CDocuBoniL, CDocuDescL, CDocuCanti, CPrecio, CDocuCantB, "
      "CDocuNetoL, Cod_deposi, CLogCantid, CLogCriter, CLogCosMN, CLogCosMO, CLogCosUS FROM CDOCUL "
      "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? ORDER BY CDocuNroLi FOR UPDATE");
  int rc = lock.exec(r.type, r.number, r.supplier);
  for (; rc == db::kOk; rc = lock.next()) {
    LockedLine& k = locked[lock.num(0)];
    k.line = lock.num(0);
    k.product = lock.d(1), k.bonus = lock.d(2), k.discount = lock.d(3), k.quantity = lock.d(4);
    k.price = lock.d(5), k.packages = lock.num(6), k.net = lock.d(7), k.depot = lock.num(8);
    k.posted = lock.d(9), k.criterion = lock.s(10);
    k.costMN = lock.d(11), k.costMO = lock.d(12), k.costUS = lock.d(13);
  }
  lock.close();
  return rc == db::kNoMoreRows ? db::kOk : rc;
}

// What the lines give their orders, gathered once the lines are through:
// the delivery records, each order line's invoiced quantity, and the lines
// that move stock with their quantities.
struct Gathered {
  struct Taken {
    const SeenLine* line;
    LockedLine* held;
    Decimal stockQuantity;
  };
  std::vector<const CandidateRow*> records;
  std::map<std::tuple<std::string, int, int>, Decimal> invoiced;
  std::vector<Taken> taken;
  std::vector<Decimal> moving;  // the products whose stock moves
};

Gathered gather(const SiteRun& r, const std::vector<SeenLine>& seen, const std::vector<CandidateRow>& rows,
                std::map<int, LockedLine>& locked, std::string& stockFlag) {
  Gathered g;
  std::size_t pointer = 0;
  for (const SeenLine& l : seen) {
    auto held = locked.find(l.number);
    if (held == locked.end()) continue;  // deleted meanwhile
    while (pointer < rows.size() && rows[pointer].documentLine != l.number) ++pointer;
    Decimal stockQuantity;
    for (; pointer < rows.size() && rows[pointer].documentLine == l.number; ++pointer) {
      const CandidateRow& c = rows[pointer];
      if (c.receivedNow.isZero() && c.invoicedNow.isZero()) continue;
      g.records.push_back(&c);
      stockQuantity += c.receivedNow;
      if (r.fam == "FC" || r.fam == "NC") g.invoiced[{c.orderType, c.orderNumber, c.orderLine}] += c.invoicedNow;
    }
    if (stockQuantity.isZero() && l.unplaced > Decimal(0)) {
      if (r.fam == "FC") stockQuantity = l.unplaced;
      if (r.fam == "NC") stockQuantity = -l.unplaced;
    }
    if (typeIs(r.folderType, "CI")) stockFlag = "N";
    if (stockFlag == "S" && !stockQuantity.isZero()) g.moving.push_back(held->second.product);
    g.taken.push_back({&l, &held->second, stockQuantity});
  }
  return g;
}

// The stock of the lines that move it, through one movement batch: their
// products locked in key order before the first, their movements and last
// purchases written after the last; and the supplier's list prices of a
// named order's lines. Answers 0 or the code that failed.
int moveStock(SiteRun& r, Gathered& g, std::size_t lineCount, const std::string& stockFlag) {
  stock::MovementBatch batch;
  if (!g.moving.empty())
    if (const int rc = batch.lockProducts(g.moving); rc != db::kOk) return rc;
  int processed = 0;
  for (const Gathered::Taken& t : g.taken) {
    const SeenLine& l = *t.line;
    LockedLine& k = *t.held;
    ++processed;
    messages().status("Procesando: " + formatPicture(k.product, "9999999 999 999") + " " +
                      common::fixedWidth(l.description, 40) + "  " + std::to_string(processed) + "/" +
                      std::to_string(lineCount));
    if (stockFlag != "S" || t.stockQuantity.isZero()) continue;
    const Decimal fullNet = k.price * k.quantity * discountFactor(k.discount, k.bonus);
    k.net = fullNet.round(2);
    const Decimal unitCost = k.quantity.isZero() ? Decimal(0) : fullNet / k.quantity * r.headerFactor;
    int packages = k.packages;
    if (t.stockQuantity < Decimal(0) && packages > 0) packages = -packages;
    if (k.depot <= 0) {
      if (r.headerDepot <= 0) r.headerDepot = 1;
      k.depot = r.headerDepot;
    }
    k.posted = r.returns() ? -t.stockQuantity : t.stockQuantity;
    k.criterion = r.criterion;
    Decimal product = k.product;
    k.costMN = k.costMO = k.costUS = Decimal(0);
    if (const int rc = stock::PStock(l.number, "COM", r.criterion, product, unitCost, r.currency, r.issueDate, k.depot,
                                     t.stockQuantity, packages, r.type, r.number, r.supplier, k.costMN, k.costMO,
                                     k.costUS);
        rc != db::kOk)
      return rc;
    if (r.listsRule == "S" && r.namedNumber > 0) {
      const int list = r.currency == 1 ? r.list1 : r.currency == 2 ? r.list2 : 0;
      if (list > 0) {
        if (const int rc = prices::Pnewprc(list, product, r.issueDate, k.price); rc != db::kOk) return rc;
        if (k.product > product)
          if (const int rc = prices::Pnewprc(list, k.product, r.issueDate, k.price); rc != db::kOk) return rc;
      }
    }
  }
  return batch.write();
}

// The delivery records in multi-row inserts.
int writeRecords(const SiteRun& r, const std::vector<const CandidateRow*>& records) {
  for (std::size_t from = 0; from < records.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, records.size() - from);
    std::string sql =
        "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) VALUES ";
    std::vector<db::Value> values;
    values.reserve(n * 11);
    for (std::size_t i = from; i < from + n; ++i) {
      const CandidateRow& c = *records[i];
      if (i > from) sql += ", ";
      sql += "(?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, '')";
      for (db::Value v : {db::toValue(c.orderType), db::toValue(c.orderNumber), db::toValue(r.supplier),
                          db::toValue(c.orderLine), db::toValue(r.issueDate), db::toValue(r.type),
                          db::toValue(r.number), db::toValue(c.documentLine), db::toValue(c.receivedNow),
                          db::toValue(c.invoicedNow), db::toValue(c.product)})
        values.push_back(std::move(v));
    }
    auto& insert =
        db::Default().stmt(n == 1 ? std::string("PCaPedi2018c:6") : "PCaPedi2018c:6/" + std::to_string(n), sql);
    if (const int rc = insert.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

// Each order's invoiced quantities under its header's lock once.
int invoiceOrders(const SiteRun& r, const std::map<std::tuple<std::string, int, int>, Decimal>& invoiced) {
  for (auto it = invoiced.begin(); it != invoiced.end();) {
    std::vector<std::pair<int, Decimal>> quantities;
    const std::string sameType = std::get<0>(it->first);
    const int sameNumber = std::get<1>(it->first);
    for (; it != invoiced.end() && std::get<0>(it->first) == sameType && std::get<1>(it->first) == sameNumber; ++it)
      quantities.emplace_back(std::get<2>(it->first), it->second);
    if (const int rc = matching::invoiceLines(sameType, sameNumber, r.supplier, quantities); rc != db::kOk) return rc;
  }
  return db::kOk;
}

}  // namespace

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
  SiteRun r;
  r.type = type, r.number = number, r.supplier = supplier;
  readSiteHeader(r);
  std::vector<SeenLine> seen;
  std::vector<CandidateRow> rows;
  rows.reserve(64);
  if (!distributeAll(r, seen, rows)) return db::kOk;
  if (r.fam == "RE")
    for (const CandidateRow& c : rows)
      if (c.named)
        if (const int rc = copyOrderTerms(type, number, supplier, c.documentLine, c); rc != db::kOk) return fail(rc);
  std::map<int, LockedLine> locked;
  if (const int rc = lockLines(r, locked); rc != db::kOk) return fail(rc);
  Gathered g = gather(r, seen, rows, locked, stockFlag);
  if (const int rc = moveStock(r, g, seen.size(), stockFlag); rc != db::kOk) return fail(rc);
  std::vector<const LockedLine*> stamped;
  for (const Gathered::Taken& t : g.taken) stamped.push_back(t.held);
  if (const int rc = stampLines(type, number, supplier, stamped); rc != db::kOk) return fail(rc);
  if (const int rc = writeRecords(r, g.records); rc != db::kOk) return fail(rc);
  if (const int rc = invoiceOrders(r, g.invoiced); rc != db::kOk) return fail(rc);
  ok = 1;
  messages().status("");
  return db::kOk;
}

int pcapedi2018b(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag) {
  return PCaPedi2018c(type, number, supplier, ok, stockFlag);
}

}  // namespace nax::purchases::confirm