// The delivery matching: the best-fitting order line per document line,
// one ENTREG row per order line and document, the invoiced quantity of the
// order line, the stock of what was delivered, the order closed or
// reopened, and only once per document.
#include "sales/confirm/delivery_matching.h"

#include "sales/confirm/tests/confirm_fixture.h"

namespace nax::sales::confirm {
namespace {

using namespace testing;

const std::string kOrder = "PEDI   ";
const std::string kInvoice = "FCCR   ";

class DeliveryMatching : public ConfirmTest {
 protected:
  void SetUp() override {
    ConfirmTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    stockSwitch("S");
    commit();
  }
  // The order 1 with lines of product and ordered quantity, each with its
  // foreseen, delivered and invoiced quantities from an earlier delivery.
  struct OrderLineSpec {
    int product;
    const char *ordered, *foreseen, *delivered = "0", *invoiced = "0";
  };
  void order(const std::vector<OrderLineSpec>& lines, int status = 0) {
    doc({.type = kOrder, .number = 1, .status = status});
    int n = 0;
    for (const auto& l : lines) {
      line(kOrder, 1, ++n, l.product, l.ordered);
      run("UPDATE DOCULI SET DocuCantFa = ? WHERE DocuTip = ? AND DocuNro = 1 AND DocuNroLin = ?",
          Decimal(l.invoiced), kOrder, n);
      entreg(kOrder, 1, n, kOrder, 1, l.foreseen, l.delivered, l.invoiced, Date::ymd(2026, 12, 1));
    }
  }
  void invoice(const std::vector<std::pair<int, const char*>>& lines, const std::string& type = kInvoice,
               int number = 10, const std::string& afcTip = kOrder, int afcNro = 1) {
    doc({.type = type, .number = number, .afcTip = afcTip, .afcNro = afcNro});
    int n = 0;
    for (const auto& [product, quantity] : lines) line(type, number, ++n, product, quantity, "0");
  }
  void match(const std::string& type = kInvoice, int number = 10, const std::string& sw = "S") {
    commit();
    int done = 0;
    PaPedi4(type, number, done, sw);
    EXPECT_EQ(done, 1);
    commit();
  }
  struct Row {
    int line;
    Decimal delivered, invoiced;
    bool operator==(const Row&) const = default;
  };
  // The ENTREG rows the document wrote, in key order.
  std::vector<Row> rows(const std::string& type = kInvoice, int number = 10) {
    std::vector<Row> out;
    auto& q = db().stmt("DeliveryMatching:rows",
        "SELECT DocuNroLin, EntrCantRe, EntrCantFa FROM ENTREG WHERE EntrAsoTip = ? AND EntrAsoNro = ? "
        "ORDER BY DocuTip, DocuNro, DocuNroLin");
    for (int rc = q.exec(type, number); rc == db::kOk; rc = q.next()) out.push_back({q.num(0), q.d(1), q.d(2)});
    return out;
  }
  Decimal invoicedOf(int orderLine) {
    return amount("SELECT DocuCantFa FROM DOCULI WHERE DocuTip = ? AND DocuNro = 1 AND DocuNroLin = ?", kOrder,
                  orderLine);
  }
  Decimal movedOnLine(int line, const std::string& type = kInvoice, int number = 10) {
    return amount("SELECT SUM(StkMLogCan) FROM STKMOV WHERE SisCod = 'VEN' AND StkMTipo = ? AND StkMNro = ? "
                  "AND StkMLin = ?",
                  type, number, line);
  }
  Decimal logistic(int line, const std::string& type = kInvoice, int number = 10) {
    return amount("SELECT LogCantida FROM DOCULI WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ?", type,
                  number, line);
  }
};

Decimal n(const char* v) { return Decimal(v); }

// Already delivered in full: the invoice only invoices; nothing is moved
// or stamped, and the order, now invoiced in full, closes.
TEST_P(DeliveryMatching, AnInvoiceOfWhatWasDeliveredMovesNoStock) {
  order({{501, "10", "10", "10"}});
  invoice({{501, "10"}});
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("0"), n("10")}}));
  EXPECT_EQ(invoicedOf(1), n("10"));
  EXPECT_EQ(movedOnLine(1), n("0"));
  EXPECT_EQ(logistic(1), n("0"));
  EXPECT_EQ(status(kOrder, 1), 2);
  EXPECT_EQ(amount("SELECT DocuPend FROM DOCUME WHERE DocuTip = ? AND DocuNro = 1", kOrder), n("0"));
}

// Nothing delivered yet: the invoice delivers what it invoices and moves
// it out of stock; the order stays open.
TEST_P(DeliveryMatching, AnInvoiceDeliversWhatItInvoices) {
  order({{501, "10", "10"}});
  invoice({{501, "4"}});
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("4"), n("4")}}));
  EXPECT_EQ(movedOnLine(1), n("-4"));
  EXPECT_EQ(logistic(1), n("4"));
  EXPECT_EQ(text("SELECT LogCriteri FROM DOCULI WHERE DocuTip = ? AND DocuNro = 10", kInvoice), "POND");
  EXPECT_EQ(status(kOrder, 1), 0);
}

// The order line whose remainder the line fills exactly wins; with equal
// fits the earlier order line wins.
TEST_P(DeliveryMatching, TheBestFitWinsAndTheEarlierOnATie) {
  order({{501, "5", "5"}, {501, "3", "3"}, {502, "4", "4"}, {502, "4", "4"}});
  invoice({{501, "3"}, {502, "4"}});
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{2, n("3"), n("3")}, {3, n("4"), n("4")}}));
}

// An excess moves on to the next line of the product: lines 5 and 4
// against 3 left become 3 and 6 on the same order line, one ENTREG row.
TEST_P(DeliveryMatching, AnExcessMovesOnToTheLaterLine) {
  order({{501, "3", "3"}});
  invoice({{501, "5"}, {501, "4"}});
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("9"), n("9")}}));
  EXPECT_EQ(movedOnLine(1), n("-3"));
  EXPECT_EQ(movedOnLine(2), n("-6"));
  EXPECT_EQ(invoicedOf(1), n("9"));
}

// Lines 2 and 1 against an order line already invoiced and delivered in
// full: the first shrinks to nothing and writes nothing; the second takes
// 3 as an exceeded line.
TEST_P(DeliveryMatching, ALineThatShrinksToNothingWritesNothing) {
  order({{501, "3", "3", "3", "3"}});
  invoice({{501, "2"}, {501, "1"}});
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("3"), n("3")}}));
  EXPECT_EQ(movedOnLine(1), n("0"));
  EXPECT_EQ(movedOnLine(2), n("-3"));
  EXPECT_EQ(invoicedOf(1), n("6"));
}

// A credit note with nothing it fits: its line comes back into stock and
// no ENTREG row is written.
TEST_P(DeliveryMatching, ACreditNoteWithoutAFittingLineComesBackIntoStock) {
  order({{501, "10", "10", "2", "2"}});
  invoice({{501, "5"}}, "NCCR   ", 20);
  match("NCCR   ", 20);
  EXPECT_TRUE(rows("NCCR   ", 20).empty());
  EXPECT_EQ(movedOnLine(1, "NCCR   ", 20), n("5"));
  EXPECT_EQ(invoicedOf(1), n("2"));
}

// Credit note, its invoice, the invoice's delivery note, the note's order:
// the walk reaches the order and the credit takes back from its line.
TEST_P(DeliveryMatching, ACreditNoteReachesTheOrderThroughTheChain) {
  order({{501, "10", "10", "6", "6"}});
  doc({.type = "REMI   ", .number = 30, .afcTip = kOrder, .afcNro = 1});
  doc({.type = kInvoice, .number = 31, .afcTip = "REMI   ", .afcNro = 30});
  invoice({{501, "2"}}, "NCCR   ", 20, kInvoice, 31);
  match("NCCR   ", 20);
  EXPECT_EQ(rows("NCCR   ", 20), (std::vector<Row>{{1, n("-2"), n("-2")}}));
  EXPECT_EQ(invoicedOf(1), n("4"));
  EXPECT_EQ(movedOnLine(1, "NCCR   ", 20), n("2"));
  EXPECT_EQ(logistic(1, "NCCR   ", 20), n("2"));
}

// Without the stock switch the deliveries and the order are written, and
// nothing is moved or stamped.
TEST_P(DeliveryMatching, WithoutTheStockSwitchNothingIsMoved) {
  order({{501, "10", "10"}});
  invoice({{501, "4"}});
  match(kInvoice, 10, "N");
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("4"), n("4")}}));
  EXPECT_EQ(invoicedOf(1), n("4"));
  EXPECT_EQ(movedOnLine(1), n("0"));
  EXPECT_EQ(logistic(1), n("0"));
}

// A closed order with a line no longer invoiced in full reopens at its
// total.
TEST_P(DeliveryMatching, AClosedOrderThatIsNotInvoicedInFullReopens) {
  order({{501, "10", "10"}, {502, "5", "5", "5", "5"}}, 2);
  run("UPDATE DOCUME SET DocuPend = 0 WHERE DocuTip = ? AND DocuNro = 1", kOrder);
  invoice({{501, "4"}});
  match();
  EXPECT_EQ(status(kOrder, 1), 0);
  EXPECT_EQ(amount("SELECT DocuPend FROM DOCUME WHERE DocuTip = ? AND DocuNro = 1", kOrder), n("100"));
}

// A document is matched once: a second run (another confirmation, or a
// second station) adds nothing to the order or the stock.
TEST_P(DeliveryMatching, ASecondRunWritesNothing) {
  order({{501, "10", "10"}});
  invoice({{501, "4"}});
  match();
  match();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, n("4"), n("4")}}));
  EXPECT_EQ(invoicedOf(1), n("4"));
  EXPECT_EQ(movedOnLine(1), n("-4"));
}

// Without an order an invoice still moves its goods out and a credit note
// brings them back; a delivery note moves nothing.
TEST_P(DeliveryMatching, WithoutAnOrderInvoicesAndCreditNotesStillMoveStock) {
  invoice({{501, "4"}}, kInvoice, 10, "", 0);
  invoice({{501, "1"}}, "NCCR   ", 20, "", 0);
  invoice({{501, "3"}}, "REMI   ", 30, "", 0);
  match();
  match("NCCR   ", 20);
  match("REMI   ", 30);
  EXPECT_EQ(movedOnLine(1), n("-4"));
  EXPECT_EQ(movedOnLine(1, "NCCR   ", 20), n("1"));
  EXPECT_EQ(movedOnLine(1, "REMI   ", 30), n("0"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENTREG WHERE EntrAsoTip <> 'PEDI'"), 0);
}

// A credit note whose affected invoice has no date: the stock writer does
// not follow the invoice, so the cost the matching hands it decides. With
// the cost-source flag blank that is the invoice's stored cost (7.50, kept
// on the note's line too); with "X" none is looked up: the movement takes
// the note's own price (10.00) and the line keeps no cost.
TEST_P(DeliveryMatching, TheCostSourceFlagDecidesACreditNotesCost) {
  invoice({{501, "4"}}, kInvoice, 10, "", 0);
  match();
  run("UPDATE STKMOV SET StkMCMNUCo = 7.5, StkMCUSUCo = 0.25 WHERE StkMTipo = ? AND StkMNro = 10", kInvoice);
  run("INSERT INTO SPRF (SPrfCod, SPrfAbrDsc) VALUES (0, '')");
  struct Case {
    const char* flag;
    int number;
    const char *moved, *kept, *keptDollars;
  } cases[] = {{"", 20, "7.5", "7.5", "0.25"}, {"X", 21, "10", "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    run("UPDATE SPRF SET SPrfAbrDsc = ?", std::string(c.flag));
    doc({.type = "NCCR   ", .number = c.number, .afcTip = kInvoice, .afcNro = 10});
    line("NCCR   ", c.number, 1, 501, "1", "10");
    match("NCCR   ", c.number);
    EXPECT_EQ(movedOnLine(1, "NCCR   ", c.number), n("1"));
    EXPECT_EQ(amount("SELECT StkMCMNUCo FROM STKMOV WHERE StkMTipo = 'NCCR' AND StkMNro = ?", c.number), n(c.moved));
    EXPECT_EQ(amount("SELECT LogCosMN FROM DOCULI WHERE DocuTip = 'NCCR' AND DocuNro = ?", c.number), n(c.kept));
    EXPECT_EQ(amount("SELECT LogCosUS FROM DOCULI WHERE DocuTip = 'NCCR' AND DocuNro = ?", c.number),
              n(c.keptDollars));
  }
}

// Delivery records that lead back where they started: the invoice's line
// delivered by the invoice itself (one record, as the demo once wrote
// them), an invoice and its delivery note each naming the other (two
// records), and a delivery note naming the invoice that affects it. The
// walk stops at the repeat, tells which document leads back to which,
// matches nothing and leaves nothing pending, so the confirmation stops
// before the note is confirmed.
TEST_P(DeliveryMatching, LinksInACircleStopTheMatchingWithABox) {
  struct Record {
    const char* keyedBy;
    int number;
    const char* names;
    int named;
  };
  struct Case {
    const char* name;
    std::vector<Record> records;
    const char* invoiceAffects;
    const char* told;
  } cases[] = {
      {"an invoice delivered by itself", {{"FCCR   ", 31, "FCCR   ", 31}}, "", "FCCR 31 vuelve a FCCR 31"},
      {"an invoice and its delivery note naming each other",
       {{"FCCR   ", 31, "REMI   ", 30}, {"REMI   ", 30, "FCCR   ", 31}}, "", "REMI 30 vuelve a FCCR 31"},
      {"a delivery note naming the invoice that affects it", {{"REMI   ", 30, "FCCR   ", 31}}, "REMI   ",
       "REMI 30 vuelve a FCCR 31"},
  };
  order({{501, "10", "10", "6", "6"}});
  doc({.type = "REMI   ", .number = 30});
  doc({.type = kInvoice, .number = 31});
  line(kInvoice, 31, 1, 501, "2");
  line("REMI   ", 30, 1, 501, "2");
  invoice({{501, "2"}}, "NCCR   ", 20, kInvoice, 31);
  commit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("DELETE FROM ENTREG WHERE DocuTip <> ?", kOrder);
    run("UPDATE DOCUME SET DocuAfcTip = ?, DocuAfcNro = 30 WHERE DocuTip = ? AND DocuNro = 31",
        std::string(c.invoiceAffects), kInvoice);
    for (const Record& r : c.records) entreg(r.keyedBy, r.number, 1, r.names, r.named, "2", "2", "2");
    commit();
    messages().clear();
    int done = 0;
    EXPECT_EQ(PaPedi4("NCCR   ", 20, done, "S"), db::kReferential);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(db().inTransaction()) << "nothing of the matching stays pending";
    const auto boxes = messages().texts("exclaim");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Los registros de entrega de NCCR 20 forman un círculo"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.told), std::string::npos) << boxes[0];
    EXPECT_TRUE(rows("NCCR   ", 20).empty());
    EXPECT_EQ(movedOnLine(1, "NCCR   ", 20), n("0"));
    EXPECT_EQ(invoicedOf(1), n("6"));
  }
}

// A document reached again along another way is no circle: the invoice
// affects the delivery note of the order, and its two lines name that note
// in their delivery records too; the credit still reaches the order.
TEST_P(DeliveryMatching, ADocumentReachedTwiceIsNoCircle) {
  order({{501, "10", "10", "6", "6"}});
  doc({.type = "REMI   ", .number = 30, .afcTip = kOrder, .afcNro = 1});
  doc({.type = kInvoice, .number = 31, .afcTip = "REMI   ", .afcNro = 30});
  entreg(kInvoice, 31, 1, "REMI   ", 30, "2", "2");
  entreg(kInvoice, 31, 2, "REMI   ", 30, "1", "1");
  invoice({{501, "2"}}, "NCCR   ", 20, kInvoice, 31);
  match("NCCR   ", 20);
  EXPECT_TRUE(messages().texts("exclaim").empty());
  EXPECT_EQ(rows("NCCR   ", 20), (std::vector<Row>{{1, n("-2"), n("-2")}}));
  EXPECT_EQ(invoicedOf(1), n("4"));
}

// More than the fixed working tables once held: 600 lines against an order
// of 600 lines are all matched.
TEST(DeliveryWeighing, TablesGrowPastFiveHundredLines) {
  std::vector<MatchLine> lines;
  std::vector<OrderLine> orders;
  for (int i = 1; i <= 600; ++i) {
    lines.push_back({i, Decimal(i), Decimal(2), Decimal(0)});
    orders.push_back({"PEDI   ", 1, i, Decimal(i), Decimal(2), Decimal(0), Decimal(0)});
  }
  weighDeliveries("FC", lines, orders);
  for (int i = 0; i < 600; ++i) {
    ASSERT_EQ(lines[i].orderLine, i);
    EXPECT_EQ(orders[i].invoiced, Decimal(2));
  }
}

// The demo's credit notes of an invoice whose appliance went home: every
// delivery record of the invoice names the delivery note that carried it,
// so the note matched again (as when it is put back to unconfirmed and
// confirmed once more) walks to that note and ends. The demo once wrote
// records naming their own invoice, and the walk never ended.
class DemoDeliveries : public nax::testing::DbTest {};

TEST_P(DemoDeliveries, TheDemosCreditNotesMatchAgainAndEnd) {
  // As many members as the demo the guide loads.
  loadDemo(200, Date::ymd(2025, 3, 15));
  ASSERT_EQ(db().commit(), db::kOk);
  std::vector<std::pair<std::string, int>> notes;
  auto& q = db().stmt("DemoDeliveries:notes",
      "SELECT DISTINCT N.DocuTip, N.DocuNro FROM DOCUME N JOIN ENTREG E ON E.DocuTip = N.DocuAfcTip "
      "AND E.DocuNro = N.DocuAfcNro JOIN DOCUME R ON R.DocuTip = E.EntrAsoTip AND R.DocuNro = E.EntrAsoNro "
      "WHERE N.DocuTip LIKE 'NC%' AND R.DocuTip = ? ORDER BY N.DocuTip, N.DocuNro");
  for (int rc = q.exec("REMI   "); rc == db::kOk; rc = q.next()) notes.push_back({q.s(0), q.num(1)});
  q.close();
  ASSERT_FALSE(notes.empty()) << "a credit note of a delivered appliance";
  for (const auto& [type, number] : notes) {
    SCOPED_TRACE(type + " " + std::to_string(number));
    int done = 0;
    EXPECT_EQ(PaPedi4(type, number, done, "S"), db::kOk);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  EXPECT_TRUE(messages().texts("exclaim").empty());
}

NAX_DB_TEST_SUITE(DemoDeliveries);
NAX_DB_TEST_SUITE(DeliveryMatching);

}  // namespace
}  // namespace nax::sales::confirm
