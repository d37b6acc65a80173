// The matching of the ordinary sites with the delivery control report:
// each line of the document, under its lock, assigned to order lines, its
// delivery records written, its stock moved and its postings stored.
#include <memory>

#include "common/account_currency.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_run.h"
#include "prices/dated_prices.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/matching_steps.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/purchase_conventions.h"
#include "stock/movement_writer.h"

namespace nax::purchases::confirm {

namespace {

// One run of the matching: the document, its header as the report shows
// it, and the rules every line reads.
struct DeliveryRun {
  std::string type;
  int number = 0, supplier = 0;
  std::string fam;
  std::string rule;       // "S": each line keeps its own depot
  std::string criterion;  // the stock's cost criterion
  DeliveryReportHeader h;
  Decimal headerFactor;
  int namedOrder = 0;
  bool noStock = false;  // an invoice against its receipt moves nothing
  std::unique_ptr<DeliveryControlReport> report;
  std::vector<std::string> uncovered;  // the lines no order covered, told at the end
  // Returns: a return or credit (type beginning "N") gives back.
  bool returns() const { return type.rfind("N", 0) == 0; }
};

std::string depotRule() {
  auto& q = db::Default().stmt("PCaPedid:2", "SELECT CPrefDepoA FROM PREFCO WHERE CPrefCod = 0");
  return q.exec() == db::kOk ? q.s(0) : "N";
}

// The header, its named order, and the report opened on it. A report that
// cannot open leaves the run without its trace; the matching itself goes
// on.
void readHeader(DeliveryRun& r) {
  DeliveryReportHeader& h = r.h;
  h.type = r.type;
  h.number = r.number;
  h.supplier = r.supplier;
  Decimal discount1, discount2;
  auto& header = db::Default().stmt(
      "PCaPedid:3",
      "SELECT H.CDocuFchEm, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuMoned, H.CDocuDepos, H.CDocuDto1, H.CDocuDto2, "
      "H.Cod_sector, H.Cod_seccio, H.CarpTipo, H.CarpNro, H.SucuCod, S.SucuNom, A.Nom_acreed FROM CDOCUM H "
      "JOIN ACREED A ON A.Nro_acreed = H.Nro_acreed LEFT JOIN SUCU S ON S.SucuCod = H.SucuCod "
      "WHERE H.CDocuTip = ? AND H.CDocuNro = ? AND H.Nro_acreed = ?");
  if (header.exec(r.type, r.number, r.supplier) == db::kOk) {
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
  r.headerFactor = discountFactor(discount1, discount2);
  std::string walkedType = h.affectedType;
  r.namedOrder = h.affectedNumber;
  matching::namedOrderOf(walkedType, r.namedOrder, r.supplier);
  h.invoiceAgainstReceipt = r.fam == "FC" && typeIs(h.affectedType, "REMI");
  r.noStock = h.invoiceAgainstReceipt;
  if (auto& make = confirmationReportLinks().deliveryControl; make) {
    r.report = make();
    if (r.report && !r.report->open(h)) r.report.reset();
  }
}

// The document's line numbers in order, and how many it counts.
std::vector<int> lineNumbers(const DeliveryRun& r, int& count) {
  auto& conn = db::Default();
  auto& counted = conn.stmt("PCaPedid:4",
                            "SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  count = counted.exec(r.type, r.number, r.supplier) == db::kOk ? counted.num(0) : 0;
  auto& lines = conn.stmt("PCaPedid:5",
                          "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                          "ORDER BY CDocuNroLi");
  std::vector<int> out;
  for (int rc = lines.exec(r.type, r.number, r.supplier); rc == db::kOk; rc = lines.next()) out.push_back(lines.num(0));
  return out;
}

// One line as read under its lock, with what the matching stores back.
struct DeliveryLine {
  int number = 0;
  Decimal product;
  int depot = 0;
  Decimal quantity, bonus, discount, price, net;
  int packages = 0;
  Decimal posted;
  std::string postedCriterion;
  Decimal costMN, costMO, costUS;
  // The supplier's list rule and lists, the product's family and name.
  std::string listsRule;
  int list1 = 0, list2 = 0;
  int familyCode = 0, subfamily = 0;
  std::string description;
  bool sectorIssue = false;  // the sector's rule issues the goods at once
};

// Answers 0, 100 for a line deleted meanwhile, or the lock's code.
int lockLine(const DeliveryRun& r, int lineNumber, DeliveryLine& l) {
  auto& conn = db::Default();
  auto& lock = conn.stmt("PCaPedid:6",
                         "SELECT Cod_prod, Cod_deposi, CDocuCanti, CDocuBoniL, CDocuDescL, CPrecio, CDocuNetoL, "
                         "CDocuCantB, CLogCantid, CLogCriter, CLogCosMN, CLogCosMO, CLogCosUS FROM CDOCUL "
                         "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? FOR UPDATE");
  if (const int rc = lock.exec(r.type, r.number, r.supplier, lineNumber); rc != db::kOk) {
    lock.close();
    return rc;
  }
  l.number = lineNumber;
  l.product = lock.d(0);
  l.depot = lock.num(1);
  l.quantity = lock.d(2), l.bonus = lock.d(3), l.discount = lock.d(4), l.price = lock.d(5);
  l.net = lock.d(6);
  l.packages = lock.num(7);
  l.posted = lock.d(8);
  l.postedCriterion = lock.s(9);
  l.costMN = lock.d(10), l.costMO = lock.d(11), l.costUS = lock.d(12);

  auto& supplierRow = conn.stmt("PCaPedid:7", "SELECT ProvApLst, ProvLst1, ProvLst2 FROM ACREED WHERE Nro_acreed = ?");
  if (supplierRow.exec(r.supplier) == db::kOk) {
    l.listsRule = supplierRow.s(0);
    l.list1 = supplierRow.num(1);
    l.list2 = supplierRow.num(2);
  }
  auto& productRow = conn.stmt("PCaPedid:8", "SELECT Cod_famili, SFamCod, Des_prod FROM PRODUC WHERE Cod_prod = ?");
  if (productRow.exec(l.product) == db::kOk) {
    l.familyCode = productRow.num(0);
    l.subfamily = productRow.num(1);
    l.description = productRow.s(2);
  }
  auto& sectorRule = conn.stmt("PCaPedid:9",
                               "SELECT SecIStkAut FROM SECIMP WHERE Cod_sector = ? AND Cod_famili = ? AND SFamCod = ?");
  l.sectorIssue = r.h.sector > 0 && sectorRule.exec(r.h.sector, l.familyCode, l.subfamily) == db::kOk &&
                  sectorRule.s(0) == "S";
  if (r.rule != "S") l.depot = r.h.depot;
  return db::kOk;
}

// The line's delivery records on the order lines it took and, for invoices
// and credits, their invoiced quantities; `stockQuantity` gathers what the
// line receives. Answers 0 or the code of the write that failed.
int recordDeliveries(DeliveryRun& r, const DeliveryLine& l, AssignmentTable& table, Decimal& stockQuantity) {
  auto& conn = db::Default();
  auto& insert = conn.stmt("PCaPedid:10",
                           "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, "
                           "CEntrAsoNr, CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, "
                           "CEntrStatu) VALUES ('ORDC', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, '')");
  auto& add = conn.stmt("PCaPedid:11",
                        "UPDATE CENTRELE SET CEntrFactu = CEntrFactu + ?, CEntrRemit = CEntrRemit + ? "
                        "WHERE CDocuTip = 'ORDC' AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? "
                        "AND CEntrFecha = ? AND CEntrAsoTi = ? AND CEntrAsoNr = ? AND CEntrAsoLi = 0");
  for (int n = 1; n <= AssignmentTable::kSlots; ++n) {
    if (table.orderOf(n) <= 0) continue;
    const Decimal received = r.noStock ? Decimal(0) : table.receivedOf(n);
    const Decimal invoiced = table.invoicedOf(n);
    int rc = insert.exec(table.orderOf(n), r.supplier, table.lineOf(n), r.h.issueDate, r.type, r.number, received,
                         invoiced, l.product);
    if (rc == db::kDuplicate)
      rc = add.exec(invoiced, received, table.orderOf(n), r.supplier, table.lineOf(n), r.h.issueDate, r.type,
                    r.number);
    if (rc != db::kOk) return rc;
    stockQuantity += received;
    if (r.report) r.report->assignmentRow(table.orderOf(n), received, invoiced);
    if (r.fam == "FC" || r.fam == "NC")
      if (const int c = PCantFact("ORDC", table.orderOf(n), r.supplier, table.lineOf(n), invoiced); c != db::kOk)
        return c;
  }
  return db::kOk;
}

// The line's stock movement (and the sector's issue of it), its posting
// and unit costs, and the supplier's list price after a receipt of a
// named order. Answers 0 or the code of the write that failed.
int moveStock(const DeliveryRun& r, DeliveryLine& l, const Decimal& stockQuantity) {
  l.net = l.price * l.quantity * discountFactor(l.discount, l.bonus);
  const Decimal unitCost = l.quantity.isZero() ? Decimal(0) : l.net / l.quantity * r.headerFactor;
  int packages = l.packages;
  if (stockQuantity < Decimal(0) && packages > 0) packages = -packages;
  if (r.rule != "S") l.depot = r.h.depot;
  l.costMN = l.costMO = l.costUS = Decimal(0);
  if (const int rc = stock::PStock(l.number, "COM", r.criterion, l.product, unitCost, r.h.currency, r.h.issueDate,
                                   l.depot, stockQuantity, packages, r.type, r.number, r.supplier, l.costMN, l.costMO,
                                   l.costUS);
      rc != db::kOk)
    return rc;
  l.posted = r.returns() ? -stockQuantity : stockQuantity;
  l.postedCriterion = r.criterion;
  if (l.sectorIssue) {
    // The issue to the sector stands on a movement line that no document
    // line can have.
    Decimal mn, mo, us;
    if (const int rc = stock::PStock(l.number + 1000, "COM", r.criterion, l.product, unitCost, r.h.currency,
                                     r.h.issueDate, l.depot, -stockQuantity, packages, r.type, r.number, r.supplier,
                                     mn, mo, us);
        rc != db::kOk)
      return rc;
  }
  if (l.listsRule == "S" && r.namedOrder > 0) {
    const int list = r.h.currency == 1 ? l.list1 : r.h.currency == 2 ? l.list2 : 0;
    if (list > 0)
      if (const int rc = prices::Pnewprc(list, l.product, r.h.issueDate, unitCost); rc != db::kOk) return rc;
  }
  return db::kOk;
}

int storeLine(const DeliveryRun& r, const DeliveryLine& l) {
  auto& store = db::Default().stmt("PCaPedid:12",
                                   "UPDATE CDOCUL SET Cod_deposi = ?, CDocuNetoL = ?, CLogCantid = ?, CLogCriter = ?, "
                                   "CLogCosMN = ?, CLogCosMO = ?, CLogCosUS = ? WHERE CDocuTip = ? AND CDocuNro = ? "
                                   "AND Nro_acreed = ? AND CDocuNroLi = ?");
  return store.exec(l.depot, l.net.round(2), l.posted, l.postedCriterion, l.costMN, l.costMO, l.costUS, r.type,
                    r.number, r.supplier, l.number);
}

// One line through the matching: locked, assigned, recorded, moved and
// stored; `running` counts the lines found. Answers 0 (also for a line deleted meanwhile) or the code of the
// lock or write that failed.
int matchLine(DeliveryRun& r, int lineNumber, int& running, int lineCount, std::string& stockFlag) {
  DeliveryLine l;
  if (const int rc = lockLine(r, lineNumber, l); rc != db::kOk) return rc == db::kNoMoreRows ? db::kOk : rc;
  ++running;
  messages().status("Procesando Comprobante " + common::fixedWidth(r.type, 7) + formatField(Decimal(r.number), 8, 0) +
                    "Línea " + formatField(Decimal(running), 4, 0) + " / " + formatField(Decimal(lineCount), 4, 0) +
                    " (Enviando Información a Cobol.)");
  if (r.report) r.report->lineRow(lineNumber, l.product, l.description, l.depot);

  AssignmentTable table;
  if (r.returns()) {
    PCaPedi2(r.type, r.number, r.supplier, lineNumber, r.namedOrder, table, r.h.issueDate, r.h.affectedType,
             r.h.affectedNumber);
  } else {
    int error = 0;
    PCaPedi3(r.type, r.number, r.supplier, lineNumber, r.namedOrder, table, r.h.issueDate, r.h.affectedType,
             r.h.affectedNumber, error, &r.uncovered);
  }
  Decimal stockQuantity;
  if (const int rc = recordDeliveries(r, l, table, stockQuantity); rc != db::kOk) return rc;
  const Decimal rest = table.receivedOf(AssignmentTable::kSlots);
  if (rest > Decimal(0) && !r.noStock) {
    stockQuantity += rest;
    if (r.returns()) stockQuantity = -stockQuantity;
  }
  if (r.report) r.report->stockRow(stockQuantity, l.quantity);
  if (typeIs(r.h.folderType, "CI")) stockFlag = "N";
  if (stockFlag == "S" && !stockQuantity.isZero())
    if (const int rc = moveStock(r, l, stockQuantity); rc != db::kOk) return rc;
  return storeLine(r, l);
}

// The report's due dates (orders and invoices) and its closing.
void closeReport(DeliveryRun& r) {
  if (!r.report) return;
  if (r.fam == "OR" || r.fam == "FC") {
    r.report->dueDateHeading();
    auto& dues = db::Default().stmt("PCaPedid:13",
                                    "SELECT CVencPlazC, CVencTipo, CDocuFchVt, CDocuMonto FROM CVENCI WHERE CDocuTip = ? "
                                    "AND CDocuNro = ? AND Nro_acreed = ? AND COALESCE(CVencPlazC, 0) <> -8 "
                                    "ORDER BY CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo");
    for (int rc = dues.exec(r.type, r.number, r.supplier); rc == db::kOk; rc = dues.next())
      if (dues.d(3) > Decimal(0)) r.report->dueDateRow(dues.num(0), dues.s(1), dues.date(2), dues.d(3));
  }
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  r.report->closing(trimBlanks(userName), trimBlanks(common::stationName()));
}

}  // namespace

int PCaPedid(const std::string& type, int number, int supplier, int& ok, std::string& stockFlag) {
  auto& conn = db::Default();
  DeliveryRun r;
  r.type = type, r.number = number, r.supplier = supplier;
  r.rule = depotRule();
  ok = 0;
  common::PGetCrit(r.criterion);
  r.fam = family(type);
  readHeader(r);
  int lineCount = 0;
  const std::vector<int> lines = lineNumbers(r, lineCount);
  int running = 0;
  for (const int lineNumber : lines) {
    if (const int rc = matchLine(r, lineNumber, running, lineCount, stockFlag); rc != db::kOk) {
      // A lock not granted or a write refused stops the matching with
      // nothing of it pending; the layer has told the person.
      conn.rollback();
      messages().status("");
      return rc;
    }
  }
  closeReport(r);
  messages().status("");
  // The matching is stored with the confirmation's status write by the
  // run's commit, so that a run cut before it leaves nothing of the
  // matching either; the
  // report's preview, which waits for the person, goes out once the rows
  // are released, and the caller's run keeps the boxes until then.
  if (r.report) {
    std::shared_ptr<DeliveryControlReport> report = std::move(r.report);
    db::HeldRun::afterStore(conn, [report] { report->close(); });
  }
  for (const std::string& text : r.uncovered) messages().exclaim(text);
  return db::kOk;
}

}  // namespace nax::purchases::confirm
