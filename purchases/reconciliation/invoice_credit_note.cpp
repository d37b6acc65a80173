/*
 * Reconciles one supplier invoice with the deliveries behind it and writes a credit note for the
 * excess. The invoice's own lines are read first and fix the rows of the comparison; other
 * invoices and the delivery lines then only add to rows that already exist. The rows are walked in
 * key order, and those invoiced for a larger amount become printed blocks and, for an invoice at
 * status 0, pending note lines. The header goes in after the lines because it carries the total
 * summed over the rows. A refused write rolls back the default connection's transaction, and the
 * end commits it.
 */
#include "purchases/reconciliation/invoice_credit_note.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "catalog/product_lookups.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/document_totals.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/reconciliation/line_texts.h"
#include "purchases/reconciliation/reconciliation_lookups.h"

namespace nax::purchases::reconciliation {
namespace {

using Block = AnalysisBlock;

// One product, or one whole unit value of the no-solid product. The descriptive fields come from
// the first invoice line with the key. The received side stays at its defaults until a delivery
// line matches, which is how a product invoiced but not delivered shows up.
struct Row {
  Decimal product;
  int depot = 0;
  Decimal invoiced;
  Decimal listPrice, lineDiscount;
  int vatCode = 0;
  Decimal vatRate;
  Decimal invoiceUnit;
  std::string key;
  Decimal received;
  Decimal deliveryUnit;
  std::string deliveryTexts;
  std::string description;
  std::string assignedCode;
  Decimal adjustmentProduct;
};

struct Line {
  int number = 0;
  Decimal product, quantity, net, price, discount;
  int vatCode = 0;
  Decimal vatRate;
  int depot = 0;
  std::string description, assignedCode, orderMatching;
  Decimal adjustmentProduct;  // the subfamily's, as PProdDif answers it
};

// Product codes that steer the comparison: packaging lines are dropped, noSolid is keyed by its
// unit value, and adjustment stands in when a subfamily names no adjustment product.
struct Preferences {
  Decimal packaging, noSolid, adjustment;
};

// Left joins keep a line whose product or subfamily is missing. The line order matters to
// Comparison: the first invoice line of a key describes the row, and the last delivery line sets
// its unit value. The column positions read below must follow the SELECT.
std::vector<Line> readLines(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt(
      "PcCargaFC:1",
      "SELECT L.CDocuNroLi, L.Cod_prod, L.CDocuCanti, L.CDocuNetoL, L.CPrecio, L.CDocuDescL, L.CDocuIvaLi, "
      "L.CPor_iva, L.Cod_deposi, P.Des_prod, P.DSTK_COD_P, S.ORDCActua, S.SFamProdAj FROM CDOCUL L "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi");
  std::vector<Line> out;
  for (int rc = q.exec(type, number, supplier); rc == db::kOk; rc = q.next()) {
    Line l;
    l.number = q.num(0);
    l.product = q.d(1);
    l.quantity = q.d(2);
    l.net = q.d(3);
    l.price = q.d(4);
    l.discount = q.d(5);
    l.vatCode = q.num(6);
    l.vatRate = q.d(7);
    l.depot = q.num(8);
    l.description = q.s(9);
    l.assignedCode = q.text(10);
    l.orderMatching = q.s(11);
    l.adjustmentProduct = q.d(12);
    out.push_back(std::move(l));
  }
  return out;
}

// The documents of a supplier that affect one document, at a status: their
// type and number.
std::vector<std::pair<std::string, int>> affecting(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt("PcCargaFC:2",
                               "SELECT CDocuTip, CDocuNro FROM CDOCUM WHERE Nro_acreed = ? AND CDocuAfcTi = ? "
                               "AND CDocuAfcNr = ? AND CDocuStatu = 0 ORDER BY CDocuTip, CDocuNro");
  std::vector<std::pair<std::string, int>> out;
  for (int rc = q.exec(supplier, type, number); rc == db::kOk; rc = q.next()) out.emplace_back(q.s(0), q.num(1));
  return out;
}

std::string field(const Decimal& v) { return formatField(v, 10, 2); }

// Holds the rows and an index from key to position. The analysed invoice must be added in full
// before the other two kinds of line, since those create no rows. A pointer from find is good only
// until the next row is added or the rows are sorted.
class Comparison {
 public:
  Comparison(const Preferences& p) : pref_(p) {}

  // The two sides differ on negative quantities: an invoice line below 0 is ignored, while a
  // delivery line below 0 stays in and lowers the received quantity. A zero quantity is out on
  // both sides, as it has no unit value.
  bool leftOut(const Line& l, bool invoiceSide) const {
    if (l.product == pref_.packaging || l.orderMatching == "N") return true;
    return invoiceSide ? l.quantity <= 0 : l.quantity == 0;
  }
  // Net per unit after the document's discount factor: a net of 60 for 10 units at factor 1 gives
  // 6. The zero check prevents a division by zero.
  Decimal unitValue(const Line& l, const Decimal& factor) const {
    if (l.quantity.isZero()) return 0;
    return l.net / l.quantity * factor;
  }
  std::string key(const Line& l, const Decimal& factor) const {
    return comparisonKey(l.product, unitValue(l, factor), pref_.noSolid);
  }
  Row* find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second];
  }
  // A repeated key only adds its quantity, so the row keeps the first line's price, VAT, depot and
  // unit value: 4 units and then 6 of one product make a single row of 10.
  void addInvoiceLine(const Line& l, const Decimal& factor) {
    if (leftOut(l, true)) return;
    const std::string k = key(l, factor);
    if (Row* r = find(k)) {
      r->invoiced += l.quantity;
      return;
    }
    // Checked after the lookup, so a full table still accumulates quantities on the keys it
    // already holds.
    if (rows_.size() >= kComparisonRows) return;
    Row r;
    r.product = l.product;
    r.depot = l.depot;
    r.invoiced = l.quantity;
    r.listPrice = l.price;
    r.lineDiscount = l.discount;
    r.vatCode = l.vatCode;
    r.vatRate = l.vatRate;
    r.invoiceUnit = unitValue(l, factor);
    r.key = k;
    r.description = l.description;
    r.assignedCode = l.assignedCode;
    r.adjustmentProduct = l.adjustmentProduct;
    index_.emplace(k, rows_.size());
    rows_.push_back(std::move(r));
  }
  // A product that only the other invoices carry is not this invoice's concern, so an unknown key
  // is dropped instead of opening a row.
  void addOtherInvoiceLine(const Line& l, const Decimal& factor) {
    if (leftOut(l, true)) return;
    if (Row* r = find(key(l, factor))) r->invoiced += l.quantity;
  }
  // Quantities add up over the matching lines, while the unit value and the texts are replaced
  // each time and end up as those of the last line read. A line without texts therefore clears the
  // earlier ones.
  void addDeliveryLine(const Line& l, const Decimal& factor, const std::vector<std::string>* texts) {
    if (leftOut(l, false)) return;
    Row* r = find(key(l, factor));
    if (!r) return;
    r->received += l.quantity;
    r->deliveryUnit = unitValue(l, factor);
    r->deliveryTexts.clear();
    if (texts)
      for (const std::string& t : *texts) r->deliveryTexts += trimBlanks(t) + " ";
  }
  // Sorting moves the rows, so the index has to be rebuilt before the next find. "$" sorts before
  // "B", which puts a product's priced row ahead of its free one.
  void sort() {
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].key, i);
  }
  std::vector<Row>& rows() { return rows_; }

 private:
  Preferences pref_;
  std::vector<Row> rows_;
  std::map<std::string, std::size_t> index_;
};

// The credit note in the making: lines and texts pending until the header
// is written; the first refusal takes them all back.
class Note {
 public:
  Note(int supplier, const Date& runDate) : supplier_(supplier), runDate_(runDate) {}

  bool writing() const { return number_ > 0 && !failed_; }
  bool failed() const { return failed_; }
  int number() const { return number_; }
  int lines() const { return lines_; }
  int texts() const { return texts_; }
  // A number of 0 or less marks the note failed without a rollback, since no line can have been
  // written before a number is set.
  void setNumber(int n) {
    number_ = n;
    if (n <= 0) failed_ = true;
  }
  // Rolls back once only; later calls to line return at the writing check, so nothing is added
  // after the refusal.
  void fail() {
    if (!failed_) db::Default().rollback();
    failed_ = true;
  }

  void line(const Row& row, const Decimal& product, const Decimal& quantity, const Decimal& price,
            const std::string& text1, const std::string& text2) {
    if (!writing()) return;
    auto& ins = db::Default().stmt(
        "PcCargaFC:3",
        "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CLinFlag, Cod_deposi, "
        "CDocuIvaLi, CPor_iva, CPrecio, CLogFecha, CDocuCantF, CDocuCantB, CDocuBoniL, CDocuDescL, CDocuNetoL, "
        "CLogCantid, CLogCosMN, CLogCosMO, CLogCosUS, OrdcNro, OrdcLin, cLinMargen, cLinPerfil, CLogCriter, OrdcTip, "
        "cLinMModo) VALUES (?, ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '')");
    // Counted before the insert, so the counter is also the line number stored, starting at 1. A
    // refused line stays counted, and callers must check failed or noteMade before trusting the
    // count.
    ++lines_;
    if (ins.exec(kCreditNoteType, number_, supplier_, lines_, product, quantity.round(3), row.depot, row.vatCode,
                 row.vatRate, price, runDate_) != db::kOk) {
      fail();
      return;
    }
    // A blank text is skipped without using up a number. texts_ runs on across the whole note: if
    // the first line takes texts 1 and 2, the next line starts at 3.
    for (const std::string* t : {&text1, &text2}) {
      if (trimBlanks(*t).empty()) continue;
      if (insertLineText(kCreditNoteType, number_, supplier_, lines_, texts_, *t) != db::kOk) {
        fail();
        return;
      }
    }
  }

 private:
  int supplier_;
  Date runDate_;
  int number_ = 0;
  bool failed_ = false;
  int lines_ = 0, texts_ = 0;
};

}  // namespace

// Two weighed lines of the no-solid product at 420 and 415.30 get keys ending in 420 and 415 and
// are compared apart, while 415.30 and 415.90 share one. For other products the price stays out of
// the key, so 10 at 6 still meets 8 at 5 and the price difference can be seen.
std::string comparisonKey(const Decimal& product, const Decimal& unitValue, const Decimal& noSolidProduct) {
  std::string k = formatField(product, 15, 0);
  if (product == noSolidProduct) {
    k += formatField(unitValue.trunc(0), 10, 0);
  } else {
    k += unitValue > 0 ? "$" : "B";
  }
  return k;
}

// 1234567890123 becomes "1234567 890 123". The cuts rely on formatField padding to 13, since
// substr throws when its start lies past the end.
std::string formattedProductCode(const Decimal& product) {
  const std::string digits = formatField(product, 13, 0);
  return digits.substr(0, 7) + " " + digits.substr(7, 3) + " " + digits.substr(10, 3);
}

CreditNoteAnalysis compareInvoiceWithDelivery(const std::string& invoiceType, int invoiceNumber, int supplier,
                                              const std::string& deliveryType, int deliveryNumber) {
  auto& db = db::Default();
  CreditNoteAnalysis a;
  // A single clock reading dates both the analysis and the note's lines and header, so they agree
  // even when the run crosses midnight.
  a.started = Clock::now();
  a.deliveryType = deliveryType;
  a.deliveryNumber = deliveryNumber;
  a.invoiceType = invoiceType;
  a.invoiceNumber = invoiceNumber;
  a.supplier = supplier;
  const Date runDate = a.started.date;

  int user = 0, branch = 0;
  std::string userName, station, branchName;
  common::PUsPuSu(user, userName, station, branch, branchName, a.companyName);

  Preferences pref;
  auto& pq = db.stmt("PcCargaFC:4", "SELECT CPrefPEnva, CPrefPNSol FROM PREFCO WHERE CPrefCod = 0");
  if (pq.exec() == db::kOk) {
    pref.packaging = pq.d(0);
    pref.noSolid = pq.d(1);
  }
  {
    std::string s1 = " ", s2 = " ", s3 = " ", s4 = " ", s5 = " ", s6 = " ", s7;
    int listM = 0;
    PCLlaves(s1, s2, s3, s4, s5, s6, s7, listM, pref.adjustment);
  }

  // The invoice, among the documents at 0 or below that affect the
  // delivery note.
  auto& inv = db.stmt("PcCargaFC:5",
                      "SELECT D.CDocuStatu, D.CDocuMoned, D.CarpTipo, D.CarpNro, D.CDocuFchEm, D.CDocuDto1, "
                      "D.CDocuDto2, A.Nom_acreed FROM CDOCUM D JOIN ACREED A ON A.Nro_acreed = D.Nro_acreed "
                      "WHERE D.Nro_acreed = ? AND D.CDocuAfcTi = ? AND D.CDocuAfcNr = ? AND D.CDocuStatu <= 0 "
                      "AND D.CDocuTip = ? AND D.CDocuNro = ?");
  bool found = false;
  int status = -1, currency = 0, folderNumber = 0;
  std::string folderType;
  Date issued;
  Decimal d1 = 0, d2 = 0;
  if (inv.exec(supplier, deliveryType, deliveryNumber, invoiceType, invoiceNumber) == db::kOk) {
    found = true;
    status = inv.num(0);
    currency = inv.num(1);
    folderType = inv.s(2);
    folderNumber = inv.num(3);
    issued = inv.date(4);
    d1 = inv.d(5);
    d2 = inv.d(6);
    a.supplierName = inv.s(7);
  }
  // An invoice that is not found leaves status at -1 and the comparison empty, so no delivery is
  // read, no note is started and the final message reports no differences.
  if (!found) a.supplier = 0;

  Comparison cmp(pref);
  const Decimal invoiceFactor = confirm::discountFactor(d1, d2);
  if (found) {
    for (const Line& l : readLines(invoiceType, invoiceNumber, supplier)) cmp.addInvoiceLine(l, invoiceFactor);
    cmp.sort();
    const std::string invType(rtrimBlanks(invoiceType));
    for (const auto& [type, number] : affecting(deliveryType, deliveryNumber, supplier)) {
      // The analysed invoice can itself be in this list when its status is 0, and counting it
      // again would double its quantities. Its type was trimmed above so that a blank-padded
      // argument still matches.
      if (!type.starts_with("FC") || (type == invType && number == invoiceNumber)) continue;
      for (const Line& l : readLines(type, number, supplier)) cmp.addOtherInvoiceLine(l, invoiceFactor);
    }
  }

  // PcGetDtos starts from the invoice's discounts. It has to run before the order's other delivery
  // notes are looked up, because that step uses the order type and number it is given to fill.
  Decimal dd1 = d1, dd2 = d2;
  PcGetDtos(deliveryType, deliveryNumber, supplier, dd1, dd2, a.orderType, a.orderNumber);
  const Decimal deliveryFactor = confirm::discountFactor(dd1, dd2);
  auto delivery = [&](const std::string& type, int number) {
    // The texts of the whole document are read in one query and matched by line number, which
    // avoids a query per line.
    const auto texts = documentTexts(type, number, supplier);
    for (const Line& l : readLines(type, number, supplier)) {
      auto t = texts.find(l.number);
      cmp.addDeliveryLine(l, deliveryFactor, t == texts.end() ? nullptr : &t->second);
    }
  };
  if (!cmp.rows().empty()) {
    delivery(deliveryType, deliveryNumber);
    // Other delivery notes of the same order; a delivery note of no order
    // has none.
    if (a.orderNumber > 0) {
      const std::string dnType(rtrimBlanks(deliveryType));
      for (const auto& [type, number] : affecting(a.orderType, a.orderNumber, supplier)) {
        if (!type.starts_with("REMI") || (type == dnType && number == deliveryNumber)) continue;
        delivery(type, number);
      }
    }
  }

  Note note(supplier, runDate);
  bool drawn = false;
  // Adjustment products repeat from row to row: each description is read once.
  std::map<Decimal, std::string> adjustmentNames;
  for (const Row& r : cmp.rows()) {
    const Decimal receivedAmount = r.received * r.deliveryUnit, invoicedAmount = r.invoiced * r.invoiceUnit;
    const Decimal ra = receivedAmount.round(1), fa = invoicedAmount.round(1);
    // Amounts are compared at one decimal, so 100.04 against 100.00 is no difference. A larger
    // quantity at a lower price can also cancel out: 10 invoiced at 4 against 8 received at 5 is
    // 40 on both sides, and the row is skipped.
    if (ra == fa || fa < ra) continue;
    if (note.lines() == 0) {
      // The number is drawn at the first row with a difference, so a matching invoice uses none.
      // When the draw yields 0 the line count stays at 0 and this block is entered again for the
      // next row; drawn prevents a second attempt.
      if (!drawn && status >= 0) {
        drawn = true;
        int number = 0;
        confirm::PCSumDNu(kCreditNoteType, branch, number);
        note.setNumber(number);
        a.noteNumber = number;
        if (number > 0) {
          Block n;
          n.kind = Block::Kind::Notice;
          n.noteNumber = number;
          a.blocks.push_back(n);
        }
      }
      a.blocks.push_back(Block{Block::Kind::Headings});
    }
    Block row;
    row.kind = Block::Kind::Row;
    row.product = r.product;
    row.received = r.received;
    row.invoiced = r.invoiced;
    row.difference = r.invoiced - r.received;
    row.deliveryUnit = r.deliveryUnit;
    row.invoiceUnit = r.invoiceUnit;
    row.unitDifference = r.invoiceUnit - r.deliveryUnit;
    a.blocks.push_back(row);

    const std::string descriptionText = trimBlanks(trimBlanks(r.description) + " " + trimBlanks(r.deliveryTexts));
    Decimal adjustmentProduct = 0;
    std::string adjustmentName;
    // The subfamily's adjustment product came with the row's product (what
    // PProdDif reads), else the preferences' one.
    auto adjustment = [&]() {
      adjustmentProduct = r.adjustmentProduct.isZero() ? pref.adjustment : r.adjustmentProduct;
      auto known = adjustmentNames.find(adjustmentProduct);
      if (known == adjustmentNames.end()) {
        std::string name;
        catalog::PGetDePr(adjustmentProduct, name);
        known = adjustmentNames.emplace(adjustmentProduct, name).first;
      }
      adjustmentName = known->second;
    };
    // Credits a price difference as one unit of the adjustment product, with the real product
    // named in the first text. stored goes to the note and the total; shownPrice is only printed.
    // The first text is cut at 60 characters, which leaves 44 for the description after the code
    // and a blank.
    auto priceLine = [&](const Decimal& price, const Decimal& shownPrice) {
      adjustment();
      const Decimal stored = price.round(4);
      const std::string text1 = formattedProductCode(r.product) + " " + descriptionText;
      // With 16 characters of code and two fields of 10, this text takes 59 of the 60 a stored
      // text may hold.
      const std::string text2 = common::fixedWidth(r.assignedCode, 16) + " Dif. de Precio " +
                                field(row.unitDifference) + " Cant: " + field(r.received);
      if (status >= 0) note.line(r, adjustmentProduct, 1, stored, text1, text2);
      Block b;
      b.kind = Block::Kind::PriceAdjustment;
      b.description = adjustmentName;
      b.price = shownPrice;
      b.discount = r.lineDiscount;
      b.amount = stored;
      a.blocks.push_back(b);
      a.total += stored;
    };

    // With 10 invoiced at 6 and 8 received at 5, the quantity line credits 2 at 5, which is 10,
    // and the price line credits 8 times 1, which is 8, so the total grows by 18.
    if (r.invoiced > r.received) {
      const Decimal quantity = r.invoiced - r.received;
      // With nothing received there is no delivery unit value to use, so the excess is credited at
      // the invoiced one.
      const Decimal price = (r.received > 0 ? r.deliveryUnit : r.invoiceUnit).round(4);
      // The labels and the two fields of 10 fill exactly 60 characters; any longer wording would
      // be cut when stored.
      const std::string text2 =
          "Dif. de Cantidad.  Facturada:" + field(r.invoiced) + " Recibida: " + field(r.received);
      if (status >= 0) note.line(r, r.product, quantity, price, descriptionText, text2);
      Block b;
      b.kind = Block::Kind::QuantityAdjustment;
      b.description = descriptionText;
      b.amount = quantity * price;
      a.blocks.push_back(b);
      a.total += b.amount;
      // The price difference applies to the received units only, and only when the invoice is the
      // dearer side.
      if (row.unitDifference > 0 && r.received > 0) {
        const Decimal price2 = r.received * row.unitDifference;
        priceLine(price2, price2.round(4));
      }
    } else if (r.invoiced == r.received) {
      // With equal quantities the whole difference in amount comes from the price. The printout
      // shows the invoice's list price beside its line discount, not the amount credited.
      priceLine(invoicedAmount - receivedAmount, r.listPrice);
    }
  }

  // The failed check is needed because the line count stays above 0 after a refusal has rolled the
  // lines back.
  if (note.lines() > 0 && !note.failed()) {
    Decimal z1 = 0, z2 = 0;
    std::string flag = "?";
    bool ok = false;
    char comment[80];
    std::snprintf(comment, sizeof comment, "Automatico por Diferencias de Facturas contra Remito %7d", deliveryNumber);
    const int depot = cmp.rows().back().depot;
    confirm::PnewCDoc(kCreditNoteType, note.number(), supplier, invoiceType, invoiceNumber, issued, currency, runDate,
                      a.total, a.total, documents::kPurchaseNotConfirmed, comment, branch, folderType, folderNumber,
                      depot, z1, z2, flag, 0, ok);
    if (!ok) {
      note.fail();
    } else {
      Decimal net, vat, goods, rounding = 0, total;
      confirm::PCAjust(kCreditNoteType, note.number(), supplier, 0, 0, net, vat, goods, rounding, total);
      a.noteMade = true;
    }
  }
  // This updates the header, so it must follow PnewCDoc, and it comes before the commit so that
  // the counters are stored together with the note.
  if (a.noteMade) setLastNumbers(kCreditNoteType, a.noteNumber, supplier, note.lines(), note.texts());
  if (db.commit() != db::kOk) db.rollback();

  // After a refusal the note still holds its counts, so they are reported only for a note that was
  // made.
  a.linesWritten = a.noteMade ? note.lines() : 0;
  a.textsWritten = a.noteMade ? note.texts() : 0;
  if (a.total <= 0) {
    a.finalMessage = "No se Encontraron Diferencias";
  } else {
    a.finalMessage = "Total Ajuste :" + formatField(a.total, 12, 2);
    // Added only for an invoice at status 0, where a note was due; an invoice below 0 gets the
    // analysis alone.
    if (status >= 0 && !a.noteMade) a.finalMessage += "\nNo se generó la Nota de Crédito";
  }
  return a;
}

}  // namespace nax::purchases::reconciliation
