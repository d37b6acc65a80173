// The invoiced quantity of an order line, the assignment of receipt,
// invoice, return and credit lines to order lines, and the two matchings.
#include "purchases/confirm/order_matching.h"

#include <memory>

#include "platform/testing/scoped_links.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/tests/purchase_world.h"

namespace nax::purchases::confirm {
namespace {

using testing::kProductA;
using testing::kProductB;
using testing::kSupplier;

// Checks how the lines of receipts, invoices, returns and credits are shared out over purchase
// order lines, and how an order's status follows its covered quantities. Each test writes orders,
// earlier deliveries and a new document to the database, calls one of the procedures and reads the
// result back. PCaPedi3 and PCaPedi2 fill an AssignmentTable for a single document line, while
// PCaPedid works through a whole document and records the shares in CENTRELE. PAuxCaP2018 and
// PCaPedi2018c do the same two jobs in the site edition. Several tests pass the same ok, flag,
// table or row vector to successive calls, so the order of the calls matters.
class OrderMatching : public testing::PurchaseWorld {
 protected:
  // Reads the line's covered quantity straight from CDOCUL. An order without lines is expected to
  // give 0 here, which the case of order 4 relies on.
  Decimal covered(int order, int line) {
    return number("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'ORDC' AND CDocuNro = ? AND CDocuNroLi = ?", order,
                  line);
  }
  // Writes the quantity without going through PCantFact, so the order's status does not follow.
  // That is how a test can start from a status that disagrees with the covered lines.
  void setCovered(int order, int line, const char* q) {
    run("UPDATE CDOCUL SET CDocuCantF = ? WHERE CDocuTip = 'ORDC' AND CDocuNro = ? AND CDocuNroLi = ?", Decimal(q),
        order, line);
  }
  // What the document recorded on an order line.
  Decimal received(const std::string& type, int number, int order, int orderLine) {
    // The parameter called number hides the fixture's number() method, so the call needs this->.
    // The sum joins the shares of several document lines that went to one order line.
    return this->number("SELECT SUM(CEntrRemit) FROM CENTRELE WHERE CEntrAsoTi = ? AND CEntrAsoNr = ? "
                        "AND CDocuNro = ? AND CDocuNroLi = ?",
                        type, number, order, orderLine);
  }
  // The invoiced side of the same CENTRELE rows. A reversal is stored as a negative quantity, so
  // the result can be below 0.
  Decimal invoiced(const std::string& type, int number, int order, int orderLine) {
    return this->number("SELECT SUM(CEntrFactu) FROM CENTRELE WHERE CEntrAsoTi = ? AND CEntrAsoNr = ? "
                        "AND CDocuNro = ? AND CDocuNroLi = ?",
                        type, number, order, orderLine);
  }
  // Counts rows, not quantities: a document line of quantity 0 that found its order line counts as
  // well.
  int records(const std::string& type, int number) {
    return static_cast<int>(
        this->number("SELECT COUNT(*) FROM CENTRELE WHERE CEntrAsoTi = ? AND CEntrAsoNr = ?", type, number)
            .toInteger());
  }
};

// The order's status follows its covered lines, step by step.
TEST_P(OrderMatching, InvoicedQuantityMovesTheOrderStatusByItsCoveredLines) {
  // Starts with one of three lines covered while the status is still 0. The first three cases all
  // work on this order, each from the state the one before it left, so they cannot be reordered.
  order(1, 1, {{kProductA, "10"}, {kProductA, "10"}, {kProductB, "10"}});
  setCovered(1, 1, "10");
  order(2, 1, {{kProductA, "10"}}, 2);
  setCovered(2, 1, "10");
  // Both lines are fully covered but the status is still 0, so a call with quantity 0 has
  // something to correct.
  order(3, 1, {{kProductA, "10"}, {kProductB, "5"}});
  setCovered(3, 1, "10");
  setCovered(3, 2, "5");
  order(4, 1, {});
  order(5, 1, {{kProductA, "10"}}, -1);
  struct Case { const char* what; int order, line; const char* quantity; int status; int checkedLine; const char* after; };
  for (const Case& c : {Case{"a second line covered: 0 -> 1", 1, 2, "10", 1, 2, "10"},
                        Case{"the last line covered: 1 -> 2", 1, 3, "10", 2, 3, "10"},
                        Case{"a credit uncovers one line: 2 -> 1", 1, 3, "-4", 1, 3, "6"},
                        Case{"one line credited stays 2", 2, 1, "-4", 2, 1, "6"},
                        Case{"quantity 0 recomputes: 0 -> 2", 3, 1, "0", 2, 1, "10"},
                        Case{"no lines at all: 2", 4, 1, "3", 2, 1, "0"},
                        Case{"an unconfirmed order is untouched", 5, 1, "10", -1, 1, "0"}}) {
    PCantFact("ORDC", c.order, kSupplier, c.line, Decimal(c.quantity));
    EXPECT_EQ(status("ORDC", c.order), c.status) << c.what;
    EXPECT_EQ(covered(c.order, c.checkedLine), Decimal(c.after)) << c.what;
  }
  // Outside the orders the quantity replaces the line's and the status stays.
  header("FC", 9, 1, 0);
  line("FC", 9, 1, kProductA, "10");
  // The line starts at 7 so that the two behaviours differ: adding 3 would give 10, replacing
  // gives 3.
  run("UPDATE CDOCUL SET CDocuCantF = 7 WHERE CDocuTip = 'FC' AND CDocuNro = 9");
  PCantFact("FC", 9, kSupplier, 1, Decimal(3));
  EXPECT_EQ(number("SELECT CDocuCantF FROM CDOCUL WHERE CDocuTip = 'FC' AND CDocuNro = 9"), Decimal(3));
  EXPECT_EQ(status("FC", 9), 0);
}

// A receipt the named order cannot take whole goes on to the open orders,
// oldest first; what nobody takes lands on the first slot, told later.
TEST_P(OrderMatching, ReceiptLineFillsTheNamedOrderThenTheOpenOrders) {
  order(1, 1, {{kProductA, "10"}});
  // Order 1 has 4 of its 10 received already, which leaves room for 6.
  delivered(1, 1, 2, "REMI", 1, 1, "4", "0");
  // Order 3 is written before order 2 although it is issued a day later, so a search in order of
  // insertion would fill the wrong one first.
  order(3, 3, {{kProductA, "10"}});
  order(2, 2, {{kProductA, "10"}});
  order(4, 4, {{kProductB, "10"}});
  order(5, 20, {{kProductA, "10"}});  // issued after the receipt
  header("REMI", 50, 10, -1, "ORDC", 1);
  line("REMI", 50, 1, kProductA, "10");
  AssignmentTable t;
  int error = 0;
  // The receipt's 10 split into 6 for the named order 1 and 4 for order 2. Order 3 is still
  // listed, with a share of 0. Order 4 holds another product and order 5 is issued on day 20,
  // after the receipt's day 10, so slot 4 stays empty.
  PCaPedi3("REMI", 50, kSupplier, 1, 1, t, day(10), "ORDC", 1, error);
  EXPECT_EQ(t.orderOf(1), 1);
  EXPECT_EQ(t.receivedOf(1), Decimal(6));
  EXPECT_EQ(t.orderOf(2), 2);  // older than 3
  EXPECT_EQ(t.receivedOf(2), Decimal(4));
  EXPECT_EQ(t.orderOf(3), 3);
  EXPECT_EQ(t.receivedOf(3), Decimal(0));
  EXPECT_EQ(t.orderOf(4), 0);
  EXPECT_EQ(error, 0);

  // Room 6 in all: the rest goes on the first slot, and the text waits.
  header("REMI", 51, 10, -1, "ORDC", 1);
  // Only order 4 has this product, with room for 10. The other 6 of the 16 are put on the same
  // slot, which therefore shows more than was ordered.
  line("REMI", 51, 1, kProductB, "16");
  t.clear();
  std::vector<std::string> later;
  // With a vector passed as the last argument the text is collected there and no box is shown, so
  // the caller decides when to tell the person. The error code comes back as 3 even though the
  // whole quantity has been placed.
  PCaPedi3("REMI", 51, kSupplier, 1, 0, t, day(10), "", 0, error, &later);
  EXPECT_EQ(t.orderOf(1), 4);
  EXPECT_EQ(t.receivedOf(1), Decimal(16));
  EXPECT_EQ(error, 3);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0], "No se encontró ORDC para Remitir PRODUCTO 102000");
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

TEST_P(OrderMatching, InvoiceAgainstAReceiptPlacesOnlyInvoicedQuantities) {
  // Order 1 has 4 received and not yet invoiced, order 2 has 10. The limit is what was received,
  // not what was ordered: of the 12 invoiced, 4 go to order 1 and the other 8 to order 2. The
  // received shares stay 0 because the goods were already counted by the receipts.
  order(1, 1, {{kProductA, "10"}});
  delivered(1, 1, 2, "REMI", 1, 1, "4", "0");
  order(2, 2, {{kProductA, "10"}});
  delivered(2, 1, 3, "REMI", 2, 1, "10", "0");
  header("FC", 60, 10, -1, "REMI", 1);
  line("FC", 60, 1, kProductA, "12");
  AssignmentTable t;
  int error = 0;
  PCaPedi3("FC", 60, kSupplier, 1, 0, t, day(10), "REMI", 1, error);
  EXPECT_EQ(t.invoicedOf(1), Decimal(4));
  EXPECT_EQ(t.invoicedOf(2), Decimal(8));
  EXPECT_EQ(t.receivedOf(1), Decimal(0));
  EXPECT_EQ(t.receivedOf(2), Decimal(0));
  EXPECT_EQ(error, 0);
}

// Returns given back from the receipt's order lines, in their key order.
TEST_P(OrderMatching, ReturnsAndCreditsGiveBackWhatTheAffectedDocumentRecorded) {
  order(10, 1, {{kProductA, "60"}});
  order(11, 1, {{kProductA, "40"}});
  // The records are written with order 11 first, so the expected result, order 10 in slot 1,
  // cannot come from the order of insertion.
  delivered(11, 1, 2, "REMI", 5, 2, "40", "0");
  delivered(10, 1, 2, "REMI", 5, 1, "60", "0");
  // A second record on order 10 with nothing received. It must neither take a slot of its own nor
  // change the 60 that can be given back.
  delivered(10, 1, 2, "REMI", 5, 3, "0", "0");
  header("REMI", 5, 2, 0);
  struct Case { const char* quantity; const char* first; const char* second; };
  int n = 0;
  // The receipt recorded 60 on order 10 and 40 on order 11. A return of 80 takes 60 and then 20. A
  // return of 120 takes all 100, and the 20 left over appear nowhere: the last slot stays at 0.
  for (const Case& c : {Case{"30", "-30", "0"}, Case{"80", "-60", "-20"}, Case{"120", "-60", "-40"}}) {
    header("NDRE", ++n, 5, -1, "REMI", 5);
    line("NDRE", n, 1, kProductA, c.quantity);
    AssignmentTable t;
    PCaPedi2("NDRE", n, kSupplier, 1, 0, t, day(5), "REMI", 5);
    EXPECT_EQ(t.orderOf(1), 10) << c.quantity;
    EXPECT_EQ(t.receivedOf(1), Decimal(c.first)) << c.quantity;
    EXPECT_EQ(t.orderOf(2), 11) << c.quantity;
    EXPECT_EQ(t.receivedOf(2), Decimal(c.second)) << c.quantity;
    EXPECT_EQ(t.invoicedOf(1), Decimal(0)) << c.quantity;
    EXPECT_EQ(t.receivedOf(AssignmentTable::kSlots), Decimal(0)) << c.quantity;
  }
  // A credit note gives back invoiced quantities too.
  delivered(10, 1, 3, "FC", 7, 1, "3", "3");
  // The invoice recorded 3 and 4, so a credit of 5 gives back 3 from order 10 and 2 from order 11,
  // on the received and the invoiced side alike.
  delivered(11, 1, 3, "FC", 7, 2, "4", "4");
  header("NCRE", 9, 5, -1, "FC", 7);
  line("NCRE", 9, 1, kProductA, "5");
  AssignmentTable t;
  PCaPedi2("NCRE", 9, kSupplier, 1, 0, t, day(5), "FC", 7);
  EXPECT_EQ(t.receivedOf(1), Decimal(-3));
  EXPECT_EQ(t.receivedOf(2), Decimal(-2));
  EXPECT_EQ(t.invoicedOf(1), Decimal(-3));
  EXPECT_EQ(t.invoicedOf(2), Decimal(-2));
  // Nothing recorded for the product: the whole line in slot 200.
  line("NCRE", 9, 2, kProductB, "7");
  t.clear();
  PCaPedi2("NCRE", 9, kSupplier, 2, 0, t, day(5), "FC", 7);
  EXPECT_EQ(t.orderOf(1), 0);
  // The quantity in the last slot is positive, unlike the shares given back, and no order goes
  // with it.
  EXPECT_EQ(t.receivedOf(AssignmentTable::kSlots), Decimal(7));
}

// The rows of the report, as it would draw them.
class RecordedReport : public DeliveryControlReport {
 public:
  // The rows belong to the test and are held by reference, since the report object is handed over
  // as a unique_ptr and the test has no access to it afterwards. The vector must outlive the
  // report.
  explicit RecordedReport(std::vector<std::string>& rows, bool opens = true) : rows_(rows), opens_(opens) {}
  // The row is added before the answer is given, so a report that refuses to open still leaves a
  // trace that it was asked.
  bool open(const DeliveryReportHeader& h) override {
    rows_.push_back("open " + h.type + (h.invoiceAgainstReceipt ? " contra remito" : ""));
    return opens_;
  }
  void lineRow(int line, const Decimal& product, const std::string&, int depot) override {
    rows_.push_back("line " + std::to_string(line) + " " + product.str() + " depot " + std::to_string(depot));
  }
  void assignmentRow(int order, const Decimal& received, const Decimal& invoiced) override {
    rows_.push_back("order " + std::to_string(order) + " " + received.str(3) + " " + invoiced.str(3));
  }
  // Quantity and mark come from the real stockMark, so the expected rows check its result too,
  // such as "=" or "No Actualiza" with "!".
  void stockRow(const Decimal& stock, const Decimal& q) override {
    const StockMark m = stockMark(stock, q);
    rows_.push_back("stock " + m.quantity + " " + m.mark);
  }
  void dueDateHeading() override { rows_.push_back("dues"); }
  // Only the term and the amount are kept; the text and the date of an instalment are not checked
  // through these rows.
  void dueDateRow(int term, const std::string&, const Date&, const Decimal& amount) override {
    rows_.push_back("due " + std::to_string(term) + " " + amount.str(2));
  }
  void closing(const std::string& user, const std::string&) override { rows_.push_back("closing " + user); }
  void close() override { rows_.push_back("close"); }

 private:
  std::vector<std::string>& rows_;
  bool opens_;
};

TEST_P(OrderMatching, DeliveryNoteMatchingRecordsSharesAndReports) {
  nax::testing::ScopedLinks links(confirmationReportLinks());
  std::vector<std::string> rows;
  links->deliveryControl = [&] { return std::make_unique<RecordedReport>(rows); };
  order(1, 1, {{kProductA, "20"}, {kProductB, "5"}});
  header("REMI", 70, 10, -1, "ORDC", 1);
  line("REMI", 70, 1, kProductA, "6");
  line("REMI", 70, 2, kProductA, "8");
  line("REMI", 70, 3, kProductB, "0");
  line("REMI", 70, 4, 103000, "2");  // no order for it
  int ok = 9;
  std::string flag;
  PCaPedid("REMI", 70, kSupplier, ok, flag);
  EXPECT_EQ(ok, 0);
  // Two lines on one order line share one record.
  EXPECT_EQ(records("REMI", 70), 2);
  EXPECT_EQ(received("REMI", 70, 1, 1), Decimal(14));
  EXPECT_EQ(received("REMI", 70, 1, 2), Decimal(0));
  EXPECT_EQ(rows, (std::vector<std::string>{"open REMI", "line 1 101000 depot 1", "order 1 6.000 0.000",
                                            "stock 6.000 =", "line 2 101000 depot 1", "order 1 8.000 0.000",
                                            "stock 8.000 =", "line 3 102000 depot 1", "order 1 0.000 0.000",
                                            "stock 0.000 =", "line 4 103000 depot 1", "stock 2.000 =",
                                            "closing ADMIN", "close"}));
  // The uncovered line is told at the end of the run, whose work waits
  // for the confirmation's status write to be committed with it.
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"No se encontró ORDC para Remitir "});
  // A commit inside PCaPedid would make the shares permanent before the document's status is
  // written.
  EXPECT_TRUE(db().inTransaction());
}

// An invoice against its receipt moves nothing and says so; a report that
// cannot open does not stop the matching.
TEST_P(OrderMatching, InvoiceAgainstReceiptAndAReportThatCannotOpen) {
  nax::testing::ScopedLinks links(confirmationReportLinks());
  std::vector<std::string> rows;
  bool opens = true;
  // The lambda captures opens by reference, so the later change to false reaches the next report
  // without a new link.
  links->deliveryControl = [&] { return std::make_unique<RecordedReport>(rows, opens); };
  order(1, 1, {{kProductA, "10"}});
  delivered(1, 1, 2, "REMI", 3, 1, "10", "0");
  header("FC", 80, 10, -1, "REMI", 3);
  line("FC", 80, 1, kProductA, "10");
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, "
      "CDocuPagad, CVencPlazC) VALUES ('FC', 80, ?, ?, 'FC', 80, 'CRE', 100, 0, 30)",
      kSupplier, day(30));
  // This instalment has the negative term -8 and must not be printed: the expected rows hold only
  // the one of 100 at term 30.
  run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, CDocuMonto, "
      "CDocuPagad, CVencPlazC) VALUES ('FC', 80, ?, ?, 'FC', 80, 'CRE', 50, 0, -8)",
      kSupplier, day(29));
  int ok = 0;
  // The flag asks for stock movements, so the empty STKMOV shows that it is the invoice against a
  // receipt that prevents them.
  std::string flag = "S";
  PCaPedid("FC", 80, kSupplier, ok, flag);
  EXPECT_EQ(invoiced("FC", 80, 1, 1), Decimal(10));
  EXPECT_EQ(received("FC", 80, 1, 1), Decimal(0));
  // Invoicing also updates the order: 10 of 10 are now covered on its only line, and its status
  // goes from 0 to 2.
  EXPECT_EQ(covered(1, 1), Decimal(10));
  EXPECT_EQ(status("ORDC", 1), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM STKMOV"), Decimal(0));
  EXPECT_EQ(rows, (std::vector<std::string>{"open FC contra remito", "line 1 101000 depot 1", "order 1 0.000 10.000",
                                            "stock No Actualiza !", "dues", "due 30 100.00", "closing ADMIN",
                                            "close"}));

  opens = false;
  rows.clear();
  header("REMI", 81, 10, -1, "ORDC", 1);
  line("REMI", 81, 1, kProductB, "3");
  // The receipt names order 1, which has no line for this product, so the 3 have to be found on
  // this other open order.
  order(2, 1, {{kProductB, "3"}});
  PCaPedid("REMI", 81, kSupplier, ok, flag);
  EXPECT_EQ(received("REMI", 81, 2, 1), Decimal(3));
  // After a refused open no other method of the report is called, not even close, while the share
  // of 3 is still recorded.
  EXPECT_EQ(rows, std::vector<std::string>{"open REMI"});
}

// Stock moves when the flag says so, with the sector's issue on a movement
// line no document line has; an import folder turns the flag off.
TEST_P(OrderMatching, DeliveryNoteMovesStockAndIssuesToTheSector) {
  run("INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod, SecIStkAut) VALUES (5, 1, 1, 'S')");
  order(1, 1, {{kProductA, "10"}});
  header("REMI", 90, 10, -1, "ORDC", 1, 2);
  run("UPDATE CDOCUM SET Cod_sector = 5 WHERE CDocuTip = 'REMI' AND CDocuNro = 90");
  line("REMI", 90, 1, kProductA, "10");
  int ok = 0;
  std::string flag = "S";
  PCaPedid("REMI", 90, kSupplier, ok, flag);
  EXPECT_EQ(number("SELECT StkMLogCan FROM STKMOV WHERE StkMTipo = 'REMI' AND StkMLin = 1"), Decimal(10));
  EXPECT_EQ(number("SELECT StkMLogCan FROM STKMOV WHERE StkMTipo = 'REMI' AND StkMLin = 1001"), Decimal(-10));
  EXPECT_EQ(number("SELECT CLogCantid FROM CDOCUL WHERE CDocuTip = 'REMI' AND CDocuNro = 90"), Decimal(10));
  EXPECT_EQ(flag, "S");

  // The flag still holds "S" from the first receipt, so the "N" afterwards is set by this call,
  // for a document in a CIMP folder.
  header("REMI", 91, 10, -1, "ORDC", 1, 0, "CIMP", 4);
  line("REMI", 91, 1, kProductB, "1");
  PCaPedid("REMI", 91, kSupplier, ok, flag);
  EXPECT_EQ(flag, "N");
  EXPECT_EQ(number("SELECT COUNT(*) FROM STKMOV WHERE StkMNro = 91"), Decimal(0));
}

// --- The site edition -----------------------------------------------------

TEST_P(OrderMatching, SiteEditionDistributesTheNamedLineFirst) {
  order(1, 1, {{kProductA, "10"}});
  delivered(1, 1, 2, "REMI", 1, 1, "4", "0");
  header("REMI", 20, 10, -1, "ORDC", 1);
  line("REMI", 20, 1, kProductA, "8");
  std::vector<CandidateRow> rows;
  Decimal unplaced;
  // The named order has room for 10 - 4 = 6, so 2 of the 8 are left. They come back in unplaced
  // and are not added to the row.
  PAuxCaP2018("REMI", 20, kSupplier, 1, "ORDC", 1, rows, unplaced);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].named);
  EXPECT_EQ(rows[0].receivedNow, Decimal(6));
  EXPECT_EQ(unplaced, Decimal(2));
  // With a second open line the 2 go on.
  order(2, 2, {{kProductA, "10"}});
  // PAuxCaP2018 adds to the rows it is given, so they are emptied before the same line is
  // distributed again.
  rows.clear();
  PAuxCaP2018("REMI", 20, kSupplier, 1, "ORDC", 1, rows, unplaced);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].receivedNow, Decimal(2));
  EXPECT_EQ(unplaced, Decimal(0));

  // Two lines on one order line: the second sees what the first took.
  header("REMI", 21, 10, -1, "ORDC", 3);
  order(3, 1, {{kProductB, "10"}});
  line("REMI", 21, 1, kProductB, "6");
  line("REMI", 21, 2, kProductB, "8");
  rows.clear();
  PAuxCaP2018("REMI", 21, kSupplier, 1, "ORDC", 3, rows, unplaced);
  EXPECT_EQ(unplaced, Decimal(0));
  PAuxCaP2018("REMI", 21, kSupplier, 2, "ORDC", 3, rows, unplaced);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].receivedNow, Decimal(4));
  EXPECT_EQ(unplaced, Decimal(4));
}

TEST_P(OrderMatching, SiteEditionRefusesAnExcessAndWritesNothing) {
  // The order is 0.6 short of the receipt's 10, and this is the excess named in the error text.
  order(1, 1, {{kProductA, "9.4"}});
  run("UPDATE CDOCUL SET CDocuIvaLi = 2, CPrecio = 15.5, CDocuDescL = 5, CDocuBoniL = 2 WHERE CDocuTip = 'ORDC'");
  run("UPDATE CDOCUM SET CDocuPorIv = 22 WHERE CDocuTip = 'ORDC'");
  header("REMI", 30, 10, -1, "ORDC", 1);
  line("REMI", 30, 1, kProductA, "10");
  // Set to 0 so that it differs from the order's code 2 and shows whether the order's terms were
  // copied.
  run("UPDATE CDOCUL SET CDocuIvaLi = 0 WHERE CDocuTip = 'REMI'");
  int ok = 7;
  std::string flag;
  PCaPedi2018c("REMI", 30, kSupplier, ok, flag);
  EXPECT_EQ(ok, 0);
  const auto errors = messages().texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("No se Encontró Orden de Compra para Satisfacer: "), std::string::npos);
  EXPECT_NE(errors[0].find(" Cantidad: 10.000"), std::string::npos);
  EXPECT_NE(errors[0].find(" Excedida: 0.600"), std::string::npos);
  EXPECT_EQ(messages().lastStatus(), "El Comprobante NO puede ser Confirmado");
  // The refusal covers the whole document: not even the 9.4 that would fit are recorded.
  EXPECT_EQ(records("REMI", 30), 0);
  // The refused receipt keeps its own terms.
  EXPECT_EQ(number("SELECT CDocuIvaLi FROM CDOCUL WHERE CDocuTip = 'REMI'"), Decimal(0));

  // With this preference at 'S' the same receipt is accepted, but the order line records only its
  // own 9.4, not the 10 received.
  run("UPDATE PREFCO SET CPrefFCSin = 'S'");
  PCaPedi2018c("REMI", 30, kSupplier, ok, flag);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(received("REMI", 30, 1, 1), Decimal("9.4"));
  // Accepted: the line takes the order's VAT code, price and discounts.
  EXPECT_EQ(number("SELECT CDocuIvaLi FROM CDOCUL WHERE CDocuTip = 'REMI'"), Decimal(2));
  EXPECT_EQ(number("SELECT CPrecio FROM CDOCUL WHERE CDocuTip = 'REMI'"), Decimal("15.5"));
  EXPECT_EQ(number("SELECT CDocuPorIv FROM CDOCUM WHERE CDocuTip = 'REMI'"), Decimal(22));
}

TEST_P(OrderMatching, SiteEditionReversesANamedLineAndFollowsTheFolder) {
  order(1, 1, {{kProductA, "10"}}, 2);
  delivered(1, 1, 2, "REMI", 1, 1, "10", "0");
  delivered(1, 1, 3, "FC", 1, 1, "0", "8");
  header("NCREZ", 5, 10, -1, "ORDC", 1);
  // The quantity 3 plays no part in the result. What is reversed is all that was recorded on the
  // named order line, 10 received and 8 invoiced.
  line("NCREZ", 5, 1, kProductA, "3");
  int ok = 0;
  std::string flag;
  PCaPedi2018c("NCREZ", 5, kSupplier, ok, flag);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(received("NCREZ", 5, 1, 1), Decimal(-10));
  EXPECT_EQ(invoiced("NCREZ", 5, 1, 1), Decimal(-8));

  order(2, 1, {{kProductB, "10"}});
  header("REMI", 6, 10, -1, "ORDC", 2, 0, "CIMP", 3);
  line("REMI", 6, 1, kProductB, "4");
  // Set again before the call so that the "N" can only come from the folder. The folder stops the
  // stock movement but not the record of the 4 received.
  flag = "S";
  PCaPedi2018c("REMI", 6, kSupplier, ok, flag);
  EXPECT_EQ(flag, "N");
  EXPECT_EQ(received("REMI", 6, 2, 1), Decimal(4));
  EXPECT_EQ(number("SELECT COUNT(*) FROM STKMOV"), Decimal(0));
}

TEST_P(OrderMatching, SiteEditionMovesStockAndSetsTheSuppliersListPrice) {
  run("UPDATE ACREED SET ProvApLst = 'S', ProvLst1 = 3, ProvLst2 = 4");
  order(1, 1, {{kProductA, "10"}});
  header("REMI", 40, 10, -1, "ORDC", 1);
  // With currency 2 the price goes to the supplier's second list, number 4. The next test leaves
  // the currency as the header helper writes it and finds its price in list 3.
  run("UPDATE CDOCUM SET CDocuMoned = 2 WHERE CDocuTip = 'REMI'");
  line("REMI", 40, 1, kProductA, "10", -1, 0, 0, "12.5");
  int ok = 0;
  std::string flag = "S";
  PCaPedi2018c("REMI", 40, kSupplier, ok, flag);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(number("SELECT StkMLogCan FROM STKMOV WHERE StkMTipo = 'REMI'"), Decimal(10));
  // A line without depot on a header without depot goes into depot 1.
  EXPECT_EQ(number("SELECT Cod_deposi FROM CDOCUL WHERE CDocuTip = 'REMI'"), Decimal(1));
  EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 4 AND Cod_prod = ?", Decimal(kProductA)),
            Decimal("12.5"));
}

// On the 'VRK' site the stock call cuts a variant to its master code, and
// hands the master back when that keeps neither stock nor cost: the
// supplier's list price then goes to the master and, a second time, to the
// variant on the line. A stocked master moves and only the variant, which
// the call hands back unchanged, is priced.
TEST_P(OrderMatching, SiteEditionPricesTheMasterAndTheVariant) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  // The variant is the master's code plus 7, here 101007 for 101000, and gets its own PRODUC row
  // in the same family and subfamily.
  const Decimal master(kProductA), variant(kProductA + 7);
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, 'VARIANTE', 1, 1)", variant);
  run("UPDATE ACREED SET ProvApLst = 'S', ProvLst1 = 3, ProvLst2 = 4");
  struct Case {
    const char* keeps;
    int number;
    const char *moved, *masterPrice;
  } cases[] = {{"N", 41, "0", "12.5"}, {"S", 42, "10", "0"}};
  int orderNo = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keeps);
    // Without this the master's 12.5 from the first case would still be there in the second, which
    // expects no price on the master.
    run("DELETE FROM FECHAP");
    run("UPDATE SUBFAM SET StkActua = ?, CstActua = ? WHERE Cod_famili = 1 AND SFamCod = 1", c.keeps, c.keeps);
    order(++orderNo, 1, {{kProductA, "10"}});
    // The helper wrote the line with the master's code. It is changed to the variant here and on
    // the receipt below, so that the two lines match.
    run("UPDATE CDOCUL SET Cod_prod = ? WHERE CDocuTip = 'ORDC' AND CDocuNro = ?", variant, orderNo);
    header("REMI", c.number, 10, -1, "ORDC", orderNo);
    line("REMI", c.number, 1, kProductA, "10", -1, 0, 0, "12.5");
    run("UPDATE CDOCUL SET Cod_prod = ? WHERE CDocuTip = 'REMI' AND CDocuNro = ?", variant, c.number);
    int ok = 0;
    std::string flag = "S";
    PCaPedi2018c("REMI", c.number, kSupplier, ok, flag);
    EXPECT_EQ(ok, 1);
    // With 'N' nothing moves on the master and the sum is 0; with 'S' the 10 received on the
    // variant appear under the master's code.
    EXPECT_EQ(number("SELECT SUM(StkMLogCan) FROM STKMOV WHERE StkMTipo = 'REMI' AND StkMNro = ? AND Cod_prod = ?",
                     c.number, master),
              Decimal(c.moved));
    EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 3 AND Cod_prod = ?", master),
              Decimal(c.masterPrice));
    EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 3 AND Cod_prod = ?", variant), Decimal("12.5"));
  }
}

NAX_DB_TEST_SUITE(OrderMatching);

}  // namespace
}  // namespace nax::purchases::confirm
